// The server voice state machine on the fake engine and a fake clock: sequences of operations and
// room events as tables, each giving the state, the microphone, and what was announced and
// played; the records it publishes; the join/leave sound detector and the token cache.
#include "media/FakeMediaEngine.h"
#include "support/TaskRunner.h"

#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "features/voice/VoiceNotifier.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceStateMachine.h"
#include "features/voice/VoiceTokenCache.h"

#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace ch;
using namespace ch::test;

namespace {

// A short real wait: the token fetch and the connect take a few milliseconds each, so that a
// second operation can arrive while the first is in flight.
QCoro::Task<void> pause(int ms)
{
    // The timer lives in the coroutine frame, so it survives the suspension and goes away when the
    // wait is over.
    QTimer timer;
    timer.setSingleShot(true);
    // Started before the await, because awaiting a timer that is not running would return at once
    // and nothing would stay in flight.
    timer.start(ms);
    co_await timer;
}

// Runs an operation without waiting for it, so the next step can arrive while it is suspended.
// Exceptions end here; a sequence judges the outcome by the state and the log instead.
void detach(QCoro::Task<void> task)
{
    // The task is passed as a parameter, not captured: a parameter is moved into the coroutine
    // frame, while a capture would die with this temporary lambda at the first suspension.
    [](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

// The state machine under test with its surroundings replaced by hooks. What it announces, plays
// and triggers goes into one shared log, so the order across the three kinds can be checked too.
struct Machine {
    // The declaration order matters: the room takes the engine, and the machine takes the room and
    // the clock, so each must be built before its user and destroyed after it.
    FakeClock clock;
    FakeMediaEngine engine;
    LiveKitVoiceRoom room{engine};
    VoiceStateMachine m{room, &clock};
    QStringList log;
    bool failToken = false;
    bool ptt = false;

    Machine()
    {
        // With the 10 ms of the token fetch this gives a join two separate waits in which a later
        // step can overtake it.
        engine.connectDelay = std::chrono::milliseconds(10);
        // Stands in for the token request. The ids arrive by value because the coroutine goes on
        // after the caller's expression has ended.
        m.fetchVoiceToken = [this](QString, QString channelId) -> QCoro::Task<VoiceToken> {
            // Read before the wait, so a fetch is decided by the flag as it stood when the fetch
            // began, and the closure is not touched after resuming.
            const bool fail = failToken;
            co_await pause(10);
            if (fail)
                throw std::runtime_error("no token");
            co_return VoiceToken{QStringLiteral("ws://media/") + channelId, QStringLiteral("token-") + channelId};
        };
        // Writes one entry such as "update A m d", with " m" for muted and " d" for deafened. A
        // join of B while muted reads "join B m".
        m.onAnnounce = [this](const QString& channel, const QString& action, bool muted, bool deafened) {
            log << QStringLiteral("%1 %2%3%4").arg(action, channel, muted ? QStringLiteral(" m") : QString(),
                                                  deafened ? QStringLiteral(" d") : QString());
        };
        m.onVoiceSound = [this](VoiceSound s) { log << QStringLiteral("sound ") + enumNameString(s); };
        m.onTrigger = [this](SoundboardTrigger t, std::optional<QString>) {
            log << QStringLiteral("trigger ") + enumNameString(t);
        };
        // The gate for opening the microphone. It reads ptt at the time of the call, so the "ptt"
        // step works although the hook was set earlier.
        m.micMayOpen = [this] { return !ptt; };
    }

    // Looked up anew on each call. The steps "failconnect" and "slowdisconnect" use it before the
    // first join, so the engine must have a room as soon as the members are built.
    FakeRoom& server() { return *engine.lastRoom; }

    // Lets real time pass for the token, connect and disconnect delays (10, 10 and at most 30 ms),
    // then runs what they queued. The fake clock does not move here, so a speaking hold cannot run
    // out during a wait.
    void settle(int ms = 80)
    {
        QTest::qWait(ms);
        drainMicrotasks();
    }

    // Tells a missing track from a muted one: "none" means no local participant or no microphone
    // track, "closed" a track that is there but muted.
    QString mic()
    {
        auto local = server().local();
        auto track = local ? local->trackOf(media::TrackSource::Microphone) : nullptr;
        return track ? (track->muted ? QStringLiteral("closed") : QStringLiteral("open")) : QStringLiteral("none");
    }

    // Builds a roster as the server would send it. A trailing "!" marks a speaker: "u2!" becomes
    // user_id "u2" with speaking true, while "u2" leaves the speaking key out altogether.
    static QJsonObject roster(const QString& channel, const QStringList& users)
    {
        QJsonArray list;
        for (const QString& u : users) {
            QJsonObject p{{"user_id", u.chopped(u.endsWith(u'!') ? 1 : 0)}};
            if (u.endsWith(u'!'))
                p.insert("speaking", true);
            list.append(p);
        }
        return QJsonObject{{"channel_id", channel}, {"participants", list}};
    }

    // Carries out one command of a sequence. Operations are started and not awaited; "wait" is the
    // one command that settles, so "join A; leave" makes the leave arrive while the join is still
    // fetching.
    void step(const QString& command)
    {
        // There must be at least one word, so a steps string may not have an empty part or end in
        // a semicolon. Commands with an argument read it by index and need it present.
        const QStringList w = command.split(u' ', Qt::SkipEmptyParts);
        const QString& op = w.first();
        // The server is "S" in each join, so the tables differ by channel alone.
        if (op == u"join")
            detach(m.join(QStringLiteral("S"), w.at(1)));
        else if (op == u"leave")
            detach(m.leave());
        else if (op == u"wait")
            settle();
        else if (op == u"mute")
            detach(m.toggleMute());
        else if (op == u"deafen")
            detach(m.toggleDeafen());
        else if (op == u"test")
            detach(m.beginMicTest());
        else if (op == u"endtest")
            detach(m.endMicTest(w.at(1) == u"open"));
        else if (op == u"share")
            detach(m.toggleScreenShare());
        else if (op == u"lose")
            server().dropRoom();
        else if (op == u"roster")
            m.applyRoster(roster(w.at(1), w.mid(2)));
        else if (op == u"speak")
            m.applySpeakers(QSet<QString>(w.begin() + 1, w.end()));
        else if (op == u"tick")
            clock.advance(std::chrono::milliseconds(w.at(1).toInt()));
        else if (op == u"failtoken")
            failToken = true;
        else if (op == u"failconnect")
            server().connectFailure = QStringLiteral("refused");
        else if (op == u"slowdisconnect")
            server().disconnectDelay = std::chrono::milliseconds(30);
        else if (op == u"ptt")
            ptt = true;
        else
            qFatal("unknown step %s", qPrintable(command));
        // Runs queued microtasks after each command, so the next one meets their results and not a
        // half-delivered change.
        drainMicrotasks();
    }
};

// The state in a few words: "idle" for the initial record, else the channel (or "-") and the
// flags that are set, the error, and the roster with "*" on who is shown speaking.
QString describe(const VoiceChannelState& s)
{
    // Compared as a whole record, so any field that differs from the initial one leaves "idle":
    // muting outside a channel gives "- muted".
    if (s == VoiceChannelState::initial())
        return QStringLiteral("idle");
    // The channel can be set without being connected: a failed join reads "A error", a lost room
    // "- error".
    QStringList parts{s.channelId.value_or(QStringLiteral("-"))};
    // The order of this table is the order of the words in the expected strings, for example "A
    // connected muted". An error counts as a flag here; its text is checked in errorTexts.
    const std::pair<bool, const char*> flags[] = {{s.connecting, "connecting"}, {s.connected, "connected"},
                                                  {s.selfMuted, "muted"},       {s.selfDeafened, "deafened"},
                                                  {s.micTestActive, "test"},    {s.selfScreensharing, "sharing"},
                                                  {s.error.has_value(), "error"}};
    for (const auto& [on, name] : flags)
        if (on)
            parts << QString::fromLatin1(name);
    // An empty roster adds nothing, so "A connected" does not tell whether a roster has arrived.
    if (!s.participants.isEmpty()) {
        QStringList people;
        for (const VoiceParticipant& p : s.participants)
            people << p.userId() + (p.speaking() ? QStringLiteral("*") : QString());
        parts << QLatin1Char('[') + people.join(u' ') + QLatin1Char(']');
    }
    return parts.join(u' ');
}

} // namespace

// Holds no members: each case builds its own machine, detector or cache, so nothing carries over
// from one row to the next.
class VoiceStateMachineTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the steps, then the state, the microphone and the whole log once everything
    // has settled. The log is compared in full, so an extra or repeated entry fails a row as
    // surely as a missing one.
    void sequences_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("log");

        // The join is announced before the room connects, and the sound follows the connect. That
        // is why the failing rows below must end with a leave.
        QTest::newRow("join connects, then the join sound; the microphone opens only when settings say so")
            << "join A; wait" << "A connected" << "closed" << "join A; sound join";
        QTest::newRow("joining the channel already joined does nothing")
            << "join A; wait; join A; wait" << "A connected" << "closed" << "join A; sound join";
        // The second join comes during the token fetch. If it started over, the log would show a
        // further announcement.
        QTest::newRow("joining while the same join is in flight does nothing")
            << "join A; join A; wait" << "A connected" << "closed" << "join A; sound join";
        QTest::newRow("switch: leave for the old channel before join for the new one")
            << "join A; wait; join B; wait" << "B connected" << "closed" << "join A; sound join; leave A; join B; sound join";
        // A was announced but never connected, so it is taken back with "leave A" and there is one
        // join sound, for B.
        QTest::newRow("a second join while the first connects: the room ends in the second channel")
            << "join A; join B; wait" << "B connected" << "closed" << "join A; leave A; join B; sound join";
        QTest::newRow("rapid switching settles on the last channel")
            << "join A; join B; join C; wait" << "C connected" << "closed"
            << "join A; leave A; join B; leave B; join C; sound join";
        // The join still in flight must not bring the room up after the leave; the last check in
        // sequences would see the room connected while the state is idle.
        QTest::newRow("leave while joining: idle, and nothing is left connected")
            << "join A; leave; wait" << "idle" << "none" << "join A; leave A; sound leave";
        QTest::newRow("leave: the room is left, then leave and its sound")
            << "join A; wait; leave; wait" << "idle" << "none" << "join A; sound join; leave A; sound leave";
        // Here the leave completes, sound included, before the next step. The two rows that follow
        // slow the disconnect to 30 ms so that the next operation overtakes it.
        QTest::newRow("leave, then join at once (fast disconnect): the leave is done before the join")
            << "join A; wait; leave; join B; wait" << "B connected" << "closed"
            << "join A; sound join; leave A; sound leave; join B; sound join";
        // The leave sound is missing because the leave was overtaken, but "leave A" is still
        // announced, or the server would keep the user in A.
        QTest::newRow("a leave overtaken by a join (slow disconnect): the join wins, leave A comes before join B")
            << "join A; wait; slowdisconnect; leave; join B; wait" << "B connected" << "closed"
            << "join A; sound join; leave A; join B; sound join";
        // B is given up before it was announced, so it appears nowhere in the log, and the second
        // leave does not repeat "leave A".
        QTest::newRow("leave, join, leave (slow disconnect): idle, and leave A is heard once")
            << "join A; wait; slowdisconnect; leave; join B; leave; wait" << "idle" << "none"
            << "join A; sound join; leave A; sound leave";
        QTest::newRow("a switch overtaken by a leave while the old room goes down (slow disconnect)")
            << "join A; wait; slowdisconnect; join B; leave; wait" << "idle" << "none"
            << "join A; sound join; leave A; sound leave";
        // A is still fetching, so there is no connected room to leave, yet it was announced and
        // must be taken back before B.
        QTest::newRow("join, leave and join again while the first still fetches (slow disconnect)")
            << "slowdisconnect; join A; leave; join B; wait" << "B connected" << "closed"
            << "join A; leave A; join B; sound join";
        // Without a channel there is nobody to tell, so the sound comes without an announcement.
        QTest::newRow("leave when nothing was joined still sounds") << "leave; wait" << "idle" << "none" << "sound leave";
        QTest::newRow("a failed token: the error stays with the channel, and the server hears leave")
            << "failtoken; join A; wait" << "A error" << "none" << "join A; leave A";
        QTest::newRow("a refused connect fails the same way")
            << "failconnect; join A; wait" << "A error" << "none" << "join A; leave A";
        // The token flag stays set, so the second join fails too. That it is announced again shows
        // that a channel kept beside an error does not count as joined.
        QTest::newRow("after a failure a join starts afresh")
            << "failtoken; join A; wait; join A; wait" << "A error" << "none" << "join A; leave A; join A; leave A";
        // Unlike a failed join, a lost room clears the channel, and no leave sound is played.
        QTest::newRow("the room lost: not connected, no channel, the user sees why, the server hears leave")
            << "join A; wait; lose; wait" << "- error" << "none" << "join A; sound join; leave A";
        QTest::newRow("after the room was lost, rosters are ignored")
            << "join A; wait; lose; wait; roster A u1" << "- error" << "none" << "join A; sound join; leave A";
        QTest::newRow("mute closes the microphone and announces the flags")
            << "join A; wait; mute; wait" << "A connected muted" << "closed"
            << "join A; sound join; sound mute; update A m; trigger selfMute";
        // After a join the microphone is closed although the user is not muted; unmuting is what
        // opens it here.
        QTest::newRow("unmute opens it again")
            << "join A; wait; mute; wait; mute; wait" << "A connected" << "open"
            << "join A; sound join; sound mute; update A m; trigger selfMute; sound unmute; update A; trigger selfUnmute";
        QTest::newRow("in push-to-talk mode unmuting leaves the microphone to the key")
            << "ptt; join A; wait; mute; wait; mute; wait" << "A connected" << "closed"
            << "join A; sound join; sound mute; update A m; trigger selfMute; sound unmute; update A; trigger selfUnmute";
        // The flag is part of the new join, so no separate update follows, and the mute sound and
        // trigger are not repeated.
        QTest::newRow("a switch carries the mute, and the join says so")
            << "join A; wait; mute; wait; join B; wait" << "B connected muted" << "closed"
            << "join A; sound join; sound mute; update A m; trigger selfMute; leave A; join B m; sound join";
        // Deafening also announces muted, "update A m d", but undeafening returns to the flag from
        // before. It has sounds but no trigger, unlike mute.
        QTest::newRow("deafen and undeafen from unmuted ends unmuted")
            << "join A; wait; deafen; wait; deafen; wait" << "A connected" << "open"
            << "join A; sound join; sound deafen; update A m d; sound undeafen; update A";
        // The same two toggles from muted: the earlier mute is remembered, so the last update
        // still says "m" and the microphone stays closed.
        QTest::newRow("deafen and undeafen from muted ends muted")
            << "join A; wait; mute; wait; deafen; wait; deafen; wait" << "A connected muted" << "closed"
            << "join A; sound join; sound mute; update A m; trigger selfMute; sound deafen; update A m d; sound undeafen; update A m";
        QTest::newRow("mute while not in a channel: no announcement")
            << "mute; wait" << "- muted" << "none" << "sound mute; trigger selfMute";
        // Muting and unmuting first gets the microphone open, since a join leaves it closed.
        // "endtest open" then asks for it to be open again, and the test itself logs nothing.
        QTest::newRow("the microphone test holds the microphone and gives it back")
            << "join A; wait; mute; wait; mute; wait; test; wait; endtest open; wait" << "A connected" << "open"
            << "join A; sound join; sound mute; update A m; trigger selfMute; sound unmute; update A; trigger selfUnmute";
        QTest::newRow("the microphone test only while connected") << "test; wait" << "idle" << "none" << "";
        QTest::newRow("screen share on while connected") << "join A; wait; share; wait" << "A connected sharing" << "closed"
                                                         << "join A; sound join; trigger screenshareStart";
        QTest::newRow("screen share while not connected does nothing") << "share; wait" << "idle" << "none" << "";
        // The ids are deliberately not in sorted order, so sorting the roster would fail here.
        QTest::newRow("a roster of the channel: the server's order")
            << "join A; wait; roster A u2 u1" << "A connected [u2 u1]" << "closed" << "join A; sound join";
        QTest::newRow("a roster of another channel changes nothing")
            << "join A; wait; roster A u1; roster B u2" << "A connected [u1]" << "closed" << "join A; sound join";
        QTest::newRow("a newcomer shows the server's speaking until the room says otherwise")
            << "join A; wait; roster A u1 u2!" << "A connected [u1 u2*]" << "closed" << "join A; sound join";
        // The second roster does not report u1 as speaking, yet the star stays: for someone
        // already listed the room's own report counts.
        QTest::newRow("the local view of speaking wins for those already present")
            << "join A; wait; roster A u1; speak u1; roster A u1" << "A connected [u1*]" << "closed" << "join A; sound join";
        // "speak" without ids reports that nobody speaks, which starts the hold. At 699 ms u1 is
        // still shown; the next row moves one millisecond further.
        QTest::newRow("speaking is held for 700 ms after the last report")
            << "join A; wait; roster A u1; speak u1; speak; tick 699" << "A connected [u1*]" << "closed" << "join A; sound join";
        QTest::newRow("and ends then")
            << "join A; wait; roster A u1; speak u1; speak; tick 700" << "A connected [u1]" << "closed" << "join A; sound join";
        // The clock moves 1000 ms in all after the silent report, past the 700 ms hold, so the
        // star can only remain if the new report cancelled it.
        QTest::newRow("a report within the hold cancels it without a gap")
            << "join A; wait; roster A u1; speak u1; speak; tick 500; speak u1; tick 500" << "A connected [u1*]" << "closed"
            << "join A; sound join";
    }

