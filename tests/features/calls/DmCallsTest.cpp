// Direct-message calls end to end against the local service, with two (or three) accounts, each
// a client as the app builds it on the fake media engine: call, ring, answer, both connected,
// hang up; decline; the caller cancelling and a late answer; busy; both calling each other at
// once; group calls and the ongoing calls; the room lost; a second call while one runs; and
// server voice and a call ending each other.
#include "core/notifications/FakeClipPlayer.h"
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"
#include "support/RequestJournal.h"

#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "devservice/world/DmData.h"
#include "features/calls/CallLinks.h"
#include "features/calls/CallViewModels.h"
#include "features/calls/DmCallNotifier.h"
#include "features/calls/OngoingCallsNotifier.h"
#include "features/calls/RingControllerNotifier.h"
#include "features/channels/ChannelNotifier.h"
#include "features/dms/DmListNotifier.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionView.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// The upper limit of a wait, not a delay: the QTRY macros go on as soon as their condition holds.
constexpr int waitMs = 10000;

// One signed-in account with its own container, media engine and ringtone log, so that several can
// run in one process against the same service. The harness is declared after the engine and the
// log and is therefore destroyed before this struct lets go of them.
struct CallClient {
    std::shared_ptr<FakeMediaEngine> engine = std::make_shared<FakeMediaEngine>();
    std::shared_ptr<PlayerLog> ringtone = std::make_shared<PlayerLog>();
    std::unique_ptr<ClientHarness> harness;
    FakeRoom* dmRoom = nullptr;

    CallClient(DevServiceFixture& service, const QString& handle)
    {
        // Makes the fake room take its local identity from the token it is given, which lets
        // callAnswerHangUp() check that each side entered the room as its own user.
        engine->identityFromToken = true;
        // The lambdas capture this shared pointer by value instead of the client, so the log lives
        // as long as any player factory that writes to it.
        auto log = ringtone;
        harness = std::make_unique<ClientHarness>(
            service, std::vector<Override>{
                         overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine)),
                         overrideWith(ringtonePlayerFactoryProvider, [log](Ref&) -> std::function<std::unique_ptr<ClipPlayer>()> {
                             return [log] { return std::make_unique<FakeClipPlayer>(log); };
                         }),
                     });
        // The calls are set up before the sign-in, so that they are in place when the first
        // gateway events arrive. This also makes the room that is picked up just below.
        installDmCalls(c());
        linkDmCalls(c());
        dmRoom = engine->lastRoom;  // the call's own room; server voice makes another
        // Read for its effect alone: it brings the list of direct messages to life, and the
        // constructor waits for that list to fill at the end.
        c().read(dmListProvider.notifier());
        QVERIFY(harness->signIn(handle + QStringLiteral("@corvidhall.test"), handle + QStringLiteral("-password")));
        // The gateway client can still be null here, so the pointer is tested before its state. A
        // test must not start before this holds, because ringing and hanging up reach the other
        // side as events.
        QTRY_VERIFY_WITH_TIMEOUT(c().read(qorGatewayClientProvider)
                                     && c().read(qorGatewayClientProvider)->state() == GatewayConnectionState::connected,
                                 waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!c().read(dmListProvider).dmChannels.isEmpty(), waitMs);
    }

    ProviderContainer& c() { return harness->c(); }
    DmCallNotifier& calls() { return c().read(dmCallNotifierProvider.notifier()); }
    // Reads the provider anew on each call, so a QTRY macro that polls phase() or ringing() sees
    // the changes. Don't keep the reference across a step that changes the state.
    const DmCallState& call() { return c().read(dmCallNotifierProvider); }
    DmCallPhase phase() { return call().phase; }
    const RingState& ring() { return c().read(ringControllerProvider); }
    bool ringing() { return ring().phase == RingPhase::ringing; }
    FakeRoom* room() { return dmRoom; }
    // The fake room has a local participant only while it is connected, so callers must check this
    // before they use local().
    bool roomConnected() { return dmRoom->local() != nullptr; }
    // Works out the state from the log: the last play must come after the last stop. An empty log
    // gives -1 for both and counts as silent. A play at 0 with no stop gives 0 > -1, so it is
    // playing; a stop at 1 after it makes it silent again.
    bool ringtonePlaying() const
    {
        // The pattern has to match a whole log entry, so the leading part takes in whatever stands
        // before the word.
        const qsizetype play = ringtone->calls.lastIndexOf(QRegularExpression(QStringLiteral(".* play")));
        const qsizetype stop = ringtone->calls.lastIndexOf(QRegularExpression(QStringLiteral(".* stop")));
        return play >= 0 && play > stop;
    }
};

} // namespace

class DmCallsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // The clients are built on the service, so they are declared after it and are destroyed before
    // it.
    std::unique_ptr<CallClient> demo;
    std::unique_ptr<CallClient> chough;
    QString demoId;
    QString choughId;
    QString pair;   // demo and chough
    QString group;  // demo, chough and jackdaw

    // Counts the POST requests in the journal of the service. The path is compared as a whole, so
    // an empty tail counts only the requests that start a call and not "/leave" or "/answer" below
    // it. An empty user id counts everybody's requests.
    int requests(const QString& dm, const QString& tail, const QString& by = {})
    {
        const QString path = QStringLiteral("/api/v1/dms/") + dm + QStringLiteral("/call") + tail;
        return int(requestsWhere(*service, [&](const devservice::JournalEntry& e) {
                       return e.path == path && e.method == "POST" && (by.isEmpty() || e.userId == by);
                   }).size());
    }

    // demo calls chough, who hears it ring.
    void ringChough()
    {
        // The outcome and the phase say different things: the outcome is connected once demo has
        // placed the call and is in the room, while the phase stays calling until chough comes in.
        QCOMPARE(valueOf(demo->calls().startInDm(pair, false)), DmCallStartOutcome::connected);
        QCOMPARE(demo->phase(), DmCallPhase::calling);
        // The ring holds a call only once it is ringing, so this wait has to come before the
        // checks that look into it.
        QTRY_VERIFY_WITH_TIMEOUT(chough->ringing(), waitMs);
        QCOMPARE(chough->ring().call->from, demoId);
        QCOMPARE(chough->ring().call->dmChannelId, pair);
        QVERIFY(chough->ringtonePlaying());
    }

