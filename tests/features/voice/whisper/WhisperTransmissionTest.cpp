// Whispering on the fake engine and a fake clock: key and event sequences as tables, each giving
// the voice microphone, the session flags, the whisper rooms held with their microphones, who is
// shown whispering, and the session requests and sounds.
#include "media/FakeMediaEngine.h"

#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "features/voice/VoiceNotifier.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

using namespace ch;
using namespace ch::test;

namespace {

// Completes on the event loop after real milliseconds, not on the fake clock, so whoever depends
// on it has to let events run, as settle() does. The timer is a local of the coroutine and
// therefore survives the suspension.
QCoro::Task<void> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Starts a task nobody waits for and swallows its exception, so a failed fetch shows in the state
// the tests read and is not thrown through the step that started it.
void detach(QCoro::Task<void> task)
{
    // The lambda captures nothing and takes the task as a parameter, which the coroutine frame
    // keeps. A capture would die with the temporary lambda while the coroutine is still suspended.
    [](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

// Answers "none" for a null room, for a room without a local participant and for one without a
// microphone track, so callers may pass on the result of a lookup unchecked.
QString micOf(FakeRoom* room)
{
    auto local = room ? room->local() : nullptr;
    auto track = local ? local->trackOf(media::TrackSource::Microphone) : nullptr;
    return track ? (track->muted ? QStringLiteral("closed") : QStringLiteral("open")) : QStringLiteral("none");
}

// A voice session in channel "c1" of server "S" with whisper sessions served by a stand-in for the
// server: each fetch takes `fetchMs` and may fail. Receiver rooms put the invite's owner in the
// room with a microphone that is live when the token says "live".
struct Session {
    // Declared before voice, which is given its address: members are destroyed in reverse order,
    // so the clock outlives the notifier.
    FakeClock clock;
    std::shared_ptr<FakeMediaEngine> engine = std::make_shared<FakeMediaEngine>();
    std::unique_ptr<VoiceNotifier> voice;
    QStringList log;
    int fetchMs = 5;
    bool failFetch = false;
    bool ptt = false;
    int sessions = 0;
    // A QPointer turns null once its room is deleted, so ownermic and ownergone then do nothing
    // instead of touching a dead room.
    QHash<QString, QPointer<FakeRoom>> receivers; // session id -> its room
    FakeRoom* voiceRoom = nullptr;

    // The room hook is set before the notifier is built, because building it already creates the
    // voice room. The callbacks follow before join(), which is the first call here that can need
    // them.
    Session()
    {
        engine->onRoomCreated = [](FakeRoom& room) {
            room.onJoin = [](FakeRoom& r) {
                // The token is the script for the fake room: "rx:rook:muted" has three parts and
                // publishes rook with a muted microphone. The voice token has a single part and
                // sending tokens start with "tx", so this hook adds nobody to those rooms.
                const QStringList t = r.lastToken.split(u':');
                if (t.size() == 3 && t[0] == u"rx")
                    r.publishRemote(t[1], media::TrackSource::Microphone, t[2] != u"live");
            };
        };
        voice = std::make_unique<VoiceNotifier>(engine, &clock);
        // Has to be read here, while the last room is still the one made with the notifier;
        // whisper rooms created later move lastRoom on.
        voiceRoom = engine->lastRoom;
        VoiceStateMachine& m = voice->machine();
        m.fetchVoiceToken = [](QString, QString channelId) -> QCoro::Task<VoiceToken> {
            co_return VoiceToken{QStringLiteral("ws://media/") + channelId, QStringLiteral("token")};
        };
        m.onVoiceSound = [this](VoiceSound s) { log << QStringLiteral("sound ") + enumNameString(s); };
        // Reads the flag on each call, so the ptt step takes effect in the middle of a sequence.
        m.micMayOpen = [this] { return !ptt; };
        voice->whisper().fetchWhisperSession = [this](QString, QString group, bool warm) -> QCoro::Task<WhisperSessionState> {
            log << QStringLiteral("fetch %1 %2").arg(group, warm ? QStringLiteral("warm") : QStringLiteral("cold"));
            // The settings are copied before the wait, so a step that changes them affects later
            // fetches only. After the wait the coroutine uses nothing but its own locals and
            // parameters.
            const bool fail = failFetch;
            const int ms = fetchMs;
            // Counted for failing fetches too. Two overlapping presses of g1 get the tokens
            // "tx:g1:1" and "tx:g1:2", so their sessions stay distinct.
            const int n = ++sessions;
            co_await pause(ms);
            if (fail)
                throw std::runtime_error("no session");
            co_return WhisperSessionState::fromJson(QJsonObject{{"session_id", QString::number(n)},
                                                                {"room_name", QStringLiteral("whisper-") + group},
                                                                {"token", QStringLiteral("tx:%1:%2").arg(group).arg(n)},
                                                                {"url", QStringLiteral("ws://media/whisper")}});
        };
        detach(voice->join(QStringLiteral("S"), QStringLiteral("c1")));
        settle();
        // Opened as the settings of a voice-activity user would.
        detach(voice->room().setMicrophoneEnabled(true));
        settle();
        // Drops whatever joining and opening the microphone logged, so the expected logs begin
        // with the first step.
        log.clear();
    }

    // Runs the event loop for real time. The default 40 ms cover a fetch of 5 ms but not a slow
    // one of 60 ms, which is why the slowfetch rows wait at least twice. Microtasks queued by the
    // last events are drained before the caller reads the state.
    void settle(int ms = 40)
    {
        QTest::qWait(ms);
        drainMicrotasks();
    }

    // Matches the client of the warm room by address with the rooms of the engine, which yields
    // the fake type micOf() takes. Null when the group has no warm room.
    FakeRoom* whisperRoomOf(const QString& group)
    {
        WhisperRoom* room = voice->whisper().warmRoom(group);
        if (!room)
            return nullptr;
        for (const auto& r : engine->rooms)
            if (r && &room->client() == r.data())
                return r.data();
        return nullptr;
    }

    // Runs one command without letting time pass. In "down g1;up" the key is thus released while
    // the fetch is still pending, in "down g1;wait;up" after it has finished. Words are read by
    // position without a check, so a row must give each command all its arguments; an unknown
    // command aborts the run.
    void step(const QString& command)
    {
        const QStringList w = command.split(u' ', Qt::SkipEmptyParts);
        const QString& op = w.first();
        if (op == u"down")
            detach(voice->startWhisperPtt(w.at(1), QStringLiteral("S")));
        else if (op == u"up")
            detach(voice->stopWhisperPtt(QStringLiteral("S")));
        else if (op == u"wait")
            settle();
        else if (op == u"mute")
            detach(voice->toggleMute());
        else if (op == u"ptt") {
            // The flag goes first, so micMayOpen already refuses when the microphone is switched
            // off. The flag by itself closes nothing.
            ptt = true;
            detach(voice->room().setMicrophoneEnabled(false));
        } else if (op == u"slowfetch")
            fetchMs = 60;
        else if (op == u"failfetch")
            failFetch = true;
        else if (op == u"refresh")
            detach(voice->refreshWarmWhisper(w.at(1), QStringLiteral("S")));
        else if (op == u"ensure")
            detach(voice->ensureWarmWhisper(w.at(1), QStringLiteral("S")));
        else if (op == u"lose")
            voiceRoom->dropRoom();
        else if (op == u"leave")
            detach(voice->leave());
        else if (op == u"invite") {
            // invite <session> <owner> <warm|cold> <live|muted>
            WhisperInviteEvent e;
            e.sessionId = w.at(1);
            e.ownerId = w.at(2);
            // Upper case keeps the name apart from the id: the receiving table expects "rook", so
            // a state that held the name would fail.
            e.ownerName = w.at(2).toUpper();
            e.warm = w.at(3) == u"warm";
            e.url = QStringLiteral("ws://media/whisper");
            e.token = QStringLiteral("rx:%1:%2").arg(w.at(2), w.at(4));
            detach(voice->onWhisperInvite(e));
            // Relies on onWhisperInvite() creating the room before it first suspends; otherwise
            // lastRoom would still be an earlier room.
            receivers.insert(e.sessionId, engine->lastRoom);
        } else if (op == u"ownermic") {
            // ownermic <session> <owner> <on|off>
            if (FakeRoom* r = receivers.value(w.at(1)))
                r->setRemoteMuted(w.at(2), media::TrackSource::Microphone, w.at(3) != u"on");
        } else if (op == u"ownergone") {
            if (FakeRoom* r = receivers.value(w.at(1)))
                r->removeParticipant(w.at(2));
        } else if (op == u"end")
            voice->onWhisperEnd(WhisperEndEvent{{}, w.at(1)});
        else if (op == u"tick")
            clock.advance(std::chrono::milliseconds(w.at(1).toInt()));
        else
            qFatal("unknown step %s", qPrintable(command));
        // Lets the queued reactions to this step finish before the next one, still without running
        // timers.
        drainMicrotasks();
    }

    // "muted whisper" flags of the session, or "-".
    QString flags() const
    {
        const VoiceChannelState& s = voice->state();
        QStringList f;
        if (s.selfMuted)
            f << QStringLiteral("muted");
        if (s.whisperActive)
            f << QStringLiteral("whisper");
        return f.isEmpty() ? QStringLiteral("-") : f.join(u' ');
    }

    // The warm rooms as "group=mic", sorted, then the receiver sessions held.
    QString rooms()
    {
        QStringList warm;
        // "g1=open" means the room is being spoken into, "g1=closed" that it is only held ready.
        for (const QString& g : voice->whisper().warmGroupIds())
            warm << g + u'=' + micOf(whisperRoomOf(g));
        // The rows compare plain text, so the result must not depend on the order in which the ids
        // are handed out.
        warm.sort();
        QStringList rx = voice->whisper().receiverSessionIds();
        rx.sort();
        return QStringLiteral("warm[%1] rx[%2]").arg(warm.join(u' '), rx.join(u' '));
    }

    QString shown() const
    {
        const VoiceChannelState& s = voice->state();
        return s.incomingWhisperFrom ? *s.incomingWhisperFrom : QStringLiteral("-");
    }
};

} // namespace

// Each table row builds its own Session, so no room, flag or log entry carries over to the next
// row.
class WhisperTransmissionTest : public QObject {
    Q_OBJECT

private slots:
    void sending_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QString>("log");

        // The key is still down at the end. No mute step ran, so the muted flag comes from the
        // whisper itself.
        QTest::newRow("cold press speaks in a new room; release keeps it warm, muted")
            << "down g1;wait" << "closed" << "muted whisper" << "warm[g1=open] rx[]" << "fetch g1 cold;sound whisperStart";
        QTest::newRow("cold press then release: the voice microphone comes back")
            << "down g1;wait;up;wait" << "open" << "-" << "warm[g1=closed] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd";
        // The single fetch in the log is the point: the second press reuses the room kept from the
        // first.
        QTest::newRow("warm press speaks without a request")
            << "down g1;wait;up;wait;down g1;wait" << "closed" << "muted whisper" << "warm[g1=open] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd;sound whisperStart";
        // The fetch takes 60 ms and outlasts the release. The room is still kept, but neither
        // sound is logged because no transmission began.
        QTest::newRow("released before the cold session was ready: nothing sent, room kept warm")
            << "slowfetch;down g1;up;wait;wait" << "open" << "-" << "warm[g1=closed] rx[]" << "fetch g1 cold";
        // No wait lies between the last press and its release, yet both sounds are logged: a warm
        // room needs no timer to start.
        QTest::newRow("a tap on a warm room ends as it began")
            << "down g1;wait;up;wait;down g1;up;wait" << "open" << "-" << "warm[g1=closed] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd;sound whisperStart;sound whisperEnd";
        // Release restores the state from before the press instead of simply opening the
        // microphone.
        QTest::newRow("started while muted ends muted")
            << "mute;wait;down g1;wait;up;wait" << "closed" << "muted" << "warm[g1=closed] rx[]"
            << "sound mute;fetch g1 cold;sound whisperStart;sound whisperEnd";
        // The flags are empty although the microphone is closed: here micMayOpen keeps it shut,
        // not a mute.
        QTest::newRow("in push-to-talk the voice microphone stays closed after a whisper")
            << "ptt;wait;down g1;wait;up;wait" << "closed" << "-" << "warm[g1=closed] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd";
        // The start sound belongs to a session that was obtained, so neither the press nor the
        // later release makes a sound.
        QTest::newRow("a failed session request restores the microphone and holds no room")
            << "failfetch;down g1;wait;up;wait" << "open" << "-" << "warm[] rx[]" << "fetch g1 cold";
        QTest::newRow("a failed request while the key stays down restores the microphone at once")
            << "failfetch;down g1;wait" << "open" << "-" << "warm[] rx[]" << "fetch g1 cold";
        // The log has no fetch for g2, and the release, which names no group, ends the whisper to
        // g1.
        QTest::newRow("a second whisper key while one is held is ignored")
            << "down g1;wait;down g2;wait;up;wait" << "open" << "-" << "warm[g1=closed] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd";
        // Both presses fetch, since the first session is not there yet at the second press. Only
        // one start sound and one room may result.
        QTest::newRow("press, release, press again before the first session came: one transmission")
            << "slowfetch;down g1;up;down g1;wait;wait;wait" << "closed" << "muted whisper" << "warm[g1=open] rx[]"
            << "fetch g1 cold;fetch g1 cold;sound whisperStart";
        // The order in the log matters: the warm fetch comes after the end sound, so the room in
        // use is not replaced under the speaker.
        QTest::newRow("a group changed while transmitting is rebuilt after release")
            << "down g1;wait;refresh g1;wait;up;wait" << "open" << "-" << "warm[g1=closed] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd;fetch g1 warm";
        QTest::newRow("refresh of a group without a warm room does nothing")
            << "refresh g1;wait" << "open" << "-" << "warm[] rx[]" << "";
        // The only fetch is the warm one, made before the key goes down.
        QTest::newRow("warm-up prepares a muted room; the press then speaks at once")
            << "ensure g1;wait;down g1;wait" << "closed" << "muted whisper" << "warm[g1=open] rx[]"
            << "fetch g1 warm;sound whisperStart";
        // The second request arrives while the first is still waiting for its 60 ms and adds no
        // fetch of its own.
        QTest::newRow("two warm-ups of one group run once") << "slowfetch;ensure g1;ensure g1;wait;wait;wait"
                                                           << "open" << "-" << "warm[g1=closed] rx[]" << "fetch g1 warm";
        // The whisper ends without an end sound, and the key release that follows adds none
        // either.
        QTest::newRow("the voice room lost while the key is held: the whisper ends, no room stays")
            << "down g1;wait;lose;wait;up;wait" << "none" << "-" << "warm[] rx[]" << "fetch g1 cold;sound whisperStart";
        QTest::newRow("leaving voice leaves the warm rooms")
            << "down g1;wait;up;wait;leave;wait" << "none" << "-" << "warm[] rx[]"
            << "fetch g1 cold;sound whisperStart;sound whisperEnd;sound leave";
    }
    void sending()
    {
        QFETCH(QString, steps);
        Session s;
        for (const QString& step : steps.split(u';'))
            s.step(step);
        // Lets the work of the last step finish, for rows that do not end in a wait.
        s.settle();
        QTEST(micOf(s.voiceRoom), "mic");
        QTEST(s.flags(), "flags");
        QTEST(s.rooms(), "rooms");
        QTEST(s.log.join(u';'), "log");
    }

    void receiving_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("rooms");

        QTest::newRow("a cold invite is shown at once") << "invite s1 rook cold live;wait" << "rook" << "warm[] rx[s1]";
        // Unlike a cold invite, which is shown even from a muted sender, a warm one only holds the
        // room until the microphone opens.
        QTest::newRow("a warm invite waits for the sender's microphone")
            << "invite s1 rook warm muted;wait" << "-" << "warm[] rx[s1]";
        QTest::newRow("a warm invite is shown when the microphone comes on and hidden when it goes off")
            << "invite s1 rook warm muted;wait;ownermic s1 rook on;wait" << "rook" << "warm[] rx[s1]";
        QTest::newRow("hidden again when the sender mutes")
            << "invite s1 rook warm muted;wait;ownermic s1 rook on;ownermic s1 rook off;wait" << "-" << "warm[] rx[s1]";
        QTest::newRow("a sender already speaking at the warm invite is shown")
            << "invite s1 rook warm live;wait" << "rook" << "warm[] rx[s1]";
        // 120 s pass in total, twice the limit of the next rows, but an open microphone keeps the
        // sender shown.
        QTest::newRow("a live sender stays shown past 60 s")
            << "invite s1 rook cold live;wait;tick 60000;tick 60000;wait" << "rook" << "warm[] rx[s1]";
        // 59,000 ms is still inside the limit. The next row takes 60,000 ms, where the sender is
        // hidden while the room stays held.
        QTest::newRow("a sender silent without a mute event is hidden after 60 s")
            << "invite s1 rook cold muted;wait;tick 59000;wait" << "rook" << "warm[] rx[s1]";
        QTest::newRow("… and at 60 s it is gone") << "invite s1 rook cold muted;wait;tick 60000;wait" << "-" << "warm[] rx[s1]";
        QTest::newRow("the end event leaves the room") << "invite s1 rook cold live;wait;end s1;wait" << "-" << "warm[] rx[]";
        QTest::newRow("the sender leaving the room ends the session")
            << "invite s1 rook cold live;wait;ownergone s1 rook;wait" << "-" << "warm[] rx[]";
        QTest::newRow("a second invite of the same session replaces the room")
            << "invite s1 rook cold live;wait;invite s1 rook cold live;wait" << "rook" << "warm[] rx[s1]";
        // The newer invite had taken over the display, so ending s1 must not clear "crow".
        QTest::newRow("hiding another session keeps the shown one")
            << "invite s1 rook cold live;wait;invite s2 crow cold live;wait;end s1;wait" << "crow" << "warm[] rx[s2]";
        QTest::newRow("leaving voice leaves the receiver rooms")
            << "invite s1 rook cold live;wait;leave;wait" << "-" << "warm[] rx[]";
    }
    void receiving()
    {
        QFETCH(QString, steps);
        Session s;
        for (const QString& step : steps.split(u';'))
            s.step(step);
        s.settle();
        QTEST(s.shown(), "shown");
        QTEST(s.rooms(), "rooms");
    }

