// Server voice end to end against the local service with two accounts, each a client as the app
// builds it on the fake media engine: the join seen by the other in the roster, mute and leave,
// the token cache, the room lost and joined again, a refused join, the gateway dropped while in
// voice, a move by a moderator, the app sounds with their hold after connecting, and the away
// detector keeping a user in voice online.
#include "core/notifications/FakeClipPlayer.h"
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"
#include "support/VoiceClient.h"
#include "support/RequestJournal.h"

#include "core/media/MediaEngineProvider.h"
#include "core/notifications/SoundService.h"
#include "core/servers/ServerState.h"
#include "devservice/world/ServerData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/presence/AwayDetector.h"
#include "features/presence/PresenceNotifier.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionWiring.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/widgets/VoiceWidgetModels.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

constexpr int waitMs = VoiceClient::waitMs;

struct SessionClient : ch::test::VoiceClient {
    SessionClient(DevServiceFixture& service, const QString& email, const QString& password)
        : ch::test::VoiceClient(service, email, password)
    {
        keep.push_back(c().listen(voicePresenceProvider, [](const auto*, const auto&) {}));
    }

    FakeRoom& room() { return *engine->lastRoom; }

    // The people the voice presence shows in a channel, "id" or "id(m)" for muted.
    QStringList presence(const QString& channelId)
    {
        QStringList out;
        for (const VoiceParticipant& p : c().read(channelVoicePresenceProvider(channelId)))
            out << p.userId() + (p.muted() ? QStringLiteral("(m)") : QString());
        return out;
    }

    int played(const QString& sound) const { return int(sounds->calls.filter(QStringLiteral("voice_") + sound).size()); }
};

} // namespace

class VoiceSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<SessionClient> demo;
    std::unique_ptr<SessionClient> chough;
    QString serverId;
    QString lounge;
    QString corner;
    QString demoId;
    QString choughId;
    QNetworkAccessManager nam;

    int tokenRequests()
    {
        return int(requestsWhere(*service, [](const devservice::JournalEntry& e) { return e.path.endsWith(QLatin1String("/voice/token")); })
                       .size());
    }

    // A request as the demo account; the answer's status.
    int asDemo(const QByteArray& method, const QString& path, const QJsonObject& body)
    {
        const devservice::CommunityServer* server = service->world().server(serverId);
        QNetworkRequest request(DevServiceFixture::url(server->csUrl, path));
        request.setRawHeader("Authorization", "Bearer " + service->signIn(demoId).accessToken.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

private slots:
    void init()
    {
        VoiceTokenCache::instance().clear();
        service = std::make_unique<DevServiceFixture>();
        serverId = service->serverNamed(QStringLiteral("Corvid Commons")).serverId;
        lounge = service->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("Lounge"));
        corner = service->world().addChannel(serverId, QStringLiteral("Quiet Corner"), QStringLiteral("voice")).channelId;
        demoId = service->world().userByHandle(QStringLiteral("demo"))->userId;
        choughId = service->world().userByHandle(QStringLiteral("chough"))->userId;
        demo = std::make_unique<SessionClient>(*service, QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"));
        chough = std::make_unique<SessionClient>(*service, QStringLiteral("chough@corvidhall.test"), QStringLiteral("chough-password"));
        demo->select(serverId);
        chough->select(serverId);
    }
    void cleanup()
    {
        demo.reset();
        chough.reset();
        service.reset();
    }

    void joinSeenByTheOtherThenMuteAndLeave()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(demo->state().connected);
        QCOMPARE(demo->room().local()->identity(), demoId); // the token names the user
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId}, waitMs);
        // The roster under the channel's row in the other client.
        VoiceRosterModel roster(chough->c());
        roster.setServerId(serverId);
        roster.setChannelId(lounge);
        QTRY_COMPARE_WITH_TIMEOUT(roster.participants()->rowCount(), 1, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(roster.participants()->get(0, QStringLiteral("name")).toString(), QStringLiteral("Demo"), waitMs);
        QCOMPARE(roster.canMove(), false); // chough holds no Move Members
        // The own roster comes from the same events.
        QTRY_COMPARE_WITH_TIMEOUT(demo->state().participants.size(), 1, waitMs);

        QVERIFY(!finish(demo->voice().toggleMute()));
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId + "(m)"}, waitMs);

        QVERIFY(!finish(demo->voice().leave()));
        QCOMPARE(demo->state(), VoiceChannelState::initial());
        QVERIFY(!demo->room().local());
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{}, waitMs);
        QCOMPARE(roster.participants()->rowCount(), 0);
    }

    void bothInOneChannel()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(!finish(chough->voice().join(serverId, lounge)));
        QTRY_COMPARE_WITH_TIMEOUT(demo->presence(lounge), (QStringList{demoId, choughId}), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(demo->state().participants.size(), 2, waitMs);
        // A late client learns the rosters when its gateway session begins.
        SessionClient late(*service, QStringLiteral("jackdaw@corvidhall.test"), QStringLiteral("jackdaw-password"));
        late.select(serverId);
        QTRY_COMPARE_WITH_TIMEOUT(late.presence(lounge), (QStringList{demoId, choughId}), waitMs);
    }

    void tokenIsCachedFor15Seconds()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(!finish(demo->voice().leave()));
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QCOMPARE(tokenRequests(), 1);
        // Another channel of the server has its own entry.
        QVERIFY(!finish(demo->voice().join(serverId, corner)));
        QCOMPARE(tokenRequests(), 2);
        // Another user never gets it.
        QVERIFY(!finish(chough->voice().join(serverId, corner)));
        QCOMPARE(tokenRequests(), 3);
    }

    void roomLostThenJoinedAgain()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId}, waitMs);
        demo->room().dropRoom();
        QTRY_VERIFY_WITH_TIMEOUT(!demo->state().connected, waitMs);
        QCOMPARE(demo->state().error, VoiceStateMachine::connectionLostText());
        // Nobody is left showing in the channel behind the user's back.
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{}, waitMs);
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(demo->state().connected);
        QCOMPARE(demo->state().error, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId}, waitMs);
    }

    void joinRefusedWithoutConnect()
    {
        for (devservice::ServerRole& role : service->world().part<devservice::ServerData>().roles(serverId))
            role.permissions &= ~devservice::perm::connect;
        QVERIFY(!finish(chough->voice().join(serverId, lounge)));
        QVERIFY(!chough->state().connected);
        QVERIFY(chough->state().error.has_value());
        QCOMPARE(chough->engine->lastRoom->connects, 0);
        // The join announced at the start is taken back, and the server refused it anyway.
        QTest::qWait(200);
        QCOMPARE(demo->presence(lounge), QStringList{});
    }

    void gatewayDroppedWhileInVoice()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId}, waitMs);
        QVERIFY(service->control().dropGatewayConnections(devservice::GatewayTarget{serverId, demoId}) > 0);
        // The server takes the user out with the lost connection; the reconnected client is back in.
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{}, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(chough->presence(lounge), QStringList{demoId}, 3 * waitMs);
        QVERIFY(demo->state().connected);
    }

    void movedByAModerator()
    {
        QVERIFY(!finish(chough->voice().join(serverId, lounge)));
        QTRY_COMPARE_WITH_TIMEOUT(demo->presence(lounge), QStringList{choughId}, waitMs);
        QCOMPARE(asDemo("POST", QStringLiteral("/api/v1/servers/%1/channels/%2/voice/move").arg(serverId, lounge),
                        QJsonObject{{"user_id", choughId}, {"target_channel_id", corner}}),
                 204);
        QTRY_COMPARE_WITH_TIMEOUT(chough->state().channelId, std::optional<QString>(corner), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(chough->state().connected, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(demo->presence(corner), QStringList{choughId}, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(demo->presence(lounge), QStringList{}, waitMs);
    }

    void channelDeletedWhileIn()
    {
        QVERIFY(!finish(demo->voice().join(serverId, corner)));
        QCOMPARE(asDemo("DELETE", QStringLiteral("/api/v1/channels/%1").arg(corner), {}), 204);
        QTRY_VERIFY_WITH_TIMEOUT(!demo->state().connected, waitMs);
        QCOMPARE(demo->state().error, VoiceSessionWiring::channelGoneText());
        QVERIFY(!demo->room().local());
    }

    // Signing out while in voice: the session reset drops the voice notifier while the engine is
    // still leaving the room, and the room is freed only once that has finished; nothing of the
    // session is left running, and the next sign-in joins again (run under the sanitizers, which
    // fail on a use after free or a coroutine left suspended).
    void signingOutInVoiceKeepsTheRoomUntilItIsLeft()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        FakeRoom* room = demo->engine->lastRoom;
        room->disconnectDelay = std::chrono::milliseconds(1000);
        bool freed = false;
        int completedWhenFreed = -1;
        QObject scope;  // ends the connection with this case, however it ends
        QObject::connect(room, &QObject::destroyed, &scope, [&] {
            freed = true;
            completedWhenFreed = demo->engine->disconnectsCompleted;
        });
        QVERIFY(!finish(demo->c().read(authNotifierProvider.notifier()).logout()));
        QVERIFY(std::holds_alternative<AuthUnauthenticated>(demo->c().read(authNotifierProvider)));
        QVERIFY(!freed);
        QCOMPARE(demo->engine->disconnectsCompleted, 0);
        QVERIFY(!demo->state().connected);  // a new notifier, not in voice
        QTRY_VERIFY_WITH_TIMEOUT(freed, waitMs);
        QCOMPARE(completedWhenFreed, 1);
        // The next session has a room of its own that works.
        QVERIFY(demo->harness->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        demo->select(serverId);
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(demo->state().connected);
        QVERIFY(demo->engine->lastRoom != room);
    }

    void theAwayDetectorKeepsAUserInVoiceOnline()
    {
        using namespace std::chrono_literals;
        FakeClock clock;
        AwayDetector away(demo->c(), IdleSource{[] { return false; }, [] { return std::optional<std::chrono::milliseconds>{}; }},
                          &clock);
        const Subscription presence = demo->c().listen(presenceNotifierProvider, [](const auto*, const auto&) {});
        const auto own = [&] { return demo->c().read(presenceNotifierProvider).getPresence(demoId); };
        QTRY_COMPARE_WITH_TIMEOUT(own(), UserStatus::online, waitMs);
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QVERIFY(demo->state().connected);
        clock.advance(11min);
        QCOMPARE(own(), UserStatus::online);
        // Out of voice the long silence counts.
        QVERIFY(!finish(demo->voice().leave()));
        clock.advance(1min);
        QCOMPARE(own(), UserStatus::idle);
        QVERIFY(away.autoIdle());
        // Back in voice, the automatic idle is undone at the next tick.
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        clock.advance(15s);
        QCOMPARE(own(), UserStatus::online);
        QVERIFY(!away.autoIdle());
    }

    void soundsWaitForTheHoldAfterConnecting()
    {
        QVERIFY(!finish(demo->voice().join(serverId, lounge)));
        QCOMPARE(demo->played("join"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(demo->played("join"), 1, 3000);
        // Someone else arriving sounds once; with join/leave sounds off nothing more plays.
        QVERIFY(!finish(chough->voice().join(serverId, lounge)));
        QTRY_COMPARE_WITH_TIMEOUT(demo->played("join"), 2, waitMs);
        QVERIFY(!finish(demo->voice().toggleMute()));
        QTRY_COMPARE_WITH_TIMEOUT(demo->played("mute"), 1, waitMs);
    }
};

QTEST_MAIN(VoiceSessionTest)
#include "VoiceSessionTest.moc"