    void sequences()
    {
        QFETCH(QString, steps);
        QFETCH(QString, state);
        QFETCH(QString, mic);
        QFETCH(QString, log);
        Machine machine;
        for (const QString& step : steps.split(u';'))
            machine.step(step.trimmed());
        // Some rows end without a wait; settling once more makes sure no operation is in flight
        // when the results are read and the machine is destroyed.
        machine.settle();
        QCOMPARE(describe(machine.m.state()), state);
        QCOMPARE(machine.mic(), mic);
        QCOMPARE(machine.log.join(QStringLiteral("; ")), log);
        // The room is where the state says, and nowhere else.
        QCOMPARE(machine.room.isConnected(), machine.m.state().connected);
    }

    void errorTexts()
    {
        Machine machine;
        machine.failToken = true;
        // A failed join passes the same check as a successful one elsewhere, so the failure has to
        // be read from the state.
        QVERIFY(!finish(machine.m.join(QStringLiteral("S"), QStringLiteral("A"))));
        QCOMPARE(machine.m.state().error, VoiceStateMachine::connectFailedText());
        // The server stays in the state along with the error, so the user can still be shown where
        // the join failed.
        QCOMPARE(machine.m.state().serverId, std::optional<QString>(QStringLiteral("S")));
        machine.m.dismissError();
        QCOMPARE(machine.m.state().error, std::nullopt);

        // Without a fetcher the join fails with the fallback text.
        Machine bare;
        // The Machine constructor has already set a fetcher, so the default one is taken from a
        // newly built machine to get back to the unset case.
        bare.m.fetchVoiceToken = VoiceStateMachine(bare.room).fetchVoiceToken;
        QVERIFY(!finish(bare.m.join(QStringLiteral("S"), QStringLiteral("A"))));
        QCOMPARE(bare.m.state().error, VoiceStateMachine::connectFailedText());
    }