private slots:
    void init()
    {
        // The cache is shared by the whole process and outlives a test. Left alone, it could hand
        // out tokens that belong to the service of the test before.
        VoiceTokenCache::instance().clear();
        // A new service for each test also means an empty journal, so the request counts start
        // from zero.
        service = std::make_unique<DevServiceFixture>();
        demoId = service->world().userByHandle(QStringLiteral("demo"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        const QString jackdawId = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        devservice::DmData& dms = service->world().part<devservice::DmData>();
        pair = dms.oneToOne(demoId, choughId)->dmChannelId;
        for (const devservice::DmChannelRecord& c : dms.channels()) {
            // The one-to-one channel can be asked for by its two members, but the group has to be
            // searched for: exactly three members, and these three.
            if (c.isGroup && c.memberIds.size() == 3 && c.hasMember(demoId) && c.hasMember(choughId) && c.hasMember(jackdawId))
                group = c.dmChannelId;
        }
        QVERIFY(!group.isEmpty());
        demo = std::make_unique<CallClient>(*service, QStringLiteral("demo"));
        chough = std::make_unique<CallClient>(*service, QStringLiteral("chough"));
    }
    void cleanup()
    {
        // The clients go first, while the service they are connected to still exists.
        demo.reset();
        chough.reset();
        service.reset();
    }

    void callAnswerHangUp()
    {
        ringChough();
        IncomingCallModel overlay(chough->c());
        QCOMPARE(overlay.callerName(), QStringLiteral("Demo"));
        overlay.accept();
        // Accepting only starts the answer, so the phase is waited for. Chough goes straight to
        // connected because demo is already in the room.
        QTRY_COMPARE_WITH_TIMEOUT(chough->phase(), DmCallPhase::connected, waitMs);
        QVERIFY(!chough->ringing());
        QVERIFY(!chough->ringtonePlaying());
        // Demo's side moves on when chough shows up in its room.
        QTRY_COMPARE_WITH_TIMEOUT(demo->phase(), DmCallPhase::connected, waitMs);
        // Each side is in the room as itself, with the fixed voice settings of a call.
        QCOMPARE(demo->room()->local()->identity(), demoId);
        QCOMPARE(chough->room()->local()->identity(), choughId);
        QCOMPARE(demo->call().participants.first().userId, demoId);
        QCOMPARE(requests(pair, "/answer", choughId), 1);

        succeed(demo->calls().leave());
        QCOMPARE(demo->phase(), DmCallPhase::idle);
        // No wait is needed on the side that hangs up: the room is closed by the time leave() has
        // finished. Chough learns of the end from an event and needs the waits below.
        QVERIFY(!demo->roomConnected());
        QTRY_COMPARE_WITH_TIMEOUT(chough->phase(), DmCallPhase::idle, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!chough->roomConnected(), waitMs);
        QCOMPARE(requests(pair, "/leave", demoId), 1);
        QCOMPARE(requests(pair, "/leave", choughId), 0);  // ended by the other side: no request
    }

    void declineEndsTheCallersCall()
    {
        ringChough();
        IncomingCallModel(chough->c()).decline();
        QVERIFY(!chough->ringing());  // at once, before the service answers
        QTRY_COMPARE_WITH_TIMEOUT(demo->phase(), DmCallPhase::idle, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!demo->roomConnected(), waitMs);
        // Demo has gone idle because of the decline, so the request must already be in the journal
        // and can be counted without waiting.
        QCOMPARE(requests(pair, "/decline", choughId), 1);
        QCOMPARE(chough->phase(), DmCallPhase::idle);
        QVERIFY(!chough->ringtonePlaying());
    }

    void cancelStopsTheRingingAndALateAnswerFails()
    {
        ringChough();
        succeed(demo->calls().leave());
        QTRY_VERIFY_WITH_TIMEOUT(!chough->ringing(), waitMs);
        QVERIFY(!chough->ringtonePlaying());
        // The overlay was too slow: the answer finds no call.
        QCOMPARE(valueOf(chough->calls().joinCall(pair, false)), false);
        // A failed answer must leave nothing behind: neither a phase that was already moved on nor
        // an open room.
        QCOMPARE(chough->phase(), DmCallPhase::idle);
        QVERIFY(!chough->roomConnected());
    }

    void busyWhileTheOtherIsInAnotherCall()
    {
        const QString jackdawId = service->world().userByHandle(QStringLiteral("jackdaw"))->userId;
        // The other call is written straight into the data of the service. Jackdaw has no client
        // in this test, so no real call could be placed for that account.
        devservice::DmChannelRecord& other =
            service->world().part<devservice::DmData>().addChannel({choughId, jackdawId}, false, QString(), QString());
        other.hasCall = true;
        // Both members are listed as being in the call, which is what makes chough busy for demo.
        other.call = devservice::DmCall{jackdawId, QStringLiteral("dm-x"), {jackdawId, choughId}, true};

        QCOMPARE(valueOf(demo->calls().startInDm(pair, false)), DmCallStartOutcome::busy);
        // The whole state is compared, not only the phase, so no channel id or switch of the
        // failed attempt may stay behind.
        QCOMPARE(demo->call(), DmCallState::idle());
        // Busy is found out before the media room is opened.
        QCOMPARE(demo->room()->connects, 0);
        // Something that must not happen can't be polled for: a QTRY check of "not ringing" would
        // pass at once. The pause gives a wrong ring the time to arrive.
        QTest::qWait(200);
        QVERIFY(!chough->ringing());
    }

    void bothCallEachOtherAtOnce()
    {
        ringChough();
        // Chough calls back instead of answering: that answers the call.
        QCOMPARE(valueOf(chough->calls().startInDm(pair, false)), DmCallStartOutcome::connected);
        // Chough does not pass through a lasting calling phase, because demo is already waiting in
        // the same room.
        QTRY_COMPARE_WITH_TIMEOUT(chough->phase(), DmCallPhase::connected, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(demo->phase(), DmCallPhase::connected, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!chough->ringing(), waitMs);
        QVERIFY(!chough->ringtonePlaying());
    }

    void groupCallsAndTheOngoingCalls()
    {
        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        QCOMPARE(demo->phase(), DmCallPhase::connected);  // a group call does not wait for anybody
        QTRY_VERIFY_WITH_TIMEOUT(chough->c().read(ongoingCallsProvider).contains(group), waitMs);
        // The view model must give the same answer as the provider that was just checked.
        QVERIFY(DmCallModel(chough->c()).isOngoing(group));
        // One member declining does not end the group's call.
        QTRY_VERIFY_WITH_TIMEOUT(chough->ringing(), waitMs);
        IncomingCallModel(chough->c()).decline();
        // Waits until the decline has reached the service, so that the pause after it covers the
        // time in which an end of the call could come back to demo.
        QTRY_COMPARE_WITH_TIMEOUT(requests(group, "/decline", choughId), 1, waitMs);
        QTest::qWait(200);
        QCOMPARE(demo->phase(), DmCallPhase::connected);
        QVERIFY(chough->c().read(ongoingCallsProvider).contains(group));
        // Someone signing in while the call runs learns of it from READY.
        CallClient jackdaw(*service, QStringLiteral("jackdaw"));
        // Jackdaw was not connected when the call began and so can't have heard the event that
        // announced it. This client is local to the test and is gone before cleanup() ends the
        // service.
        QTRY_VERIFY_WITH_TIMEOUT(jackdaw.c().read(ongoingCallsProvider).contains(group), waitMs);

        QVERIFY(valueOf(chough->calls().joinCall(group, true)));
        // Checked without a wait: for a group, joining is complete when joinCall() has finished,
        // whoever else is in the room.
        QCOMPARE(chough->phase(), DmCallPhase::connected);
        // Call events of another direct message leave the call alone.
        demo->calls().handleEvent(CallEndedEvent{{}, pair});
        demo->calls().handleEvent(CallDeclinedEvent{{}, QStringLiteral("unknown")});
        QCOMPARE(demo->phase(), DmCallPhase::connected);

        succeed(demo->calls().leave());
        QTest::qWait(200);
        QCOMPARE(chough->phase(), DmCallPhase::connected);  // the group call goes on without demo
        // Demo has left and jackdaw never joined, so chough is the last one in the call. Jackdaw,
        // who only looks on, must see it vanish from the ongoing calls.
        succeed(chough->calls().leave());
        QTRY_VERIFY_WITH_TIMEOUT(!jackdaw.c().read(ongoingCallsProvider).contains(group), waitMs);
    }

    void aLostRoomEndsTheCall()
    {
        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        demo->room()->dropRoom();
        QTRY_COMPARE_WITH_TIMEOUT(demo->phase(), DmCallPhase::idle, waitMs);
        // Unlike an end that comes from the other side, a lost room still sends a leave, since the
        // service has not been told that demo is gone.
        QTRY_COMPARE_WITH_TIMEOUT(requests(group, "/leave", demoId), 1, waitMs);
    }

    void aSecondCallLeavesTheFirst()
    {
        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        // Starting the call that already runs reports success without a new request, as the count
        // of one below shows.
        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);  // the same: nothing sent
        QCOMPARE(requests(group, "", demoId), 1);
        QCOMPARE(valueOf(demo->calls().startInDm(pair, false)), DmCallStartOutcome::connected);
        // Counted without a wait: the first call is left before the start of the second one
        // completes.
        QCOMPARE(requests(group, "/leave", demoId), 1);
        QCOMPARE(demo->call().dmChannelId, pair);
        QCOMPARE(demo->phase(), DmCallPhase::calling);
        // This looks at the same room object as before, so one room serves both calls in turn.
        QVERIFY(demo->roomConnected());
        QTRY_VERIFY_WITH_TIMEOUT(chough->ringing(), waitMs);
    }

    void theOwnSwitches()
    {
        // Chosen before the call starts, because the checks below are about how the microphone
        // begins.
        demo->c().read(voiceSettingsProvider.notifier()).setInputMode(VoiceInputMode::pushToTalk);
        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        // A track that was never published counts as muted too, since nobody can hear it. The
        // publication is looked up on each use, as the switches may replace it.
        const auto micMuted = [&] {
            const auto pub = demo->room()->local()->publication(media::TrackSource::Microphone);
            return !pub || pub->isMuted();
        };
        QVERIFY(micMuted());  // push-to-talk: the microphone starts closed
        // A microphone closed by push-to-talk is not the same as a muted user: selfMuted was still
        // false here, so the first toggle turns it on.
        succeed(demo->calls().toggleMute());
        QVERIFY(demo->call().selfMuted);
        succeed(demo->calls().toggleMute());
        QVERIFY(!demo->call().selfMuted);
        // Two toggles do not lead back to the start: the microphone was closed when the call began
        // and is open now, because unmuting opens it even in push-to-talk mode.
        QVERIFY(!micMuted());
        succeed(demo->calls().toggleDeafen());
        // Deafening also mutes. As (deafened, muted) the state goes from (false, false) to (true,
        // true), and the next toggle takes back only the first of the two.
        QVERIFY(demo->call().selfDeafened && demo->call().selfMuted);
        QVERIFY(micMuted());
        succeed(demo->calls().toggleDeafen());
        QVERIFY(!demo->call().selfDeafened);
        QVERIFY(demo->call().selfMuted);  // undeafening leaves the user muted
        QVERIFY(micMuted());
        // Nothing of it reaches a server.
        QCOMPARE(requests(group, "", demoId), 1);
    }

    void serverVoiceAndACallEndEachOther()
    {
        const QString serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        const QString lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        ProviderContainer& c = demo->c();
        // The voice channel can be joined only after these steps in order: the server list is
        // loaded, the server selected, its channels loaded and its own gateway connected.
        QTRY_VERIFY_WITH_TIMEOUT(c.read(serverProvider).find(serverId), waitMs);
        c.read(serverProvider.notifier()).selectServer(serverId);
        QVERIFY(!finish(c.read(channelProvider.notifier()).loadChannels(serverId)));
        // This is the gateway of the selected server, separate from the one the constructor waits
        // for, and it is null until there is one.
        QTRY_VERIFY_WITH_TIMEOUT(c.read(activeCsGatewayClientProvider)
                                     && c.read(activeCsGatewayClientProvider)->state() == GatewayConnectionState::connected,
                                 waitMs);
        VoiceNotifier& voice = c.read(voiceNotifierProvider.notifier());

        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        succeed(voice.join(serverId, lounge));
        QTRY_VERIFY_WITH_TIMEOUT(c.read(voiceNotifierProvider).connected, waitMs);
        // Joining server voice does not wait for the call to be gone, so both the phase and the
        // leave request are polled.
        QTRY_COMPARE_WITH_TIMEOUT(demo->phase(), DmCallPhase::idle, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(requests(group, "/leave", demoId), 1, waitMs);
        // The session view shows server voice now; then the call again once it runs.
        QCOMPARE(c.read(voiceSessionViewProvider)->kind, VoiceSessionKind::server);

        QCOMPARE(valueOf(demo->calls().startInDm(group, true)), DmCallStartOutcome::connected);
        // In this direction no wait is needed: server voice has been left by the time startInDm()
        // finishes.
        QVERIFY(!c.read(voiceNotifierProvider).connected);
        QCOMPARE(demo->phase(), DmCallPhase::connected);
        QCOMPARE(c.read(voiceSessionViewProvider)->kind, VoiceSessionKind::dm);
    }
};

QTEST_MAIN(DmCallsTest)
#include "DmCallsTest.moc"
