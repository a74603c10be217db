// The soundboard store's playback: the channel and ignore tests, the clamped volume, badges and
// animations set and cleared per clip, failures that leave no player, combo steps at their
// offsets in virtual time, stop-all, and the player limit.

#include "FakeSoundboardPlayer.h"

#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "features/soundboard/SoundboardNotifier.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// No test here gives the store a cache, so these two need only differ from each other, standing
// for clips of different content.
const QString hashA = QString(64, u'a');
const QString hashB = QString(64, u'b');

// The sound id is derived from the emoji, so two calls with "A" are two plays of sound "s-A",
// while "A" and "B" are different sounds.
QJsonObject playJson(const QString& sender, const QString& emoji, const QString& hash, QJsonValue volume = {},
                     const QString& url = QStringLiteral("https://clips.test/a.ogg"))
{
    // Every field except volume is filled in here. The malformed rows take one of them out again,
    // so a field dropped from this list would change what those rows test.
    QJsonObject o{{"channel_id", "vc"},   {"triggered_by", sender}, {"sound_id", "s-" + emoji},
                  {"name", "Sound"},      {"emoji", emoji},         {"content_hash", hash},
                  {"url", url},           {"url_expires_at", "2030-01-01T00:00:00Z"}};
    // A default-constructed QJsonValue is null, not undefined, so a call without a volume sends
    // "volume": null. The key stays out when the caller passes an undefined value.
    if (!volume.isUndefined())
        o.insert("volume", volume);
    return o;
}

QJsonObject stepJson(qint64 delayMs, const QString& emoji)
{
    return QJsonObject{{"sound_id", "s"},    {"content_hash", hashA}, {"url", "https://clips.test/" + emoji},
                       {"url_expires_at", "2030-01-01T00:00:00Z"}, {"emoji", emoji}, {"delay_ms", delayMs}};
}

} // namespace

// Each test sends gateway events into a fresh store, then compares two views of the result: the
// store's own state and counters, and the bench, which records the clips the store opened and
// whether they still play.
class SoundboardNotifierTest : public QObject {
    Q_OBJECT

    PlayerBench bench;
    // The store asks through a lambda that reads this set at call time, so a test may add a sender
    // after the store has been built.
    QSet<QString> ignored;
    // The store holds a raw pointer to this clock. It is declared before the store, so the store
    // is destroyed first even without cleanup().
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<SoundboardNotifier> store;

    // Handling an event can queue microtasks, these can post Qt events, and those can queue
    // microtasks again, hence the second drain. Assertions made before settling could see a
    // half-finished play.
    void settle()
    {
        drainMicrotasks();
        QCoreApplication::processEvents();
        drainMicrotasks();
    }
    // The third argument is the channel the listener is in, not the one in the event. nullopt
    // means the listener is in no channel.
    void play(const QJsonObject& data, const QString& name = QStringLiteral("SOUNDBOARD_PLAY"),
              std::optional<QString> channel = QStringLiteral("vc"))
    {
        store->handleGatewayEvent(name, data, channel);
        settle();
    }
    // The result is nullopt both when the user has no entry and when the entry holds no badge.
    // Tests that care about the difference also ask activeEmojis.contains().
    std::optional<QString> badge(const QString& user) const { return store->state().activeEmojis.value(user); }

private slots:
    void init()
    {
        // A new bench drops the clips and the failOpen switch of the previous test, so clip
        // indexes start at 0 again.
        bench = PlayerBench();
        ignored.clear();
        clock = std::make_unique<FakeClock>();
        SoundboardNotifier::Services services;
        services.createPlayer = bench.factory();
        services.isIgnored = [this](const QString& id) { return ignored.contains(id); };
        services.clock = clock.get();
        store = std::make_unique<SoundboardNotifier>(std::move(services));
    }
    void cleanup()
    {
        // Work still queued runs while the store and its clock exist.
        settle();
        // The store goes before the clock it points to.
        store.reset();
        clock.reset();
    }