    void everyStatePublished()
    {
        Machine machine;
        QList<VoiceChannelState> published;
        // Set after construction, so the list starts with the first change the join makes.
        machine.m.onStateChange = [&](const VoiceChannelState& s) { published << s; };
        QVERIFY(!finish(machine.m.join(QStringLiteral("S"), QStringLiteral("A"))));
        // Also guards the indexing below, since a failed comparison leaves the test. Connecting
        // and connected swap in a single change: no record has both set, and none in between has
        // neither.
        QCOMPARE(published.size(), 2);
        QVERIFY(published[0].connecting && !published[0].connected);
        QVERIFY(published[1].connected && !published[1].connecting);
        QCOMPARE(published.last(), machine.m.state());
    }

    void unreadableRosterKeepsThePrevious()
    {
        Machine machine;
        QVERIFY(!finish(machine.m.join(QStringLiteral("S"), QStringLiteral("A"))));
        machine.m.applyRoster(Machine::roster(QStringLiteral("A"), {QStringLiteral("u1")}));
        // The first participant is readable and the second is not, so a roster applied piece by
        // piece would already have put u2 in.
        const QJsonObject bad{{"channel_id", "A"}, {"participants", QJsonArray{QJsonObject{{"user_id", "u2"}},
                                                                               QJsonObject{{"user_id", 5}}}}};
        QVERIFY_THROWS_EXCEPTION(std::exception, machine.m.applyRoster(bad));
        // Neither u2 nor an empty list: a roster is taken whole or not at all.
        QCOMPARE(describe(machine.m.state()), QStringLiteral("A connected [u1]"));
    }

