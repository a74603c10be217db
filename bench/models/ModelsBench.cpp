// Bytes to finished records: reading a page of users from simdjson, against a bare QJsonDocument
// parse and a bare simdjson parse of the same bytes. Exits non-zero when reading the records takes
// more than twice the bare simdjson parse.
#include "models/Server.h"
#include "models/User.h"

#include "../RecordPageBench.h"

namespace {

// Builds the test input as one JSON array and returns its serialized bytes. Some fields follow the
// index so that the records are not all alike: user 5 is online, has a null status message and
// opts out of emoji rarity, while user 6 is "dnd" with a text and does not opt out.
QByteArray userPage(int count) {
    ch::OrderedJson page = ch::OrderedJson::array();
    for (int i = 0; i < count; ++i) {
        // Starting at 100000 keeps the number at six digits, 100000 to 109999 for 10,000 users, so
        // the ids are distinct and equally long.
        const std::string id = "01HZX3Q6V8M2K7R4T9B5N" + std::to_string(100000 + i);
        ch::OrderedJson u = {
            {"user_id", id},
            {"global_handle", "user." + std::to_string(i)},
            {"email", "user" + std::to_string(i) + "@example.org"},
            {"avatar_url", "https://cdn.example.org/avatars/" + id + "/full.webp?v=7f3a"},
            {"avatar_thumb_url", "https://cdn.example.org/avatars/" + id + "/thumb.webp?v=7f3a"},
            {"avatar_hash", "7f3a9c21"},
            {"display_name", "Display Name Ünïcode " + std::to_string(i)},
            {"status", i % 3 ? "online" : "dnd"},
            {"status_message", i % 2 ? nullptr : ch::OrderedJson("Heads down until Friday")},
            {"created_at", "2023-03-14T09:26:53.589793Z"},
            {"updated_at", "2026-12-20T18:04:11.250Z"},
            {"is_admin", false},
            {"server_order", {"srv_alpha", "srv_bravo", "srv_charlie"}},
            {"server_layout", ch::OrderedJson::array()},
            {"dm_privacy", "friends"},
            {"group_add_privacy", "everyone"},
            {"emoji_rarity_opt_out", i % 5 == 0},
            {"limits", {{"max_voice_ms", 120000}}},
            {"max_upload_bytes", 104857600},
            {"is_banned", false},
        };
        page.push_back(std::move(u));
    }
    return QByteArray::fromStdString(page.dump());
}

// Built on the first call and kept for the whole process, so the benchmarks and the closing goal
// check read the same bytes.
const QByteArray& page() {
    static const QByteArray bytes = userPage(10'000);
    return bytes;
}

void BM_QJsonDocumentParse(benchmark::State& state) { chbench::qJsonDocumentParse(state, page()); }

void BM_SimdjsonParse(benchmark::State& state) { chbench::simdjsonParse(state, page()); }

void BM_UsersFromSimdjson(benchmark::State& state) {
    // The returned list is a temporary that dies within the iteration, so freeing the records is
    // timed along with reading them.
    for (auto _ : state)
        benchmark::DoNotOptimize(ch::parseRecordList<ch::User>(page()));
    state.SetBytesProcessed(state.iterations() * page().size());
}

void BM_UsersFromQJsonDocument(benchmark::State& state) {
    chbench::recordsFromQJsonDocument<ch::User>(state, page());
}

// Two separate parses keep the lists from sharing one storage block, which QList would report as
// equal without looking at the elements. Equal content is the longest case, since no early
// difference ends the comparison.
void BM_CompareEqualUserLists(benchmark::State& state) {
    const QList<ch::User> a = ch::parseRecordList<ch::User>(page()).mid(0, 1000);
    const QList<ch::User> b = ch::parseRecordList<ch::User>(page()).mid(0, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}

} // namespace

BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersFromSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersFromQJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareEqualUserLists)->Unit(benchmark::kMicrosecond);
// Written out by hand because the exit status comes from recordsGoal, which is called whatever
// benchmarks the command line selects.
int main(int argc, char** argv) {
    (void)page(); // build the page before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return chbench::recordsGoal<ch::User>("users", page());
}