    // The played volume is the sender's volume times the event's, limited to 0 to 1: 0.8 x 1.5 =
    // 1.2 gives 1, and 1 x -2 = -2 gives 0. A missing sender entry or a null event volume counts
    // as 1, so 0.3 and 0.4 pass through unchanged.
    void volumeIsTheClampedProductOfSenderAndEvent_data()
    {
        QTest::addColumn<double>("sender");  // negative: no entry
        QTest::addColumn<QJsonValue>("event");
        QTest::addColumn<double>("played");
        QTest::newRow("0.5 x 1.5") << 0.5 << QJsonValue(1.5) << 0.75;
        QTest::newRow("0.8 x 1.5 clamps to 1") << 0.8 << QJsonValue(1.5) << 1.0;
        QTest::newRow("no entry x 0.3") << -1.0 << QJsonValue(0.3) << 0.3;
        QTest::newRow("no volume in the event") << 0.4 << QJsonValue() << 0.4;
        QTest::newRow("negative event volume") << 1.0 << QJsonValue(-2) << 0.0;
        QTest::newRow("sender muted") << 0.0 << QJsonValue(1.0) << 0.0;
    }
    // A volume of 0 does not suppress the clip: the rows that end at 0 still expect one clip that
    // is playing.
    void volumeIsTheClampedProductOfSenderAndEvent()
    {
        QFETCH(double, sender);
        QFETCH(QJsonValue, event);
        QFETCH(double, played);
        // A negative value is the table's mark for a sender without an entry. Passing it on would
        // store 0 instead, as setUserVolumeClamps shows for -1.
        if (sender >= 0)
            store->setUserVolume("u1", sender);
        play(playJson("u1", "🔔", hashA, event));
        QCOMPARE(bench.clips.size(), 1u);
        QCOMPARE(bench.clips[0]->volume, played);
        QVERIFY(bench.clips[0]->playing);
        QCOMPARE(bench.clips[0]->url, QStringLiteral("https://clips.test/a.ogg"));
    }

    // Not-a-number needs a row of its own because it compares false with both bounds, so a plain
    // clamp would let it through. It is stored as 0, which is silence.
    void setUserVolumeClamps_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("1.7") << 1.7 << 1.0;
        QTest::newRow("-1") << -1.0 << 0.0;
        QTest::newRow("0.25") << 0.25 << 0.25;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void setUserVolumeClamps()
    {
        QFETCH(double, given);
        QFETCH(double, stored);
        store->setUserVolume("u1", given);
        QCOMPARE(store->state().userVolumes.value("u1"), stored);
    }