    void participantRecords_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("read"); // "fails" or the flags that are set
        QTest::newRow("only user_id: every flag false") << R"({"user_id":"u"})" << "";
        QTest::newRow("nulls read as false") << R"({"user_id":"u","muted":null,"micLive":null})" << "";
        // The expected names follow the order of the flag table in participantRecords, not the
        // order of the JSON keys.
        QTest::newRow("micLive in camel case")
            << R"({"user_id":"u","micLive":true,"server_muted":true,"server_deafened":true})" << "micLive serverMuted serverDeafened";
        QTest::newRow("no user_id") << R"({"muted":true})" << "fails";
        QTest::newRow("a user_id that is not text") << R"({"user_id":7})" << "fails";
        QTest::newRow("a flag of another type") << R"({"user_id":"u","deafened":"yes"})" << "fails";
    }

    void participantRecords()
    {
        QFETCH(QString, json);
        QFETCH(QString, read);
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        try {
            // Throws for a record that cannot be read. In a row expecting "fails", a successful
            // read is caught as well, because the joined flags never equal that word.
            const VoiceParticipant p = VoiceParticipant::fromJson(object);
            QStringList set;
            const std::pair<bool, const char*> flags[] = {
                {p.muted(), "muted"},     {p.deafened(), "deafened"},       {p.speaking(), "speaking"},
                {p.video(), "video"},     {p.screenshare(), "screenshare"}, {p.micLive(), "micLive"},
                {p.serverMuted(), "serverMuted"}, {p.serverDeafened(), "serverDeafened"}};
            for (const auto& [on, name] : flags)
                if (on)
                    set << QString::fromLatin1(name);
            QCOMPARE(set.join(u' '), read);
        } catch (const std::exception&) {
            QCOMPARE(QStringLiteral("fails"), read);
        }
    }

    void stateCopies()
    {
        // The copies below start from a state with both a channel and an error, to show that the
        // two are treated differently.
        const VoiceChannelState withError = VoiceChannelState::initial().copyWith({.channelId = QStringLiteral("A"), .error = QStringLiteral("x")});
        // An error is not carried over: a copy that does not name one drops it, so a change that
        // should keep the error must pass it again.
        QCOMPARE(withError.copyWith({.connectionQuality = QStringLiteral("good")}).error, std::nullopt);
        QCOMPARE(withError.copyWith({}).channelId, std::optional<QString>(QStringLiteral("A")));
        // When a value and its clear flag are both given, the clear flag wins.
        QCOMPARE(withError.copyWith({.mutedBeforeDeafen = true, .clearMutedBeforeDeafen = true}).mutedBeforeDeafen, std::nullopt);
        const VoiceChannelState invites = withError.copyWith({.incomingWhisperFrom = QStringLiteral("u"),
                                                              .incomingWhisperName = QStringLiteral("U")});
        QCOMPARE(invites.copyWith({.clearIncomingWhisper = true}).incomingWhisperFrom, std::nullopt);
    }

    void joinLeaveSounds_data()
    {
        QTest::addColumn<QStringList>("rosters"); // "channel:id,id" per state; "-" not connected
        QTest::addColumn<QString>("sounds");
        QTest::newRow("the first roster of a channel never sounds") << QStringList{"A:me,u1"} << "";
        QTest::newRow("two arriving in one update: one join") << QStringList{"A:me", "A:me,u1,u2"} << "join";
        // Within one update the join comes before the leave.
        QTest::newRow("one arrives, one leaves") << QStringList{"A:me,u1", "A:me,u2"} << "join leave";
        QTest::newRow("the own arrival is not counted") << QStringList{"A:u1", "A:u1,me"} << "";
        QTest::newRow("another channel resets without a sound") << QStringList{"A:me", "B:me,u1"} << "";
        // After "-" the roster of A counts as a first one again, so u1 is not taken for a newcomer
        // although "me" was there before.
        QTest::newRow("not connected forgets the channel") << QStringList{"A:me", "-", "A:me,u1"} << "";
    }

    void joinLeaveSounds()
    {
        QFETCH(QStringList, rosters);
        QFETCH(QString, sounds);
        // One detector serves the whole row, because each roster is judged against the one before
        // it.
        VoiceJoinLeaveDetector detector;
        QStringList heard;
        for (const QString& r : rosters) {
            if (r == u"-") {
                detector.onRoster(std::nullopt, false, QStringLiteral("me"), {});
                continue;
            }
            // "A:me,u1" splits at the colon into channel A and the ids "me" and "u1".
            const QStringList ids = r.section(u':', 1).split(u',');
            for (VoiceSound s : detector.onRoster(r.section(u':', 0, 0), true, QStringLiteral("me"), QSet<QString>(ids.begin(), ids.end())))
                heard << enumNameString(s);
        }
        QCOMPARE(heard.join(u' '), sounds);
    }

    // Folds events one after another into a map from channel to participants; each call takes the
    // previous map and returns the next.
    void presenceFolding()
    {
        const auto event = [](const QString& channel, const QStringList& users) {
            VoiceStateUpdateEvent e;
            e.channelId = channel;
            for (const QString& u : users)
                e.participants.append(QJsonObject{{"user_id", u}});
            return e;
        };
        VoicePresence p = applyVoicePresence({}, event(QStringLiteral("A"), {QStringLiteral("u1"), QStringLiteral("u2")}));
        p = applyVoicePresence(p, event(QStringLiteral("B"), {QStringLiteral("u3")}));
        // An event replaces the channel's whole list: A goes from u1 and u2 to u2 alone, while B
        // is not touched.
        p = applyVoicePresence(p, event(QStringLiteral("A"), {QStringLiteral("u2")}));
        QCOMPARE(p.value(QStringLiteral("A")).size(), 1);
        QCOMPARE(p.value(QStringLiteral("A")).first().userId(), QStringLiteral("u2"));
        // An empty list removes the key itself, so a channel without people does not linger as an
        // empty entry.
        p = applyVoicePresence(p, event(QStringLiteral("B"), {}));
        QVERIFY(!p.contains(QStringLiteral("B")));
        // An unknown channel is just another key; an unreadable participant is left out.
        VoiceStateUpdateEvent odd = event(QStringLiteral("nowhere"), {QStringLiteral("u4")});
        // In contrast to the machine's applyRoster, one bad participant does not reject the event:
        // u4 stays and the size is 1.
        odd.participants.append(QJsonObject{{"user_id", 9}});
        p = applyVoicePresence(p, odd);
        QCOMPARE(p.value(QStringLiteral("nowhere")).size(), 1);
    }

    void tokenCacheAges()
    {
        VoiceTokenCache cache;
        const QString key = VoiceTokenCache::keyOf(QStringLiteral("me"), QStringLiteral("S"), QStringLiteral("A"));
        // The time is passed in by the caller, so the ages below are exact and need no waiting.
        cache.store(key, 1'000'000, VoiceToken{QStringLiteral("u"), QStringLiteral("t")});
        // The limit is inclusive: an entry exactly as old as the maximum is still returned.
        QVERIFY(cache.lookup(key, 1'000'000 + VoiceTokenCache::kMaxAgeUs).has_value());
        // Same server and channel but another user: the key differs, so one account never gets the
        // token of another.
        QVERIFY(!cache.lookup(VoiceTokenCache::keyOf(QStringLiteral("other"), QStringLiteral("S"), QStringLiteral("A")), 1'000'000));
        // One unit past the limit. This lookup comes last because it removes the entry the checks
        // above rely on.
        QVERIFY(!cache.lookup(key, 1'000'001 + VoiceTokenCache::kMaxAgeUs).has_value());
        QCOMPARE(cache.size(), 0); // the stale entry was removed
    }
};

// Provides the application object and the event loop that the real timers in pause and settle run
// on.
QTEST_MAIN(VoiceStateMachineTest)
#include "VoiceStateMachineTest.moc"
