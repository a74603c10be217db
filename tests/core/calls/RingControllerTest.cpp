// The ringing as sequences of gateway events and user actions on a fake clock: what rings, what
// the ringtone player was asked, and that the ringtone stops whatever ends the ringing.
#include "core/calls/RingController.h"
#include "core/notifications/FakeClipPlayer.h"

#include "core/state/Microtask.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

namespace {

// A player whose opening takes a while, so that a stop can come before the play.
class SlowPlayer final : public ClipPlayer {
public:
    // Hands everything on to a FakeClipPlayer that writes to the given log. Only setAsset()
    // differs: it waits 500 ms first, which leaves a gap for other calls to arrive in.
    explicit SlowPlayer(std::shared_ptr<PlayerLog> log) : inner_(std::move(log)) {}
    QCoro::Task<void> setUrl(QString url) override { return inner_.setUrl(url); }
    QCoro::Task<void> setAsset(QString path) override
    {
        co_await ClockDelay{500ms};
        co_await inner_.setAsset(path);
    }
    QCoro::Task<void> setBytes(QByteArray b) override { return inner_.setBytes(b); }
    QCoro::Task<void> play() override { return inner_.play(); }
    QCoro::Task<void> pause() override { return inner_.pause(); }
    QCoro::Task<void> stop() override { return inner_.stop(); }
    QCoro::Task<void> seek(Duration d) override { return inner_.seek(d); }
    QCoro::Task<void> setRate(double r) override { return inner_.setRate(r); }
    QCoro::Task<void> setLoop(bool l) override { return inner_.setLoop(l); }
    QCoro::Task<void> setVolume(double v) override { return inner_.setVolume(v); }
    Subscription onComplete(std::function<void()> f) override { return inner_.onComplete(std::move(f)); }
    Subscription onPlaying(std::function<void(bool)> f) override { return inner_.onPlaying(std::move(f)); }
    Subscription onPosition(std::function<void(Duration)> f) override { return inner_.onPosition(std::move(f)); }
    Subscription onDuration(std::function<void(Duration)> f) override { return inner_.onDuration(std::move(f)); }
    QCoro::Task<void> dispose() override { return inner_.dispose(); }

private:
    FakeClipPlayer inner_;
};

// "in dm from", "answered dm", "cancel dm", "ended dm", "declined dm", "wait ms", "stop".
void run(RingController& ring, EventStream<GatewayEvent>& events, FakeClock& clock, const QStringList& steps)
{
    // Splits each step at its spaces, so "in dm1 u1" becomes an incoming call for direct message
    // dm1 from u1. A first word not listed here does nothing, so a misspelt step goes unnoticed.
    for (const QString& step : steps) {
        const QStringList w = step.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("in"))
            events.add(IncomingCallEvent{{}, w[1], w[2]});
        else if (w[0] == QLatin1String("answered"))
            events.add(CallAnsweredEvent{{}, w[1]});
        else if (w[0] == QLatin1String("cancel"))
            events.add(CallCancelEvent{{}, w[1]});
        else if (w[0] == QLatin1String("ended"))
            events.add(CallEndedEvent{{}, w[1]});
        else if (w[0] == QLatin1String("declined"))
            events.add(CallDeclinedEvent{{}, w[1]});
        else if (w[0] == QLatin1String("wait"))
            clock.advance(std::chrono::milliseconds(w[1].toInt()));
        else if (w[0] == QLatin1String("stop"))
            ring.stop();
        // Lets the work started by this step go on before the next one. Otherwise several steps
        // would pile up and the controller would see them in a different state.
        drainMicrotasks();
    }
    // These 600 ms come on top of the waits in the steps. "wait 44000" therefore ends at 44600,
    // still under the limit of 45000, but "wait 44500" would already pass it.
    clock.advance(600ms);  // lets a slow opening finish
    drainMicrotasks();
}

// Written as log entries read once the leading number is cut off.
const QString bell = QStringLiteral("open asset:///assets/sounds/bell.wav");
const QString calm = QStringLiteral("open asset:///assets/sounds/ring_calm.mp3");

} // namespace

// Each test that rings builds its own clock, log, player and event stream before the controller,
// so they are destroyed after it. Time passes only through the fake clock, so a limit of 45
// seconds costs no waiting.
class RingControllerTest : public QObject {
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("dnd");
        QTest::addColumn<QString>("inCall");  // the direct message whose call the user is in
        QTest::addColumn<QString>("ringing"); // the direct message that rings at the end, "" for none
        QTest::addColumn<QStringList>("player");