    void inviteWhileNotInVoiceIsIgnored()
    {
        Session s;
        s.step(QStringLiteral("leave"));
        s.settle();
        // Counted after leaving, so the comparison sees only rooms the invite would add.
        const int roomsBefore = int(s.engine->rooms.size());
        s.step(QStringLiteral("invite s1 rook cold live"));
        s.settle();
        QCOMPARE(s.engine->rooms.size(), roomsBefore);
        QCOMPARE(s.shown(), QStringLiteral("-"));
    }

    void deafenDoesNotSilenceWhisperRooms()
    {
        Session s;
        s.step(QStringLiteral("invite s1 rook cold live"));
        s.settle();
        detach(s.voice->toggleDeafen());
        s.settle();
        FakeRoom* rx = s.receivers.value(QStringLiteral("s1"));
        QVERIFY(rx);
        // The microphone published by the join hook is the only publication of rook, so the first
        // one is the right one.
        auto pub = rx->participant(QStringLiteral("rook"))->pubs.first();
        auto track = std::dynamic_pointer_cast<FakeRemoteTrack>(pub->track());
        QVERIFY(track && track->playing);
    }

    // Disposes the whisper part alone, with one sending and one receiving room open, and counts
    // the disconnects that finished.
    void disposalLeavesEveryRoom()
    {
        Session s;
        s.step(QStringLiteral("down g1"));
        s.settle();
        s.step(QStringLiteral("invite s1 rook cold live"));
        s.settle();
        const int before = s.engine->disconnectsCompleted;
        s.voice->whisper().dispose();
        s.settle();
        // The two are the room of g1 and that of s1; the voice room is not among them.
        QCOMPARE(s.engine->disconnectsCompleted - before, 2);
    }
};

// Supplies an application object without a GUI, which the timers and qWait() need for their event
// loop.
QTEST_GUILESS_MAIN(WhisperTransmissionTest)
#include "WhisperTransmissionTest.moc"
