// The community-server client against the local service in process: the session exchange,
// subscriptions with replay, losses with resume, the heartbeat time-out, invalid sessions, removal
// from a server, unreadable frames and disposal. Timers run on a fake clock; sockets are real.
#include "GatewaySupport.h"
#include "devservice/Http.h"

#include "core/state/Clock.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayAddress.h"
#include "core/websocket/GatewayLink.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebSocket>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

class CsGatewayClientTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ReceivedFrames> frames;
    QString serverId;
    QString channelId;
    QString otherChannelId;
    QString token;
    int invalidSessionCalls = 0;

    devservice::Control& control() { return fixture->control(); }
    devservice::GatewayData& gateway() { return fixture->world().part<devservice::GatewayData>(); }

    std::unique_ptr<CsGatewayClient> makeClient()
    {
        return std::make_unique<CsGatewayClient>(
            wsUrl(fixture->csUrls().front()), [this] { return token; },
            [this]() -> QCoro::Task<void> {
                ++invalidSessionCalls;
                co_return;
            },
            clock.get());
    }

    // Connects and waits for READY and the answer to the heartbeat that follows it, so that every
    // frame of the handshake has reached the service.
    bool connectReady(CsGatewayClient& client, Recorder<CsGatewayClient>& recorder)
    {
        const int readies = recorder.count<ReadyEvent>();
        client.connect();
        return recorder.waitFor([&] { return recorder.count<ReadyEvent>() > readies && client.latencyMs(); });
    }

    // Whether the service has the client's session subscribed to the channel.
    bool subscribedOnService(const CsGatewayClient& client, const QString& channel)
    {
        return QTest::qWaitFor([&] {
            const std::optional<QString> id = client.sessionId();
            const devservice::GatewaySession* session = id ? gateway().session(*id) : nullptr;
            return session && session->channels.contains(channel);
        });
    }

    // Lets the reconnect timer fire and waits for the session to settle again.
    bool reconnect(Recorder<CsGatewayClient>& recorder, std::chrono::milliseconds after = 1s)
    {
        const int settled = recorder.count<ReadyEvent>() + recorder.count<ResumedEvent>();
        clock->advance(after);
        return recorder.waitFor([&] { return recorder.count<ReadyEvent>() + recorder.count<ResumedEvent>() > settled; });
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        const devservice::CommunityServer& server = fixture->world().servers().front();
        serverId = server.serverId;
        channelId = server.channels.front().channelId;
        otherChannelId = std::next(server.channels.begin())->channelId;
    }

    void init()
    {
        clock = std::make_unique<FakeClock>();
        frames = std::make_unique<ReceivedFrames>(fixture->service().gateway());
        token = fixture->signIn(fixture->demoUser()->userId).accessToken;
        invalidSessionCalls = 0;
        control().setHeartbeatAcks(true);
    }

    void cleanup()
    {
        QVERIFY(restartGateway(*fixture));
        frames.reset();
        clock.reset();
    }

    void connectIdentifiesAndReceivesSubscribedMessages()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        QCOMPARE(recorder.states, QList({GatewayConnectionState::connecting, GatewayConnectionState::connected}));
        QCOMPARE(frames->ops().first(), QStringLiteral("IDENTIFY"));
        QVERIFY(client->sessionId().has_value());
        // The extra heartbeat right after READY gives a latency at once.
        QTRY_VERIFY(client->latencyMs().has_value());
        QCOMPARE(frames->count(QStringLiteral("HEARTBEAT")), 1);

        client->subscribe(channelId, std::nullopt);
        QVERIFY(subscribedOnService(*client, channelId));
        QCOMPARE(frames->withOp(QStringLiteral("SUBSCRIBE")),
                 QStringList{QStringLiteral("{\"op\":\"SUBSCRIBE\",\"d\":{\"channel_id\":\"%1\"}}").arg(channelId)});

        QCOMPARE(publishMessage(*fixture, serverId, otherChannelId, orderedId(1)), 0);
        QCOMPARE(publishMessage(*fixture, serverId, channelId, orderedId(2)), 1);
        QTRY_COMPARE(recorder.messageIds(), QStringList{orderedId(2)});
        QCOMPARE(client->subscriptions().first().second, std::optional<QString>(orderedId(2)));
        QVERIFY(client->seq() > 0);

        // The next heartbeat follows one interval later and carries the last sequence number.
        clock->advance(GatewayLink::defaultHeartbeatInterval);
        QTRY_COMPARE(frames->count(QStringLiteral("HEARTBEAT")), 2);
        QCOMPARE(frames->withOp(QStringLiteral("HEARTBEAT")).last(),
                 QStringLiteral("{\"op\":\"HEARTBEAT\",\"d\":null,\"s\":%1}").arg(client->seq()));
    }

    void aMessagePostedByRestReachesEverySubscribedClient()
    {
        auto first = makeClient();
        auto second = makeClient();
        Recorder one(*first);
        Recorder two(*second);
        QVERIFY(connectReady(*first, one));
        QVERIFY(connectReady(*second, two));
        first->subscribe(channelId, std::nullopt);
        second->subscribe(channelId, std::nullopt);
        QVERIFY(subscribedOnService(*first, channelId));
        QVERIFY(subscribedOnService(*second, channelId));

        Http http;
        const auto posted = http.send("POST",
                                      DevServiceFixture::url(fixture->csUrls().front(),
                                                             QStringLiteral("/api/v1/channels/%1/messages").arg(channelId)),
                                      Http::json({{QStringLiteral("content"), QStringLiteral("hello over REST")}}),
                                      Http::bearer(token));
        QCOMPARE(posted.status, 201);
        const QString messageId = posted.json().value(QLatin1String("message_id")).toString();
        QVERIFY(!messageId.isEmpty());
        QTRY_COMPARE(one.messageIds(), QStringList{messageId});
        QTRY_COMPARE(two.messageIds(), QStringList{messageId});
        const auto& created = std::get<MessageCreateEvent>(one.events.back());
        QCOMPARE(created.data.value(QLatin1String("content")).toString(), QStringLiteral("hello over REST"));
    }

    void everyMessageArrivesOnceWhenTheLinkDropsDuringABurst()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(channelId, std::nullopt);
        QVERIFY(subscribedOnService(*client, channelId));

        QStringList sent;
        for (int i = 1; i <= 300; ++i) {
            sent.append(orderedId(i));
            publishMessage(*fixture, serverId, channelId, sent.last());
            if (i == 120) {
                // Some of the burst is still on the wire when the link goes.
                QCOMPARE(control().dropGatewayConnections(devservice::GatewayTarget::server(serverId)), 1);
            }
        }
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QVERIFY(reconnect(recorder));
        QTRY_COMPARE(recorder.messageIds().size(), sent.size());
        QCOMPARE(recorder.messageIds(), sent);
        // The session was resumed, and the channel subscribed again from where it stopped.
        QCOMPARE(frames->ops().count(QStringLiteral("RESUME")), 1);
        QCOMPARE(frames->ops().count(QStringLiteral("IDENTIFY")), 1);
        QCOMPARE(recorder.count<ResumedEvent>(), 1);
        // RESUMED comes after the replay, so the channel is subscribed again from its newest message.
        QTRY_COMPARE(frames->withOp(QStringLiteral("SUBSCRIBE")).last(),
                     QStringLiteral("{\"op\":\"SUBSCRIBE\",\"d\":{\"channel_id\":\"%1\",\"last_message_id\":\"%2\"}}")
                         .arg(channelId, sent.last()));
        QVERIFY(client->reconnectAttempts() == 0);
    }

    void aNewSessionReplaysWhatTheChannelMissed()
    {
        // Ids of this case only, newer than every message earlier cases left in the channel's log.
        const QStringList mine{orderedId(900001), orderedId(900002), orderedId(900003)};
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(channelId, std::nullopt);
        QVERIFY(subscribedOnService(*client, channelId));
        publishMessage(*fixture, serverId, channelId, mine[0]);
        QTRY_COMPARE(recorder.messageIds().size(), 1);

        // The server forgets the session: the client identifies afresh, and its subscription with
        // the last message it saw brings back what was posted in between, once.
        QCOMPARE(control().invalidateGatewaySessions(devservice::GatewayTarget::server(serverId), false), 1);
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QTRY_COMPARE(invalidSessionCalls, 1);
        publishMessage(*fixture, serverId, channelId, mine[1]);
        publishMessage(*fixture, serverId, channelId, mine[2]);
        QVERIFY(reconnect(recorder));
        QTRY_COMPARE(recorder.messageIds(), mine);
        QCOMPARE(frames->ops().count(QStringLiteral("IDENTIFY")), 2);
        QCOMPARE(frames->ops().count(QStringLiteral("RESUME")), 0);
        QTRY_COMPARE(frames->withOp(QStringLiteral("SUBSCRIBE")).last(),
                     QStringLiteral("{\"op\":\"SUBSCRIBE\",\"d\":{\"channel_id\":\"%1\",\"last_message_id\":\"%2\"}}")
                         .arg(channelId, mine[0]));
        QTest::qWait(50);  // a late repeat would show now
        QCOMPARE(recorder.messageIds(), mine);
    }

    // A server may send a message the client has already: a replay that starts at the last id it
    // was given instead of after it, or a live message sent again by a new session's replay.
    // Listeners hear each message of a subscribed channel once; older messages it never had,
    // replayed after newer ones, still reach them.
    void aMessageTheChannelDeliveredAlreadyIsNotRepeated()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(channelId, orderedId(800001));
        QVERIFY(subscribedOnService(*client, channelId));
        const auto push = [&](const QString& messageId) {
            control().pushFrame(QStringLiteral("{\"t\":\"MESSAGE_CREATE\",\"d\":{\"channel_id\":\"%1\",\"message_id\":\"%2\"}}")
                                    .arg(channelId, messageId),
                                devservice::GatewayTarget::server(serverId));
        };
        push(orderedId(800001));  // the last id the subscription named
        push(orderedId(800003));
        push(orderedId(800003));
        push(orderedId(800002));  // older, but never delivered
        QTRY_COMPARE(recorder.messageIds(), QStringList({orderedId(800003), orderedId(800002)}));

        // Across a session that was not resumed, too.
        control().invalidateGatewaySessions(devservice::GatewayTarget::server(serverId), false);
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QVERIFY(reconnect(recorder));
        QVERIFY(subscribedOnService(*client, channelId));
        push(orderedId(800002));
        push(orderedId(800003));
        push(orderedId(800004));
        QTRY_COMPARE(recorder.messageIds().size(), 3);
        QTest::qWait(50);
        QCOMPARE(recorder.messageIds(), QStringList({orderedId(800003), orderedId(800002), orderedId(800004)}));
        // A channel the client never subscribed is passed on as it comes.
        const QString frame = QStringLiteral("{\"t\":\"MESSAGE_CREATE\",\"d\":{\"channel_id\":\"elsewhere\",\"message_id\":\"x\"}}");
        control().pushFrame(frame, devservice::GatewayTarget::server(serverId));
        control().pushFrame(frame, devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(recorder.messageIds().size(), 5);
    }

    void heartbeatInterval_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<qint64>("intervalMs");
        QTest::newRow("HELLO sets it") << QStringLiteral("{\"t\":\"HELLO\",\"d\":{\"heartbeat_interval_ms\":45000}}") << qint64(45000);
        QTest::newRow("HELLO of 0 keeps it") << QStringLiteral("{\"t\":\"HELLO\",\"d\":{\"heartbeat_interval_ms\":0}}") << qint64(30000);
        QTest::newRow("HELLO without one: 30 s") << QStringLiteral("{\"op\":\"HELLO\"}") << qint64(30000);
        QTest::newRow("READY, older key, fraction cut")
            << QStringLiteral("{\"t\":\"READY\",\"d\":{\"session_id\":\"s\",\"heartbeat_interval\":20000.9}}") << qint64(20000);
        QTest::newRow("READY: the newer key wins even when unusable")
            << QStringLiteral("{\"t\":\"READY\",\"d\":{\"heartbeat_interval_ms\":\"x\",\"heartbeat_interval\":20000}}") << qint64(30000);
    }

    void heartbeatInterval()
    {
        QFETCH(QString, frame);
        QFETCH(qint64, intervalMs);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        const int sessionEvents = recorder.count<HelloEvent>() + recorder.count<ReadyEvent>();
        control().pushFrame(frame, devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(recorder.count<HelloEvent>() + recorder.count<ReadyEvent>(), sessionEvents + 1);
        QCOMPARE(client->heartbeatInterval().count(), intervalMs);
        // The timer restarted with it: nothing just before the interval, a heartbeat at it.
        QTest::qWait(50);  // frames still on their way (READY answers with a heartbeat at once)
        const int heartbeats = frames->count(QStringLiteral("HEARTBEAT"));
        clock->advance(std::chrono::milliseconds(intervalMs - 1));
        QTest::qWait(50);
        QCOMPARE(frames->count(QStringLiteral("HEARTBEAT")), heartbeats);
        clock->advance(1ms);
        QTRY_COMPARE(frames->count(QStringLiteral("HEARTBEAT")), heartbeats + 1);
    }

    void aSilentLinkIsNoticedAndReplaced()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        QTRY_VERIFY(client->latencyMs().has_value());

        // The socket stays open but the server stops answering: one unanswered heartbeat is
        // allowed, the next tick gives the link up.
        control().setHeartbeatAcks(false);
        clock->advance(GatewayLink::defaultHeartbeatInterval);
        QTRY_COMPARE(frames->count(QStringLiteral("HEARTBEAT")), 2);
        QCOMPARE(client->state(), GatewayConnectionState::connected);
        clock->advance(GatewayLink::defaultHeartbeatInterval);
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QVERIFY(!client->latencyMs().has_value());
        QVERIFY(recorder.pings.contains(std::nullopt));

        control().setHeartbeatAcks(true);
        QVERIFY(reconnect(recorder));
        QCOMPARE(client->state(), GatewayConnectionState::connected);
        QCOMPARE(frames->ops().count(QStringLiteral("RESUME")), 1);
        QTRY_VERIFY(client->latencyMs().has_value());
    }

    void aHandshakeThatNeverCompletesIsGivenUp()
    {
        // A peer that takes the connection and never answers the upgrade.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        CsGatewayClient client(QStringLiteral("ws://127.0.0.1:%1/api/v1/gateway").arg(silent.serverPort()),
                               [this] { return token; }, {}, clock.get());
        client.connect();
        QTRY_VERIFY(silent.hasPendingConnections());
        QCOMPARE(client.state(), GatewayConnectionState::connecting);
        clock->advance(GatewayLink::defaultHeartbeatInterval);
        QCOMPARE(client.state(), GatewayConnectionState::reconnecting);
        QCOMPARE(client.reconnectAttempts(), 1);
    }

    void invalidSession_data()
    {
        QTest::addColumn<bool>("resumable");
        QTest::addColumn<QString>("nextOp");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("resumable keeps the session") << true << QStringLiteral("RESUME") << 0;
        QTest::newRow("not resumable asks for a refresh and identifies") << false << QStringLiteral("IDENTIFY") << 1;
    }

    void invalidSession()
    {
        QFETCH(bool, resumable);
        QFETCH(QString, nextOp);
        QFETCH(int, refreshes);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        const std::optional<QString> session = client->sessionId();
        control().invalidateGatewaySessions(devservice::GatewayTarget::server(serverId), resumable);
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        QCOMPARE(invalidSessionCalls, refreshes);
        frames->clear();
        QVERIFY(reconnect(recorder));
        QCOMPARE(frames->ops().first(), nextOp);
        QCOMPARE(client->sessionId() == session, resumable);
    }

    void disconnectEvent_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<GatewayConnectionState>("state");
        QTest::addColumn<bool>("reconnects");
        QTest::newRow("kicked") << QStringLiteral("\"kicked\"") << GatewayConnectionState::disconnected << false;
        QTest::newRow("banned") << QStringLiteral("\"banned\"") << GatewayConnectionState::disconnected << false;
        QTest::newRow("maintenance") << QStringLiteral("\"maintenance\"") << GatewayConnectionState::reconnecting << true;
        QTest::newRow("no reason") << QStringLiteral("null") << GatewayConnectionState::reconnecting << true;
    }

    void disconnectEvent()
    {
        QFETCH(QString, reason);
        QFETCH(GatewayConnectionState, state);
        QFETCH(bool, reconnects);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().pushFrame(QStringLiteral("{\"t\":\"DISCONNECT\",\"s\":99,\"d\":{\"reason\":%1}}").arg(reason),
                            devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(recorder.count<DisconnectEvent>(), 1);
        QCOMPARE(client->state(), state);
        QCOMPARE(clock->activeTimerCount() > 0, reconnects);
        // Removed from a server, the session is kept for an explicit reconnect.
        QVERIFY(client->sessionId().has_value());
        QCOMPARE(client->seq(), 99);
    }

    void unreadableFramesAreSkipped()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(channelId, QStringLiteral("m5"));
        QVERIFY(subscribedOnService(*client, channelId));
        const qint64 seq = client->seq();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[cs-gateway\\] dropped")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[cs-gateway\\] dropped")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[cs-gateway\\] dropped")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[cs-gateway\\] dropped")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[cs-gateway\\] dropped")));
        control().pushMalformedFrames(devservice::GatewayTarget::server(serverId));
        // A message whose id is no text fails the client's own bookkeeping: no listener hears it.
        control().pushFrame(QStringLiteral("{\"t\":\"MESSAGE_CREATE\",\"s\":500,\"d\":{\"channel_id\":\"%1\",\"message_id\":7}}")
                                .arg(channelId),
                            devservice::GatewayTarget::server(serverId));
        control().pushFrame(QStringLiteral("{\"t\":\"TYPING_START\",\"d\":{\"channel_id\":\"c\",\"session_id\":\"x\"}}"),
                            devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(recorder.count<TypingStartEvent>(), 1);
        const auto* typing = std::get_if<TypingStartEvent>(&recorder.events.back());
        QVERIFY(typing);
        QCOMPARE(typing->userId, QStringLiteral("x"));
        // None of the unreadable frames became an event of any kind.
        QCOMPARE(recorder.count<MessageCreateEvent>() + recorder.count<PresenceUpdateEvent>() + recorder.count<HelloEvent>()
                     + recorder.count<UnknownEvent>(),
                 0);
        QCOMPARE(client->state(), GatewayConnectionState::connected);
        // The unreadable frames left the sequence number alone; the failed bookkeeping did not.
        QCOMPARE(client->seq(), 500);
        QVERIFY(seq < 500);
        QCOMPARE(client->subscriptions().first().second, std::optional<QString>(QStringLiteral("m5")));
    }

    void lastMessageIdMovesOnlyForward_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("older id keeps the remembered one") << QStringLiteral("sub") << QStringLiteral("a") << QStringLiteral("b") << true;
        QTest::newRow("newer id replaces it") << QStringLiteral("sub") << QStringLiteral("c") << QStringLiteral("c") << true;
        QTest::newRow("same id: a repeat, not passed on") << QStringLiteral("sub") << QStringLiteral("b") << QStringLiteral("b") << false;
        QTest::newRow("channel not subscribed") << QStringLiteral("other") << QStringLiteral("z") << QStringLiteral("b") << true;
    }

    void lastMessageIdMovesOnlyForward()
    {
        QFETCH(QString, channel);
        QFETCH(QString, messageId);
        QFETCH(QString, remembered);
        QFETCH(bool, delivered);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(QStringLiteral("sub"), QStringLiteral("b"));
        control().pushFrame(QStringLiteral("{\"t\":\"MESSAGE_CREATE\",\"d\":{\"channel_id\":\"%1\",\"message_id\":\"%2\"}}")
                                .arg(channel, messageId),
                            devservice::GatewayTarget::server(serverId));
        // A frame behind it tells when it has been handled.
        control().pushFrame(QStringLiteral("{\"t\":\"TYPING_START\",\"d\":{\"channel_id\":\"sub\",\"user_id\":\"u\"}}"),
                            devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(recorder.count<TypingStartEvent>(), 1);
        QCOMPARE(recorder.count<MessageCreateEvent>(), delivered ? 1 : 0);
        QCOMPARE(client->subscriptions(), (QList<QPair<QString, std::optional<QString>>>{{QStringLiteral("sub"), remembered}}));
    }

    void subscribeWhileReconnectingWaitsForTheSession()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->subscribe(channelId, QStringLiteral("m1"));
        control().dropGatewayConnections(devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        frames->clear();
        client->subscribe(otherChannelId, std::nullopt);
        client->subscribe(channelId, QStringLiteral("m2"));  // keeps its first place
        QVERIFY(reconnect(recorder));
        QTRY_COMPARE(frames->count(QStringLiteral("SUBSCRIBE")), 2);
        QCOMPARE(frames->withOp(QStringLiteral("SUBSCRIBE")),
                 QStringList({QStringLiteral("{\"op\":\"SUBSCRIBE\",\"d\":{\"channel_id\":\"%1\",\"last_message_id\":\"m2\"}}").arg(channelId),
                              QStringLiteral("{\"op\":\"SUBSCRIBE\",\"d\":{\"channel_id\":\"%1\"}}").arg(otherChannelId)}));
    }

    // A socket whose connection is gone has no closing handshake to wait for: it is freed at
    // once, not after the closing grace of a polite close (5 s), so quick losses in a row (here
    // with frames still on their way, as a busy channel has them) hold nothing: no socket, and no
    // grace timer left registered with the event loop after its socket went.
    void aLostConnectionFreesItsSocketAtOnce()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        const auto loopTimers = [] {
            return QAbstractEventDispatcher::instance()->findChildren<QObject*>(Qt::FindDirectChildrenOnly).size();
        };
        const qsizetype timersBefore = loopTimers();
        const QString frame = QStringLiteral("{\"t\":\"TYPING_START\",\"d\":{\"channel_id\":\"%1\"}}").arg(channelId);
        for (int drop = 0; drop < 10; ++drop) {
            for (int i = 0; i < 5; ++i)
                control().pushFrame(frame, devservice::GatewayTarget::server(serverId));
            control().dropGatewayConnections(devservice::GatewayTarget::server(serverId));
            QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
            QVERIFY(reconnect(recorder));
        }
        QTRY_COMPARE_WITH_TIMEOUT(client->findChildren<QWebSocket*>().size(), 1, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(loopTimers() <= timersBefore, 1000);
    }

    void reconnectNowOnAHealthyLinkStartsAFreshSession()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        frames->clear();
        recorder.states.clear();
        client->reconnectNow();
        QTRY_COMPARE(recorder.count<ReadyEvent>(), 2);
        QCOMPARE(frames->ops().first(), QStringLiteral("IDENTIFY"));
        QCOMPARE(recorder.states, QList({GatewayConnectionState::reconnecting, GatewayConnectionState::connected}));
        // The old socket's closing schedules nothing.
        QTRY_COMPARE(fixture->service().gateway().connections().size(), 1);
        QCOMPARE(client->state(), GatewayConnectionState::connected);
        QVERIFY(!client->reconnectAttempts());
    }

    void resumeWindowIsSixtySecondsFromTheFirstLoss_data()
    {
        QTest::addColumn<int>("secondsAway");
        QTest::addColumn<QString>("op");
        // The reconnect itself comes one second later.
        QTest::newRow("60 s: within the window") << 59 << QStringLiteral("RESUME");
        QTest::newRow("61 s: past the window") << 60 << QStringLiteral("IDENTIFY");
    }

    void resumeWindowIsSixtySecondsFromTheFirstLoss()
    {
        QFETCH(int, secondsAway);
        QFETCH(QString, op);
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        control().dropGatewayConnections(devservice::GatewayTarget::server(serverId));
        QTRY_COMPARE(client->state(), GatewayConnectionState::reconnecting);
        // Time passes without the timer firing (a sleeping machine); then the client comes back.
        clock->setNow(clock->now().addSecs(secondsAway));
        frames->clear();
        QVERIFY(reconnect(recorder));
        QCOMPARE(frames->ops().first(), op);
    }

    void backOffDelays()
    {
        const QList<qint64> expected{1000, 2000, 4000, 8000, 16000, 30000, 30000};
        for (int attempts = 0; attempts < expected.size(); ++attempts)
            QCOMPARE(GatewayLink::reconnectDelay(attempts).count(), expected.at(attempts));
        QCOMPARE(GatewayLink::reconnectDelay(100).count(), 30000);
    }

    void failedConnectionsBackOffUntilReady()
    {
        // Nobody listens at this address: every attempt fails, and each waits longer.
        token = QStringLiteral("t");
        CsGatewayClient client(QStringLiteral("ws://127.0.0.1:1/api/v1/gateway"), [this] { return token; }, {}, clock.get());
        client.connect();
        for (int attempt = 1; attempt <= 7; ++attempt) {
            QTRY_COMPARE(client.reconnectAttempts(), attempt);
            QCOMPARE(client.state(), GatewayConnectionState::reconnecting);
            clock->advance(GatewayLink::reconnectDelay(attempt - 1));
        }
        QCOMPARE(clock->timeToNextTimer() <= 30000ms, true);
    }

    // The token goes out in the first command: an unencrypted gateway on another host is never
    // opened (and not tried again), as REST keeps its bearer from plain http there.
    void plainGatewayToAnotherHostIsRefused()
    {
        token = QStringLiteral("secret-token");
        CsGatewayClient client(QStringLiteral("ws://cs.example.com/api/v1/gateway"), [this] { return token; }, {}, clock.get());
        client.connect();
        QTest::qWait(50);
        QCOMPARE(client.state(), GatewayConnectionState::disconnected);
        QCOMPARE(client.reconnectAttempts(), 0);
        QCOMPARE(clock->activeTimerCount(), 0);
    }

    void disposedClientStaysSilent()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->dispose();
        const int events = int(recorder.events.size());
        const int states = int(recorder.states.size());
        control().pushFrame(QStringLiteral("{\"t\":\"TYPING_START\",\"d\":{}}"));
        client->connect();
        client->sendTyping(channelId);
        QTRY_VERIFY(fixture->service().gateway().connections().isEmpty());
        QTest::qWait(50);
        QCOMPARE(int(recorder.events.size()), events);
        QCOMPARE(int(recorder.states.size()), states);
        QCOMPARE(frames->count(QStringLiteral("TYPING")), 0);
        QCOMPARE(clock->activeTimerCount(), 0);
    }

    void disconnectForgetsTheSession()
    {
        auto client = makeClient();
        Recorder recorder(*client);
        QVERIFY(connectReady(*client, recorder));
        client->disconnect();
        QCOMPARE(client->state(), GatewayConnectionState::disconnected);
        QVERIFY(!client->sessionId());
        QCOMPARE(client->seq(), 0);
        QCOMPARE(clock->activeTimerCount(), 0);
        frames->clear();
        QVERIFY(connectReady(*client, recorder));
        QCOMPARE(frames->ops().first(), QStringLiteral("IDENTIFY"));
    }
};

QTEST_GUILESS_MAIN(CsGatewayClientTest)
#include "CsGatewayClientTest.moc"
