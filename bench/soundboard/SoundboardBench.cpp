// bench_soundboard: the clip cache's hash check against a bare SHA-256 of the same bytes (goal:
// at most 1.1x), and 1,000 sequential plays through the soundboard store, each ending before the
// next (goal: no player left and no growth of the resident memory beyond 1 MiB after a warm-up).
// Exits non-zero when a goal is missed.
//   build/bench/soundboard/bench_soundboard [rounds]
#include "../SideBySide.h"

#include "core/state/Microtask.h"
#include "features/soundboard/SoundboardCache.h"
#include "features/soundboard/SoundboardNotifier.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>

using namespace ch;

namespace {

// Raised and lowered only by InstantPlayer's constructor and destructor, so it counts the player
// objects that still exist, whether or not the store still lists them.
int livePlayers = 0;

// Plays nothing and ends each clip as soon as it starts.
class InstantPlayer final : public ClipPlayer {
public:
    InstantPlayer() { ++livePlayers; }
    ~InstantPlayer() override { --livePlayers; }
    QCoro::Task<void> setUrl(QString) override { co_return; }
    QCoro::Task<void> setAsset(QString) override { co_return; }
    QCoro::Task<void> setBytes(QByteArray) override { co_return; }
    // The completion listener runs inside this call, before the task finishes, so a clip ends
    // without a timer or a turn of the event loop.
    QCoro::Task<void> play() override
    {
        if (done_)
            done_();
        co_return;
    }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> seek(Duration) override { co_return; }
    QCoro::Task<void> setRate(double) override { co_return; }
    QCoro::Task<void> setLoop(bool) override { co_return; }
    QCoro::Task<void> setVolume(double) override { co_return; }
    // There is one slot: a second registration replaces the first, and the returned subscription
    // carries the callback that empties it.
    Subscription onComplete(std::function<void()> listener) override
    {
        done_ = std::move(listener);
        return Subscription([this] { done_ = nullptr; });
    }
    Subscription onPlaying(std::function<void(bool)>) override { return {}; }
    Subscription onPosition(std::function<void(Duration)>) override { return {}; }
    Subscription onDuration(std::function<void(Duration)>) override { return {}; }
    QCoro::Task<void> dispose() override { co_return; }

private:
    std::function<void()> done_;
};

// The second field of statm is the resident size in pages, taken as 4 KiB each: 25,600 pages give
// 100 MiB. An unreadable file or a missing field gives 0.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    chbench::Goals goals;

    // The bytes can start uninitialized because the loop overwrites them all: the size is a
    // multiple of 4, so 1,048,576 writes of four bytes end exactly at the last byte.
    QByteArray clip(4 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < clip.size(); i += 4)
        *reinterpret_cast<quint32*>(clip.data() + i) = QRandomGenerator::global()->generate();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(clip, QCryptographicHash::Sha256).toHex());
    // Once false it stays false, and the && then skips the later checks, so the time ratio means
    // something only while the goal "every check matched" holds.
    bool allMatched = true;
    chbench::SideBySide hashing("hash check of a 4 MiB clip");
    hashing.add("SoundboardCache::mismatch", [&] {
        allMatched = allMatched && !SoundboardCache::mismatch(clip, hash, QStringLiteral("https://clips.test/c"));
    });
    hashing.add("bare SHA-256", [&] { (void)QCryptographicHash::hash(clip, QCryptographicHash::Sha256); });
    hashing.run(rounds);
    // Sides are numbered in the order of the add() calls: 0 is the cache's check, 1 the bare hash.
    // With a bare median of 10 ms the check may take 11 ms.
    goals.atMost("hash check / bare SHA-256 (median)", hashing.side(0).median() / hashing.side(1).median(), 1.1);
    goals.atLeast("every check matched", allMatched ? 1 : 0, 1);

    SoundboardNotifier::Services services;
    services.createPlayer = [] { return std::make_unique<InstantPlayer>(); };
    SoundboardNotifier store(std::move(services));
    const QJsonObject play{{"channel_id", "vc"},  {"triggered_by", "u1"}, {"sound_id", "s"},
                           {"name", "Caw"},       {"emoji", "x"},         {"content_hash", hash},
                           {"url", "https://clips.test/c"}, {"url_expires_at", "2030-01-01T00:00:00Z"}};
    const std::optional<QString> channel = QStringLiteral("vc");
    int mostPlayers = 0;
    const auto playOnce = [&] {
        store.handleGatewayEvent(QStringLiteral("SOUNDBOARD_PLAY"), play, channel);
        // Read before the drain, so that a player whose removal is still queued counts towards the
        // peak. The drain then runs the queued work, so that one play is over before the next
        // begins.
        mostPlayers = std::max(mostPlayers, store.playerCount());
        drainMicrotasks();
    };
    // These plays come before the first reading, so that memory allocated once and then kept is
    // not taken for growth per play.
    for (int i = 0; i < 100; ++i)
        playOnce();
    const double before = residentMiB();
    for (int i = 0; i < 1000; ++i)
        playOnce();
    const double after = residentMiB();
    std::printf("1,000 sequential plays: resident %.2f MiB -> %.2f MiB, at most %d player(s) at once, %d left\n",
                before, after, mostPlayers, livePlayers);
    // The sum catches a player the store has dropped but something else still owns, as well as one
    // still listed. A listed player counts twice, which changes nothing with a limit of 0.
    goals.atMost("players left after 1,000 plays", livePlayers + store.playerCount(), 0);
    goals.atMost("players at once during sequential plays", mostPlayers, 1);
    // Memory given back during the plays makes the difference negative, which meets the goal.
    goals.atMost("resident growth over 1,000 plays (MiB)", after - before, 1.0);
    return goals.exitCode();
}