        const QStringList rings{calm, QStringLiteral("loop"), QStringLiteral("play")};
        // Ending a ring adds a second "loop" entry before "stop". The entries do not show the
        // value passed, only that setLoop() was called again.
        const QStringList ringsThenStops = rings + QStringList{QStringLiteral("loop"), QStringLiteral("stop")};
        QTest::newRow("an incoming call rings in a loop") << QStringList{"in dm1 u1"} << false << "" << "dm1" << rings;
        QTest::newRow("do-not-disturb rings without a sound")
            << QStringList{"in dm1 u1"} << true << "" << "dm1" << QStringList{};
        QTest::newRow("a cancel of another direct message rings on")
            << QStringList{"in dm1 u1", "cancel dm2", "ended dm2"} << false << "" << "dm1" << rings;
        // Four rows, one for each event that ends a ring; they share one expected list because the
        // player must be treated the same whatever the reason.
        for (const char* end : {"answered", "cancel", "ended", "declined"})
            QTest::newRow(qPrintable(QStringLiteral("%1 of the ringing call stops it").arg(QLatin1String(end))))
                << QStringList{"in dm1 u1", QStringLiteral("%1 dm1").arg(QLatin1String(end))} << false << "" << ""
                << ringsThenStops;
        // The second call leaves no trace: the cancel of dm2 then finds dm1 ringing, which it does
        // not match, and the player is not opened again.
        QTest::newRow("a second call while one rings is dropped")
            << QStringList{"in dm1 u1", "in dm2 u2", "cancel dm2"} << false << "" << "dm1" << rings;
        QTest::newRow("the limit ends the ringing at 45 s")
            << QStringList{"in dm1 u1", "wait 44000"} << false << "" << "dm1" << rings;
        // Reaching 45000 ms exactly already ends the ring.
        QTest::newRow("after 45 s nothing rings")
            << QStringList{"in dm1 u1", "wait 45000"} << false << "" << "" << ringsThenStops;
        QTest::newRow("the user's answer stops it")
            << QStringList{"in dm1 u1", "stop"} << false << "" << "" << ringsThenStops;
        // The second ring starts at 30 s and is checked at 60.6 s. The first ring's limit would
        // have fallen at 45 s, so this row fails if a stop leaves the old limit running.
        QTest::newRow("a new ring after a stop gets its own full limit")
            << QStringList{"in dm1 u1", "wait 30000", "stop", "in dm2 u2", "wait 30000"} << false << "" << "dm2"
            << ringsThenStops + rings;
        QTest::newRow("no ring for the call the user is in")
            << QStringList{"in dm1 u1"} << false << "dm1" << "" << QStringList{};
        QTest::newRow("an event before any ring does nothing")
            << QStringList{"answered dm1", "ended dm1"} << false << "" << "" << QStringList{};
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, dnd);
        QFETCH(QString, inCall);
        QFETCH(QString, ringing);
        QFETCH(QStringList, player);

        FakeClock clock;
        auto log = std::make_shared<PlayerLog>();
        FakeClipPlayer sound(log);
        EventStream<GatewayEvent> events;
        // The three callbacks give the ringtone, tell whether do-not-disturb is on, and tell
        // whether the user is already in the call of a direct message.
        RingController ring(sound, events,
                            {[] { return NotificationSettings::defaultRingtone(); }, [dnd] { return dnd; },
                             [inCall](const QString& id) { return id == inCall; }},
                            clock);
        // Collects each phase the controller reports, so the check at the end also covers rings
        // that came and went in between.
        QList<RingPhase> seen;
        Subscription states = ring.states().listen([&](const RingState& s) { seen.append(s.phase); });
        run(ring, events, clock, steps);

        // An empty expected id stands for no ring. Phase and call are compared separately, so a
        // call left over after the ring has ended is noticed too.
        QCOMPARE(ring.state().phase == RingPhase::ringing, !ringing.isEmpty());
        QCOMPARE(ring.state().call ? ring.state().call->dmChannelId : QString(), ringing);
        QStringList calls;
        // Cuts the number at the front of an entry, "1 play" becoming "play", so the expected
        // lists need not name the player.
        for (const QString& c : log->calls)
            calls << c.section(QLatin1Char(' '), 1);
        QCOMPARE(calls, player);
        // Every ringing that began ended in idle, except the one still ringing.
        QCOMPARE(seen.count(RingPhase::ringing) - seen.count(RingPhase::idle), ringing.isEmpty() ? 0 : 1);
    }

    // The choice of asset needs neither a controller nor a clock. Whatever does not lead to a
    // bundled sound falls back to the bell, so there is always something to ring with.
    void ringtoneChoice_data()
    {
        QTest::addColumn<NotificationSoundChoice>("choice");
        QTest::addColumn<QString>("asset");
        QTest::newRow("a bundled ringtone") << NotificationSoundChoice::bundledSound(MessageSound::ringPep)
                                            << QStringLiteral("assets/sounds/ring_pep.mp3");
        // The kind is bundled but the name is unknown, as a stored setting may be; this must give
        // the bell and not an empty path.
        QTest::newRow("a bundled name that names no sound rings the bell")
            << NotificationSoundChoice(SoundKind::bundled, QStringLiteral("gong")) << QStringLiteral("assets/sounds/bell.wav");
        QTest::newRow("a device sound rings the bell")
            << NotificationSoundChoice(SoundKind::device, std::nullopt, QStringLiteral("file:///x.ogg"))
            << QStringLiteral("assets/sounds/bell.wav");
        QTest::newRow("the system default rings the bell")
            << NotificationSoundChoice(SoundKind::systemDefault) << QStringLiteral("assets/sounds/bell.wav");
    }
    void ringtoneChoice()
    {
        QFETCH(NotificationSoundChoice, choice);
        QFETCH(QString, asset);
        QCOMPARE(RingController::ringtoneAsset(choice), asset);
    }

    // A stop while the ringtone is still being opened: it never starts playing.
    void stopWhileOpening()
    {
        FakeClock clock;
        auto log = std::make_shared<PlayerLog>();
        SlowPlayer slow(log);
        EventStream<GatewayEvent> events;
        RingController ring(slow, events, {}, clock);
        // The call comes at 0 ms and the stop at 100 ms, while the opening takes until 500 ms.
        // run() goes on to 700 ms, so the opening does finish, and only then does the missing "1
        // play" mean something.
        run(ring, events, clock, {"in dm1 u1", "wait 100", "stop"});
        QCOMPARE(ring.state().phase, RingPhase::idle);
        QVERIFY2(!log->calls.contains(QStringLiteral("1 play")), qPrintable(log->calls.join(QLatin1Char(','))));
        QVERIFY(log->calls.contains(QStringLiteral("1 stop")));
    }

    // A player that cannot open the sound: the call still rings, and ends as usual.
    void brokenPlayerStillRings()
    {
        FakeClock clock;
        auto log = std::make_shared<PlayerLog>();
        // The flag makes opening fail. The phase has to follow the call events alone, so a failure
        // in the player may not leave the controller idle, or stuck when the cancel arrives.
        FakeClipPlayer broken(log, true);
        EventStream<GatewayEvent> events;
        RingController ring(broken, events, {}, clock);
        run(ring, events, clock, {"in dm1 u1"});
        QCOMPARE(ring.state().phase, RingPhase::ringing);
        run(ring, events, clock, {"cancel dm1"});
        QCOMPARE(ring.state().phase, RingPhase::idle);
    }

    // Disposed while ringing (the app quits): the ringtone stops and nothing rings afterwards.
    void disposeWhileRinging()
    {
        FakeClock clock;
        auto log = std::make_shared<PlayerLog>();
        FakeClipPlayer sound(log);
        EventStream<GatewayEvent> events;
        RingController ring(sound, events, {}, clock);
        run(ring, events, clock, {"in dm1 u1"});
        // Waits for the whole disposal, so the stop is in the log before it is read.
        QCoro::waitFor(ring.dispose());
        QCOMPARE(log->calls.last(), QStringLiteral("1 stop"));
        const qsizetype before = log->calls.size();
        // The event stream is still open and delivers the call; an unchanged log length shows that
        // the disposed controller asks nothing more of the player.
        run(ring, events, clock, {"in dm2 u2"});
        QCOMPARE(log->calls.size(), before);
    }
};

QTEST_GUILESS_MAIN(RingControllerTest)
#include "RingControllerTest.moc"
