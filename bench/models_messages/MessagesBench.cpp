// Bytes to finished message records: a page of 10,000 messages with attachments, reactions,
// mentions, embeds, replies and emoji rolls read from simdjson, against a bare QJsonDocument parse
// and a bare simdjson parse of the same bytes; the memory of a message; comparing two equal lists.
// Exits non-zero when reading the records takes more than twice the bare simdjson parse.
#include "models/Message.h"

#include "../RecordPageBench.h"

#include <malloc.h>

namespace {

using ch::OrderedJson;

// Adding 1000000 gives every index from 0 to 8,999,999 seven digits, so ids with the same prefix
// have the same length.
std::string ulid(const char* prefix, int i) { return std::string(prefix) + std::to_string(1000000 + i); }

// withPlain: reactors and emoji rolls, which compare by identity, are left out.
QByteArray messagePage(int count, bool withPlain) {
    OrderedJson page = OrderedJson::array();
    // The divisors below decide which parts a message carries, and they overlap. Message 21 gets a
    // photo and a voice note, in that order, but no reactions; message 30 gets a photo, reactions,
    // a reply and an embed, plus a roll when withPlain is set.
    for (int i = 0; i < count; ++i) {
        // Forty authors repeat through the page, 250 messages each at 10,000. The mentioned id
        // ending in 1000007 is author 7, and the reactor ending in 1000003 is author 3.
        const std::string author = ulid("01HZX3Q6V8M2K7R4T9B5N", i % 40);
        // Sets every key first, with null or an empty array for the optional parts. The branches
        // below then fill in existing keys, so a message without attachments still has the key for
        // the reader to handle.
        OrderedJson m = {
            {"message_id", ulid("01J0MSG00000000000", i)},
            {"channel_id", "01J0CHN00000000000000000AA"},
            {"author_id", author},
            {"content", "Message " + std::to_string(i) + " for <@01HZX3Q6V8M2K7R4T9B5N1000007> about the rookery :crow:"},
            {"created_at", "2026-12-21T08:15:02.123456Z"},
            {"updated_at", i % 4 ? OrderedJson(nullptr) : OrderedJson("2026-12-21T08:16:40.500Z")},
            {"is_deleted", false},
            {"deleted_at", nullptr},
            {"reply_to_id", i % 5 ? OrderedJson(nullptr) : OrderedJson(ulid("01J0MSG00000000000", i - 1))},
            {"author", {{"user_id", author}, {"global_handle", "user." + std::to_string(i % 40)},
                        {"display_name", "Display Name " + std::to_string(i % 40)},
                        {"avatar_hash", "7f3a9c21"}, {"status", "online"}}},
            {"attachments", OrderedJson::array()},
            {"reply_to", nullptr},
            {"reactions", OrderedJson::array()},
            {"mentions", {{{"type", "user"}, {"id", "01HZX3Q6V8M2K7R4T9B5N1000007"}, {"name", "Display Name 7"}}}},
            {"forwarded_from", nullptr},
            {"forwarded_snapshot", nullptr},
            {"emoji_rolls", nullptr},
            {"embeds", OrderedJson::array()},
            {"type", "user"},
            {"call_meta", nullptr},
        };
        if (i % 3 == 0)
            m["attachments"].push_back({{"attachment_id", ulid("01J0ATT00000000000", i)}, {"filename", "photo-" + std::to_string(i) + ".jpg"},
                                        {"content_type", "image/jpeg"}, {"size_bytes", 183422 + i}, {"status", "available"},
                                        {"thumbnail_key", "thumbs/" + ulid("01J0ATT00000000000", i) + ".webp"},
                                        {"created_at", "2026-12-21T08:15:01.900000Z"}, {"kind", "file"},
                                        {"duration_ms", nullptr}, {"waveform_peaks", nullptr}});
        if (i % 7 == 0)
            m["attachments"].push_back({{"attachment_id", ulid("01J0ATV00000000000", i)}, {"filename", "voice.ogg"},
                                        {"content_type", "audio/ogg"}, {"size_bytes", 48213}, {"status", "available"},
                                        {"thumbnail_key", nullptr}, {"created_at", "2026-12-21T08:15:02Z"}, {"kind", "voice"},
                                        {"duration_ms", 15940}, {"waveform_peaks", {0, 12, 40, 88, 127, 96, 51, 20, 4, 0, 12, 40}}});
        // Even messages get two reactions, one plain emoji and one custom emoji with an id. The
        // "me" flag of the first is true only for multiples of four: message 4 has it, message 6
        // does not.
        if (i % 2 == 0) {
            OrderedJson r = {{"emoji", "👍"}, {"emoji_id", nullptr}, {"count", 3}, {"me", i % 4 == 0}};
            if (withPlain)
                r["reactors"] = {{{"user_id", "01HZX3Q6V8M2K7R4T9B5N1000003"}, {"name", "Display Name 3"}}};
            m["reactions"].push_back(r);
            m["reactions"].push_back({{"emoji", "<:crow:01J0EMJ0000000000000000001>"}, {"emoji_id", "01J0EMJ0000000000000000001"},
                                      {"count", 1}, {"me", false}});
        }
        // Must keep the same test and the same i - 1 as reply_to_id above, so that the id and the
        // quoted message agree: for message 5 both name the id ending in 1000004.
        if (i % 5 == 0)
            m["reply_to"] = {{"message_id", ulid("01J0MSG00000000000", i - 1)}, {"author_id", author},
                             {"content", "The message this one answers"}, {"content_format", "md"}};
        if (i % 10 == 0)
            m["embeds"].push_back({{"embed_id", ulid("01J0EMB00000000000", i)}, {"url", "https://example.org/handbook/" + std::to_string(i)},
                                   {"title", "The Rookery Handbook"}, {"description", "Everything about the rookery."},
                                   {"image_key", "embeds/" + ulid("01J0EMB00000000000", i) + ".jpg"}, {"site_name", "example.org"},
                                   {"status", "available"}});
        // Without withPlain the key stays null. Multiples of six are also multiples of two and
        // three, so a message with a roll also has a photo and reactions.
        if (withPlain && i % 6 == 0)
            m["emoji_rolls"] = {{{"id", ulid("01J0ROL00000000000", i)}, {"name", "crow"}, {"rarity", "blue"}, {"grapheme", nullptr}}};
        page.push_back(std::move(m));
    }
    return QByteArray::fromStdString(page.dump());
}

// The full page, reactors and rolls included, made once and shared by the parse benchmarks, the
// memory figure and the goal check.
const QByteArray& page() {
    static const QByteArray bytes = messagePage(10'000, true);
    return bytes;
}

void BM_QJsonDocumentParse(benchmark::State& state) { chbench::qJsonDocumentParse(state, page()); }

void BM_SimdjsonParse(benchmark::State& state) { chbench::simdjsonParse(state, page()); }

// The page is freed inside the timed part, as the bare parses free theirs.
void BM_MessagesFromSimdjson(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ch::parseRecordList<ch::Message>(page()));
    // Total bytes over all iterations, from which the library derives the throughput; hence it is
    // set after the loop, when the iteration count is final.
    state.SetBytesProcessed(state.iterations() * page().size());
    state.counters["page_MB"] = double(page().size()) / 1e6;
}

void BM_MessagesFromQJsonDocument(benchmark::State& state) {
    chbench::recordsFromQJsonDocument<ch::Message>(state, page());
}

// Heap and inline bytes of the read page, per message. Texts of up to 46 bytes are shared through
// the reader's cache, so this counts each such text once.
void BM_MemoryPerMessage(benchmark::State& state) {
    double perMessage = 0;
    for (auto _ : state) {
        // The page must already exist here, as main ensures; if the call below were the first to
        // build it, its bytes would count as message memory.
        const size_t before = mallinfo2().uordblks;
        QList<ch::Message> messages = ch::parseRecordList<ch::Message>(page());
        // Taken while the list is still alive, so its storage is in the difference, whereas memory
        // the parse has already released is not.
        const size_t after = mallinfo2().uordblks;
        // A rise of 10,000,000 bytes over 10,000 messages, for example, would give 1,000 per
        // message.
        perMessage = double(after - before) / double(messages.size());
        benchmark::DoNotOptimize(messages);
    }
    state.counters["bytes_per_message"] = perMessage;
    // The inline part alone, fixed at compile time, shown beside the measured total to tell how
    // much lies outside the object.
    state.counters["sizeof_Message"] = double(sizeof(ch::Message));
}

void BM_CompareEqualMessageLists(benchmark::State& state) {
    // Uses its own smaller page without the parts that compare by identity; with them, two
    // separate reads of the same bytes would not be equal.
    const QByteArray bytes = messagePage(1'000, false);
    const QList<ch::Message> a = ch::parseRecordList<ch::Message>(bytes);
    const QList<ch::Message> b = ch::parseRecordList<ch::Message>(bytes);
    // An unequal pair could end the comparison at the first difference and yield a figure that
    // looks fast. After SkipWithError the timed loop below does not run and the benchmark is
    // reported as failed.
    if (!(a == b))
        state.SkipWithError("the two reads are not equal");
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}

} // namespace

BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesFromSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesFromQJsonDocument)->Unit(benchmark::kMillisecond);
// One pass is fixed because the figure of interest is memory, not time, and perMessage keeps only
// the value of the last pass.
BENCHMARK(BM_MemoryPerMessage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompareEqualMessageLists)->Unit(benchmark::kMicrosecond);
// Initialize has to come before the run, as it takes the library's own flags from the arguments.
// The goal is checked after the benchmarks, and its result becomes the exit status.
int main(int argc, char** argv) {
    (void)page(); // build the page before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return chbench::recordsGoal<ch::Message>("messages", page());
}