    // The event names channel "vc" in each row; what varies is the listener's channel, the
    // operation name and whether the sender is ignored. Being in no channel counts as a mismatch,
    // not as a match with everything.
    void playsOnlyForTheCurrentChannelAndSendersNotIgnored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("channel");
        QTest::addColumn<bool>("ignoredSender");
        QTest::addColumn<bool>("plays");
        QTest::newRow("play in this channel") << "SOUNDBOARD_PLAY" << std::optional<QString>("vc") << false << true;
        QTest::newRow("entrance plays the same") << "SOUNDBOARD_ENTRANCE_PLAY" << std::optional<QString>("vc") << false << true;
        QTest::newRow("another channel") << "SOUNDBOARD_PLAY" << std::optional<QString>("other") << false << false;
        QTest::newRow("in no channel") << "SOUNDBOARD_PLAY" << std::optional<QString>() << false << false;
        QTest::newRow("ignored sender") << "SOUNDBOARD_PLAY" << std::optional<QString>("vc") << true << false;
    }
    void playsOnlyForTheCurrentChannelAndSendersNotIgnored()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, channel);
        QFETCH(bool, ignoredSender);
        QFETCH(bool, plays);
        if (ignoredSender)
            ignored.insert("u1");
        play(playJson("u1", "🔔", hashA), name, channel);
        QCOMPARE(bench.clips.size(), plays ? 1u : 0u);
        // A play that is filtered out must not show a badge either, so the badge is expected
        // exactly when the clip is.
        QCOMPARE(badge("u1").has_value(), plays);
    }

    // Two different sounds from one sender overlap. The later one owns the badge, so the end of A
    // (clip 0) must leave "B" alone, and the end of B (clip 1) clears it.
    void badgeFollowsTheSendersLatestClip()
    {
        QJsonObject withAnimation = playJson("u1", "A", hashA);
        withAnimation.insert("animation", QJsonObject{{"animation_type", "confetti"}});
        play(withAnimation);
        play(playJson("u1", "B", hashB));
        QCOMPARE(badge("u1"), std::optional<QString>("B"));
        QVERIFY(store->state().activeAnimations.contains("u1"));
        // B carried no animation, so it replaced A's "confetti" with an entry that is present but
        // empty. The line above checks the presence and this one the emptiness.
        QVERIFY(!store->state().activeAnimations.value("u1"));

        bench.complete(0);  // A ends: B's badge stays
        settle();
        QCOMPARE(badge("u1"), std::optional<QString>("B"));
        QCOMPARE(store->playerCount(), 1);
        bench.complete(1);
        settle();
        // The end of a clip empties the sender's entry but keeps the key; stopAll() is what
        // removes it.
        QVERIFY(store->state().activeEmojis.contains("u1"));
        QCOMPARE(badge("u1"), std::nullopt);
        QCOMPARE(store->playerCount(), 0);
        QCOMPARE(bench.live(), 0);
    }

    // With the same sender, emoji and hash, the end of either clip clears the shared badge. Here
    // the second clip ends first, so the badge goes although clip 0 is still playing and still
    // counts as a player.
    void overlappingPlaysOfOneSoundClearOnTheFirstEnd()
    {
        play(playJson("u1", "A", hashA));
        play(playJson("u1", "A", hashA));
        bench.complete(1);
        settle();
        QCOMPARE(badge("u1"), std::nullopt);
        QCOMPARE(store->playerCount(), 1);
        QVERIFY(bench.clips[0]->playing);
    }

    // The first row fails through the bench's switch. The two address rows leave that switch off,
    // so there the address itself is what must stop the clip.
    void aClipThatCannotPlayLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("failOpen");
        QTest::newRow("open fails") << "https://clips.test/a.ogg" << true;
        QTest::newRow("file address") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "clip.ogg" << false;
    }
    // An animation is added so that the test covers both things a play can show. After the failure
    // neither may remain, no player may be held, and the failure is logged exactly once.
    void aClipThatCannotPlayLeavesNothingBehind()
    {
        QFETCH(QString, url);
        QFETCH(bool, failOpen);
        bench.failOpen = failOpen;
        LogCapture log("playback error for");
        QJsonObject data = playJson("u1", "A", hashA, {}, url);
        data.insert("animation", QJsonObject{{"animation_type", "confetti"}});
        play(data);
        QCOMPARE(store->playerCount(), 0);
        QCOMPARE(bench.live(), 0);
        // The list may be empty here. The check is that no clip on it was given a file address,
        // whichever row is running.
        for (const auto& clip : bench.clips)
            QVERIFY(!clip->url.startsWith("file:"));  // never opened
        QCOMPARE(badge("u1"), std::nullopt);
        QVERIFY(!store->state().activeAnimations.value("u1"));
        QCOMPARE(log.lines.size(), 1);
    }

    // Dropping one required field makes the whole play malformed. The log line carries the
    // operation name, so a bad entrance play can be told from a bad ordinary one.
    void malformedAndUnknownOperationsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dropKey");
        QTest::addColumn<QString>("logged");
        QTest::newRow("play without url_expires_at") << "SOUNDBOARD_PLAY" << "url_expires_at" << "dropped malformed SOUNDBOARD_PLAY";
        QTest::newRow("play without emoji") << "SOUNDBOARD_ENTRANCE_PLAY" << "emoji" << "dropped malformed SOUNDBOARD_ENTRANCE_PLAY";
        QTest::newRow("unknown name") << "SOUNDBOARD_DANCE" << "" << "unknown op: SOUNDBOARD_DANCE";
    }
    void malformedAndUnknownOperationsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, dropKey);
        QFETCH(QString, logged);
        LogCapture log;
        QJsonObject data = playJson("u1", "A", hashA);
        data.remove(dropKey);
        // This is a copy taken before the event, so the comparison below covers the whole state
        // and not just the badges.
        const SoundboardState before = store->state();
        play(data, name);
        QCOMPARE(bench.clips.size(), 0u);
        QVERIFY(store->state() == before);
        // The filter matches by substring, so the expected text may be part of a longer line, and
        // other log lines do no harm.
        QVERIFY(!log.lines.filter(logged).isEmpty());
    }

    // Offsets count from the start of the combo, not from the previous step. Steps at 0, 500 and
    // 500 give one clip at once, still one after 499 ms, and three at 500 ms; were the delays
    // added up, "three" would wait until 1000 ms.
    void comboStepsStartAtTheirOffsets()
    {
        const QJsonObject combo{{"channel_id", "vc"}, {"triggered_by", "u1"}, {"combo_id", "c"}, {"name", "Combo"},
                                {"emoji", "🎺"},
                                {"steps", QJsonArray{stepJson(0, "one"), stepJson(500, "two"), stepJson(500, "three")}}};
        // The steps carry no volume of their own, so the sender's 0.5 must reach clips started
        // later by the clock as well.
        store->setUserVolume("u1", 0.5);
        play(combo, "SOUNDBOARD_COMBO_PLAY");
        QCOMPARE(bench.clips.size(), 1u);
        QCOMPARE(badge("u1"), std::optional<QString>("one"));
        clock->advance(std::chrono::milliseconds(499));
        settle();
        QCOMPARE(bench.clips.size(), 1u);
        clock->advance(std::chrono::milliseconds(1));
        settle();
        QCOMPARE(bench.clips.size(), 3u);
        QCOMPARE(bench.clips[2]->url, QStringLiteral("https://clips.test/three"));
        QCOMPARE(bench.clips[1]->volume, 0.5);
        // Steps with equal offsets start in list order, so the last one listed holds the badge.
        QCOMPARE(badge("u1"), std::optional<QString>("three"));
    }

    // Stopping must cancel the waiting steps as well as the sounding clip. Otherwise "two" and
    // "three" would start at 500 ms, after the user had asked for silence.
    void stopAllDropsStepsNotYetStarted()
    {
        const QJsonObject combo{{"channel_id", "vc"}, {"triggered_by", "u1"}, {"combo_id", "c"}, {"name", "Combo"},
                                {"emoji", "🎺"},
                                {"steps", QJsonArray{stepJson(0, "one"), stepJson(500, "two"), stepJson(500, "three")}}};
        play(combo, "SOUNDBOARD_COMBO_PLAY");
        // The step at offset 0 has already started, which leaves two waiting.
        QCOMPARE(store->pendingSteps(), 2);
        clock->advance(std::chrono::milliseconds(200));
        store->stopAll();
        settle();
        QCOMPARE(store->pendingSteps(), 0);
        QCOMPARE(store->playerCount(), 0);
        QCOMPARE(bench.live(), 0);
        // This asks for more than an absent badge: the entries themselves must be gone, unlike
        // after a clip that ends by itself.
        QVERIFY(store->state().activeEmojis.isEmpty());
        QVERIFY(store->state().activeAnimations.isEmpty());
        // Virtual time is now 1200 ms, well past the 500 ms offset, so a step that had survived
        // would show up as a second clip.
        clock->advance(std::chrono::milliseconds(1000));
        settle();
        QCOMPARE(bench.clips.size(), 1u);
    }

    // After the clip has ended there is no player left, but the sender's empty entry remains.
    // stopAll() must clear it even so, and at once, since nothing is settled between the call and
    // the check.
    void stopAllWithNothingPlayingEmptiesTheBadges()
    {
        play(playJson("u1", "A", hashA));
        bench.complete(0);
        settle();
        QVERIFY(store->state().activeEmojis.contains("u1"));
        store->stopAll();
        QVERIFY(store->state().activeEmojis.isEmpty());
    }

    // The 50 events come from five senders, u0 to u4, with no settling in between, so the limit
    // must hold when plays pile up. All 50 clips get opened, and older ones give way to newer
    // ones.
    void fiftyPlaysAtOnceKeepAtMostTheLimitOfPlayers()
    {
        for (int i = 0; i < 50; ++i)
            store->handleGatewayEvent("SOUNDBOARD_PLAY", playJson(QStringLiteral("u%1").arg(i % 5), "A", hashA), "vc");
        settle();
        QCOMPARE(bench.clips.size(), 50u);
        QCOMPARE(store->playerCount(), SoundboardNotifier::kMaxPlayers);
        QCOMPARE(bench.live(), SoundboardNotifier::kMaxPlayers);
        // Clips 42 to 49 are the last eight started, and each must still be playing. A limit that
        // refused new plays would fail here.
        for (std::size_t i = 42; i < 50; ++i)
            QVERIFY(bench.clips[i]->playing);
        settle();
        store.reset();  // disposal releases the rest
        QCOMPARE(bench.live(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end.
QTEST_MAIN(SoundboardNotifierTest)
#include "SoundboardNotifierTest.moc"
