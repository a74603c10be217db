// The gateway WebSocket of the local service: the upgrade on every listener's gateway path, pushed
// frames reaching the right sockets, command handlers, and dropped connections.
#include "Http.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayData.h"
#include "support/DevServiceFixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

#include <memory>

using namespace ch::devservice;
using ch::test::DevServiceFixture;
using ch::test::Http;

namespace {

// A client socket that keeps every text frame it receives.
struct Client {
    // Declared before frames and so destroyed after it; the receiving lambda is tied to this
    // socket and stops being called once the socket is gone.
    QWebSocket socket;
    // Kept in order of arrival, which is what the index arguments of frameAt, eventAt and dataAt
    // count from 0. Nothing removes entries, so the list covers the whole life of the socket.
    QStringList frames;

    // The lambda captures this, so the object has to stay at the address where it was built.
    // QWebSocket can be neither copied nor moved, which holds Client to the same rule and is why
    // connectTo hands it out behind a unique_ptr.
    Client()
    {
        // A proxy configured on the machine must not get between the test and a loopback address.
        socket.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& frame) { frames.append(frame); });
    }

    // Returns false when the upgrade has not succeeded within 10 seconds. The wait runs the event
    // loop, which the service needs as well: it lives in this process and answers from the same
    // loop.
    bool open(const QUrl& url)
    {
        // A spy counts only the signals emitted after it was made, so it has to exist before
        // open() is called.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(url);
        return connected.wait(10000);
    }

    // The count is the total since the socket was opened, not the number of new frames. A test
    // that has already read one frame asks for 2 to get the next. It returns at once when enough
    // frames are there, and more than count may have arrived.
    bool waitForFrames(int count)
    {
        return QTest::qWaitFor([&] { return frames.size() >= count; }, 10000);
    }

    // Sends a client frame. Without seq the "s" key is left out altogether rather than sent as
    // null: command("HEARTBEAT", {}, 1) goes out as {"d":{},"op":"HEARTBEAT","s":1}, while a
    // SUBSCRIBE without seq carries just "op" and "d".
    void command(const QString& op, const QJsonObject& data, std::optional<qint64> seq = std::nullopt)
    {
        QJsonObject frame{{QStringLiteral("op"), op}, {QStringLiteral("d"), data}};
        if (seq)
            frame.insert(QStringLiteral("s"), *seq);
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    // The index must be below frames.size(), so a waitForFrames has to come first. Text that is
    // not a JSON object gives an empty object here, and eventAt and dataAt then return an empty
    // string or object instead of failing by themselves.
    QJsonObject frameAt(int index) const { return QJsonDocument::fromJson(frames.at(index).toUtf8()).object(); }
    QString eventAt(int index) const { return frameAt(index).value(QLatin1String("t")).toString(); }
    QJsonObject dataAt(int index) const { return frameAt(index).value(QLatin1String("d")).toObject(); }
};

}  // namespace

// One service runs for the whole class. Each test opens its own sockets through connectTo, and
// cleanup drops them again, so the delivered and dropped counts in the tests can be exact. Users
// and sessions stay in the shared world, so a test must not rely on the world being as it was at
// the start.
class GatewayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    // The first and last community server of the world. With the two servers of the fixture these
    // match connectTo(0) and connectTo(1), and the tests use the ids as push and drop targets.
    QString serverA;
    QString serverB;

    // Opens a client on a listener (-1: global) and waits until the hub has registered it.
    std::unique_ptr<Client> connectTo(int listener, int* connectionId = nullptr)
    {
        const QString base = listener < 0 ? fixture->globalUrl() : fixture->csUrls().at(listener);
        // Made before the socket opens, because the hub may report the connection while open() is
        // still running the event loop. It assumes that no other client connects meanwhile, since
        // the first report is taken to be this one.
        QSignalSpy opened(&fixture->service().gateway(), &GatewayHub::connectionOpened);
        auto client = std::make_unique<Client>();
        if (!client->open(DevServiceFixture::gatewayUrl(base)))
            return nullptr;
        // Client and hub can learn of the finished upgrade in either order. wait() returns only
        // for a signal still to come, so it must be skipped when the report is already recorded;
        // otherwise it would run into its timeout.
        if (opened.isEmpty() && !opened.wait(10000))
            return nullptr;
        // The signal's first argument is the id under which gateway().connection() finds the
        // server side of this socket.
        if (connectionId)
            *connectionId = opened.first().first().toInt();
        return client;
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        // Valid for the whole run, because the fixture and its world are created once here and not
        // per test.
        serverA = fixture->world().servers().front().serverId;
        serverB = fixture->world().servers().back().serverId;
        // A command of these tests only: answers with an event that echoes the command's data.
        fixture->service().gateway().onCommand(Backend::Any, QStringLiteral("ECHO"),
                                               [](GatewayConnection& connection, const QJsonObject& data, const QJsonObject&) {
                                                   // The handler passes no sequence number. The
                                                   // connection adds it, which lets the ECHO test
                                                   // observe the numbering from outside.
                                                   connection.sendEvent(QStringLiteral("ECHOED"), data);
                                               });
    }

    // Runs after each test function and each data row, also after a failed one. Without a target
    // the drop covers whatever connections the test left open.
    void cleanup()
    {
        fixture->control().clearJournal();
        fixture->control().dropGatewayConnections();
        // The hub takes dropped connections off its list in its own time, so this has to poll.
        // Going on earlier would let the next test count a leftover socket, for example as a
        // second delivery in a push expected to reach 1.
        QTRY_VERIFY(fixture->service().gateway().connections().isEmpty());
    }

    void upgradeOnGatewayPathOfEveryListener_data()
    {
        QTest::addColumn<int>("listener");
        QTest::newRow("global service") << -1;
        QTest::newRow("community server") << 0;
    }

    // Follows one connection from both ends: the id reported by the hub leads to the server side,
    // whose listener must be the one the client dialled, and a frame pushed through the control
    // interface must come out at the client.
    void upgradeOnGatewayPathOfEveryListener()
    {
        QFETCH(int, listener);
        int id = 0;
        auto client = connectTo(listener, &id);
        QVERIFY(client);
        GatewayConnection* connection = fixture->service().gateway().connection(id);
        // Checked before use, since the lines below dereference it.
        QVERIFY(connection);
        QCOMPARE(connection->listener().id, listener < 0 ? ListenerInfo::globalId() : serverA);
        QCOMPARE(connection->listener().kind, listener < 0 ? Backend::Global : Backend::Community);
        // The upgrade request is journaled like any other request.
        const JournalEntry upgrade = fixture->control().journal().last();
        // The last entry is the upgrade, as nothing else has been requested since cleanup emptied
        // the journal.
        QCOMPARE(upgrade.path, QStringLiteral("/api/v1/gateway"));
        QCOMPARE(upgrade.listener, connection->listener().id);
        // Lower-cased because the value of an Upgrade header may be written in any case.
        QCOMPARE(upgrade.header("upgrade").toLower(), QByteArray("websocket"));

        const QString frame = QStringLiteral("{\"t\":\"HELLO\",\"d\":{\"heartbeat_interval_ms\":45000}}");
        // pushFrame returns the number of sockets it sent to. It is 1 here because no other test's
        // connection is left.
        QCOMPARE(fixture->control().pushFrame(frame), 1);
        QVERIFY(client->waitForFrames(1));
        // Comparing the whole text shows that a pushed frame goes out as given: the keys keep
        // their order and no "s" is added, unlike with sendEvent and emitEvent.
        QCOMPARE(client->frames, QStringList{frame});
    }

    // The client is not turned away with an HTTP status but sees a WebSocket close code, so the
    // test waits for the disconnect and not for a failed connect. The hub must not learn of such a
    // socket at all.
    void upgradeOnAnotherPathIsClosed()
    {
        QSignalSpy opened(&fixture->service().gateway(), &GatewayHub::connectionOpened);
        Client client;
        QSignalSpy disconnected(&client.socket, &QWebSocket::disconnected);
        client.socket.open(QUrl(QString(fixture->csUrls().at(1)).replace(0, 4, QStringLiteral("ws")) + QStringLiteral("/api/v1/elsewhere")));
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QCOMPARE(client.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        // Checked after the disconnect, when a report from the hub would already have been
        // recorded.
        QVERIFY(opened.isEmpty());
        QVERIFY(fixture->service().gateway().connections().isEmpty());
    }

    // Three sockets are open: u-1 on the global service, u-1 on server A, and one on server B
    // without a user. Each push returns how many of them its target matched, and the frames
    // received at the end show that they were the right ones.
    void pushReachesOnlyTheTargetedSockets()
    {
        int globalId = 0;
        int aliceA = 0;
        auto onGlobal = connectTo(-1, &globalId);
        auto onA = connectTo(0, &aliceA);
        auto onB = connectTo(1);
        QVERIFY(onGlobal && onA && onB);
        // What a session command does once it knows the user of a connection.
        fixture->service().gateway().connection(globalId)->setUserId(QStringLiteral("u-1"));
        // The same user on two listeners, so that a push by user has to cross listeners while a
        // push by server does not.
        fixture->service().gateway().connection(aliceA)->setUserId(QStringLiteral("u-1"));

        // A target names a listener, a user or both.
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-a"), GatewayTarget::server(serverA)), 1);
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-global"), GatewayTarget::global()), 1);
        // Matches by user alone and so finds u-1 on the global service and on server A: 2.
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-user"), GatewayTarget::user(QStringLiteral("u-1"))), 2);
        // With both parts set, both must match. u-1 has no connection on server B, and the socket
        // on B has no user, so the result is 0 even though each half matches something.
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-user-on-b"), GatewayTarget{serverB, QStringLiteral("u-1")}), 0);
        // No target means every connection, including the one without a user: 3.
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-all")), 3);

        // "to-all" was pushed last and a socket delivers in order, so a frame sent to the wrong
        // socket earlier would stand before it. That is why comparing the full lists below also
        // proves what did not arrive.
        QVERIFY(onB->waitForFrames(1));
        QVERIFY(onA->waitForFrames(3));
        QVERIFY(onGlobal->waitForFrames(3));
        QCOMPARE(onA->frames, QStringList({QStringLiteral("to-a"), QStringLiteral("to-user"), QStringLiteral("to-all")}));
        QCOMPARE(onGlobal->frames, QStringList({QStringLiteral("to-global"), QStringLiteral("to-user"), QStringLiteral("to-all")}));
        QCOMPARE(onB->frames, QStringList({QStringLiteral("to-all")}));
    }

    // Sends two frames that have no handler and then two that have. The first two must neither end
    // the connection nor be answered, and must not use up a sequence number.
    void commandsReachTheirHandlerAndEventsCarrySequenceNumbers()
    {
        int id = 0;
        auto client = connectTo(1, &id);
        QVERIFY(client);
        // Reports each incoming text with the connection's id, whether or not it can be
        // understood.
        QSignalSpy received(&fixture->service().gateway(), &GatewayHub::frameReceived);
        client->socket.sendTextMessage(QStringLiteral("not json"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"UNKNOWN\",\"d\":{}}"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"ECHO\",\"d\":{\"n\":1}}"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"ECHO\",\"d\":{\"n\":2}}"));
        // The socket keeps its order, so once both echoes are back the two frames before them have
        // been dealt with too, and received can be compared at once.
        QVERIFY(client->waitForFrames(2));
        QCOMPARE(received.size(), 4);
        QCOMPARE(received.at(0).at(0).toInt(), id);
        QCOMPARE(received.at(0).at(1).toString(), QStringLiteral("not json"));
        // Numbering starts at 1 for a connection and counts events sent, not frames received: the
        // third and fourth client frames are answered with 1 and 2.
        QCOMPARE(client->frames, QStringList({QStringLiteral("{\"t\":\"ECHOED\",\"s\":1,\"d\":{\"n\":1}}"),
                                              QStringLiteral("{\"t\":\"ECHOED\",\"s\":2,\"d\":{\"n\":2}}")}));

        // Events from route handlers go through the hub with the same numbering.
        QCOMPARE(fixture->service().gateway().emitEvent(GatewayTarget::server(serverB), QStringLiteral("PING"), {}), 1);
        QVERIFY(client->waitForFrames(3));
        QCOMPARE(client->frames.last(), QStringLiteral("{\"t\":\"PING\",\"s\":3,\"d\":{}}"));
    }

    // Drops one server's connection first and the rest afterwards, to show that a targeted drop
    // leaves the other listener alone.
    void dropEndsConnectionsWithoutClosingHandshake()
    {
        auto onA = connectTo(0);
        auto onB = connectTo(1);
        QVERIFY(onA && onB);
        QSignalSpy lostA(&onA->socket, &QWebSocket::disconnected);
        QSignalSpy lostB(&onB->socket, &QWebSocket::disconnected);
        // Returns how many connections matched, as pushFrame does.
        QCOMPARE(fixture->control().dropGatewayConnections(GatewayTarget::server(serverA)), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lostA.size(), 1, 10000);
        // Waits for the hub's own list as well, because the client may notice the loss before the
        // hub has removed the entry. The one left is the connection to server B.
        QTRY_COMPARE(fixture->service().gateway().connections().size(), 1);
        QVERIFY(lostB.isEmpty());

        // The count would be 2 if the hub still held the connection dropped above.
        QCOMPARE(fixture->control().dropGatewayConnections(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lostB.size(), 1, 10000);
    }

    void identifyChecksTheToken_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid token") << true;
        QTest::newRow("unknown token") << false;
    }

    // Both rows send the same IDENTIFY on a fresh connection and differ in the token. A good one
    // starts a session and leaves the socket open; an unknown one is answered first and then
    // disconnected, so the client can read the reason.
    void identifyChecksTheToken()
    {
        QFETCH(bool, valid);
        auto client = connectTo(0);
        QVERIFY(client);
        // The valid token comes from a real sign-in of the demo user; the other is text that no
        // sign-in returned.
        const QString token = valid ? fixture->signIn(fixture->demoUser()->userId).accessToken : QStringLiteral("forged");
        // Made before the command, since the disconnect may follow the answer within the same
        // wait.
        QSignalSpy closed(&client->socket, &QWebSocket::disconnected);
        client->command(QStringLiteral("IDENTIFY"), {{QStringLiteral("token"), token}});
        QVERIFY(client->waitForFrames(1));
        if (valid) {
            QCOMPARE(client->eventAt(0), QStringLiteral("READY"));
            // READY counts as an event and takes number 1. A client therefore gives 1 as the last
            // event it has seen when it resumes right after it.
            QCOMPARE(client->frameAt(0).value(QLatin1String("s")).toInt(), 1);
            QCOMPARE(client->dataAt(0).value(QLatin1String("user_id")).toString(), fixture->demoUser()->userId);
            // The value is made by the service, so the test can only ask for it to be there.
            // RESUME needs it later.
            QVERIFY(!client->dataAt(0).value(QLatin1String("session_id")).toString().isEmpty());
        } else {
            // The whole text is compared, which also shows that this frame has no "s": it stands
            // outside the numbered events.
            QCOMPARE(client->frames.first(), QStringLiteral("{\"t\":\"INVALID_SESSION\",\"d\":{\"resumable\":false}}"));
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
            // The code lies in the range that WebSocket leaves to applications, so the Qt enum has
            // no name for it and the comparison is made on int.
            QCOMPARE(int(client->socket.closeCode()), 4004);
        }
        // Heartbeats are answered either way (until a test stops them).
    }

    void resumeReplaysOnlyForTheSessionsOwner_data()
    {
        QTest::addColumn<bool>("sameUser");
        QTest::newRow("owner resumes") << true;
        QTest::newRow("another user's token") << false;
    }

    // Traces a session across two sockets. READY has number 1; after the drop one event is
    // published and kept as number 2. RESUME with 1 then asks for what came after READY, so the
    // owner gets 2 and next RESUMED as 3. With another user's token nothing of the session may be
    // shown.
    void resumeReplaysOnlyForTheSessionsOwner()
    {
        QFETCH(bool, sameUser);
        // The sessions live in the world and not in the connection, which is how one can outlast
        // its socket.
        auto& data = fixture->world().part<GatewayData>();
        const QString demo = fixture->demoUser()->userId;
        auto first = connectTo(0);
        QVERIFY(first);
        first->command(QStringLiteral("IDENTIFY"), {{QStringLiteral("token"), fixture->signIn(demo).accessToken}});
        QVERIFY(first->waitForFrames(1));
        const QString sessionId = first->dataAt(0).value(QLatin1String("session_id")).toString();
        const QString channelId = fixture->world().servers().front().channels.front().channelId;
        first->command(QStringLiteral("SUBSCRIBE"), {{QStringLiteral("channel_id"), channelId}});
        // SUBSCRIBE sends no answer to wait for, so the test polls the session. It looks the
        // session up anew each time and checks for null first.
        QTRY_VERIFY(data.session(sessionId) && data.session(sessionId)->channels.contains(channelId));

        QCOMPARE(fixture->control().dropGatewayConnections(GatewayTarget::server(serverA)), 1);
        // A connection id of 0 marks a session that no socket holds. The event below must be
        // published after this point, or it could go to the old connection instead of being kept.
        QTRY_COMPARE(data.session(sessionId)->connectionId, 0);
        // What happens while nobody holds the session is kept for it.
        data.publishToChannel(fixture->service().gateway(), serverA, channelId, QStringLiteral("MESSAGE_CREATE"),
                              {{QStringLiteral("message_id"), QStringLiteral("m1")}, {QStringLiteral("channel_id"), channelId}});

        const User& other = fixture->world().addUser(QStringLiteral("other@corvidhall.test"), QStringLiteral("pw-123456"),
                                                     QStringLiteral("other-%1").arg(sameUser), QStringLiteral("Other"));
        // On the same listener as the first connection, so that the token is all that differs
        // between the rows.
        auto second = connectTo(0);
        QVERIFY(second);
        const QString token = fixture->signIn(sameUser ? demo : other.userId).accessToken;
        // The last argument is the number of the last event the client has seen, which is READY's
        // 1.
        second->command(QStringLiteral("RESUME"), {{QStringLiteral("token"), token}, {QStringLiteral("session_id"), sessionId}}, 1);
        if (sameUser) {
            QVERIFY(second->waitForFrames(2));
            QCOMPARE(second->eventAt(0), QStringLiteral("MESSAGE_CREATE"));
            // The replayed event keeps the number it got while nobody was connected, and comes
            // before RESUMED, so the client sees the numbers without a gap.
            QCOMPARE(second->frameAt(0).value(QLatin1String("s")).toInt(), 2);
            QCOMPARE(second->eventAt(1), QStringLiteral("RESUMED"));
            QCOMPARE(second->frameAt(1).value(QLatin1String("s")).toInt(), 3);
        } else {
            QVERIFY(second->waitForFrames(1));
            QCOMPARE(second->eventAt(0), QStringLiteral("INVALID_SESSION"));
            // An unwanted replay has no signal to wait for. The short wait gives it time to arrive
            // before the count is checked.
            QTest::qWait(50);
            QCOMPARE(second->frames.size(), 1);
        }
    }

    void subscriptionsNeedMembership_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("ownServersChannel");
        QTest::addColumn<bool>("subscribed");
        // The columns are whether the user belongs to the server, whether the channel is the
        // connected server's own, and the expected outcome. Just the first row has both conditions
        // met; the other two miss one each.
        QTest::newRow("member, channel of this server") << true << true << true;
        QTest::newRow("member, channel of another server") << true << false << false;
        QTest::newRow("not a member") << false << true << false;
    }

    // The refusal is silent: no error frame tells the client about it. The result is therefore
    // read from the session in the world and not from the socket.
    void subscriptionsNeedMembership()
    {
        QFETCH(bool, member);
        QFETCH(bool, ownServersChannel);
        QFETCH(bool, subscribed);
        QString userId = fixture->demoUser()->userId;
        if (!member) {
            // A new account belongs to no community server until it joins one. The time in the
            // address and the handle keeps them apart from users that other tests have added to
            // the shared world.
            userId = fixture->world().addUser(QStringLiteral("stranger%1@corvidhall.test").arg(QDateTime::currentMSecsSinceEpoch()),
                                              QStringLiteral("pw-123456"), QStringLiteral("s%1").arg(QDateTime::currentMSecsSinceEpoch()),
                                              QStringLiteral("Stranger")).userId;
        }
        auto client = connectTo(0);
        QVERIFY(client);
        client->command(QStringLiteral("IDENTIFY"), {{QStringLiteral("token"), fixture->signIn(userId).accessToken}});
        QVERIFY(client->waitForFrames(1));
        const QString sessionId = client->dataAt(0).value(QLatin1String("session_id")).toString();
        const auto& servers = fixture->world().servers();
        // The connection is to the first server, so a channel of the last one is a channel of
        // another server. The demo user is signed in either way.
        const QString channelId = (ownServersChannel ? servers.front() : servers.back()).channels.front().channelId;
        client->command(QStringLiteral("SUBSCRIBE"), {{QStringLiteral("channel_id"), channelId}});
        // A heartbeat after the subscription: its answer shows the subscription was handled.
        client->command(QStringLiteral("HEARTBEAT"), {}, 1);
        QVERIFY(client->waitForFrames(2));
        // The second frame is the acknowledgement, right after READY, which confirms that
        // SUBSCRIBE produced no frame. Acknowledgements carry no "s".
        QCOMPARE(client->frames.at(1), QStringLiteral("{\"t\":\"HEARTBEAT_ACK\",\"d\":{}}"));
        const GatewaySession* session = fixture->world().part<GatewayData>().session(sessionId);
        // The refused rows need this too: without a session there would be no subscription either,
        // and the check below would have no meaning.
        QVERIFY(session);
        QCOMPARE(session->channels.contains(channelId), subscribed);
    }

    void directMessageSubscriptionsNeedMembership_data()
    {
        QTest::addColumn<bool>("member");
        QTest::newRow("member of the conversation") << true;
        QTest::newRow("outsider") << false;
    }

    // The same idea as for server channels, but on the global service, with membership decided by
    // the conversation's member list.
    void directMessageSubscriptionsNeedMembership()
    {
        QFETCH(bool, member);
        const QString demo = fixture->demoUser()->userId;
        // A bool is formatted as 1 or 0, so the two rows add users with different addresses and
        // handles to the shared world.
        const QString other = fixture->world().addUser(QStringLiteral("dm%1@corvidhall.test").arg(member), QStringLiteral("pw-123456"),
                                                       QStringLiteral("dm-%1").arg(member), QStringLiteral("Dm")).userId;
        // In the outsider row the conversation exists but lists the other user alone, so the
        // refusal comes from the membership and not from an unknown channel.
        const QStringList members = member ? QStringList{demo, other} : QStringList{other};
        const QString dmId = fixture->world().part<DmData>().addChannel(members, false, QString(), other).dmChannelId;
        auto client = connectTo(-1);
        QVERIFY(client);
        client->command(QStringLiteral("IDENTIFY"), {{QStringLiteral("token"), fixture->signIn(demo).accessToken}});
        QVERIFY(client->waitForFrames(1));
        const QString sessionId = client->dataAt(0).value(QLatin1String("session_id")).toString();
        client->command(QStringLiteral("DM_SUBSCRIBE"), {{QStringLiteral("channel_id"), dmId}});
        client->command(QStringLiteral("HEARTBEAT"), {}, 1);
        // The acknowledgement again shows that the DM_SUBSCRIBE sent before it has been handled.
        QVERIFY(client->waitForFrames(2));
        QCOMPARE(fixture->world().part<GatewayData>().session(sessionId)->channels.contains(dmId), member);
    }

    // Works through the control routes on a single connection and counts frames as it goes: READY
    // is the first text frame, the malformed burst brings the count to 4, and the invalidation is
    // the fifth. The expected totals depend on this order, so a new step has to adjust the ones
    // after it.
    void faultSwitchesOverHttp()
    {
        Http http;
        // Control routes exist on the global listener, even when they act on a connection to a
        // community server. Waiting for the HTTP answer runs the event loop and so also moves the
        // WebSocket along.
        const auto post = [&](const QString& path, const QJsonObject& body) {
            return http.send("POST", DevServiceFixture::url(fixture->globalUrl(), path), Http::json(body));
        };
        auto client = connectTo(0);
        QVERIFY(client);
        client->command(QStringLiteral("IDENTIFY"), {{QStringLiteral("token"), fixture->signIn(fixture->demoUser()->userId).accessToken}});
        QVERIFY(client->waitForFrames(1));

        QCOMPARE(post(QStringLiteral("/_control/gateway/heartbeat-acks"), {{QStringLiteral("answer"), false}}).status, 200);
        client->command(QStringLiteral("HEARTBEAT"), {}, 1);
        // A value that is not a boolean is refused rather than read as false.
        QCOMPARE(post(QStringLiteral("/_control/gateway/heartbeat-acks"), {{QStringLiteral("answer"), QStringLiteral("no")}}).status, 422);
        QCOMPARE(post(QStringLiteral("/_control/gateway/heartbeat-acks"), {{QStringLiteral("answer"), true}}).status, 200);

        // Client collects text frames, so the binary one needs its own spy, made before the burst
        // is requested.
        QSignalSpy binary(&client->socket, &QWebSocket::binaryMessageReceived);
        const auto malformed = post(QStringLiteral("/_control/gateway/malformed"), {{QStringLiteral("listener"), serverA}});
        // Counts connections reached, not frames: the answer is 1 although three text frames and a
        // binary one arrive.
        QCOMPARE(malformed.json().value(QLatin1String("delivered")).toInt(), 1);
        QVERIFY(client->waitForFrames(4));
        QTRY_COMPARE(binary.size(), 1);
        // The heartbeat sent while acknowledgements were off stayed unanswered.
        QVERIFY(!client->frames.contains(QStringLiteral("{\"t\":\"HEARTBEAT_ACK\",\"d\":{}}")));

        const auto invalidated = post(QStringLiteral("/_control/gateway/invalidate"), {{QStringLiteral("resumable"), true}});
        QCOMPARE(invalidated.json().value(QLatin1String("delivered")).toInt(), 1);
        QVERIFY(client->waitForFrames(5));
        // The flag from the request body appears in the frame unchanged.
        QCOMPARE(client->frames.last(), QStringLiteral("{\"t\":\"INVALID_SESSION\",\"d\":{\"resumable\":true}}"));

        QSignalSpy lost(&client->socket, &QWebSocket::disconnected);
        const auto restarted = post(QStringLiteral("/_control/gateway/restart"), {});
        // Still 1, so neither the malformed frames nor the invalidation had ended the connection.
        QCOMPARE(restarted.json().value(QLatin1String("dropped")).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
    }

    // The HTTP side of pushFrame and dropGatewayConnections, with the results returned as
    // "delivered" and "dropped".
    void controlOverHttpPushesAndDrops()
    {
        auto client = connectTo(0);
        QVERIFY(client);
        Http http;
        const QUrl push = DevServiceFixture::url(fixture->globalUrl(), QStringLiteral("/_control/gateway/push"));
        // The frame travels as a string inside the JSON body and is passed on as it stands, so its
        // inner quotes have to be escaped here. This is also what allows a test to push text that
        // is not valid JSON.
        const auto pushed = http.send("POST", push,
                                      Http::json({{QStringLiteral("frame"), QStringLiteral("{\"t\":\"X\"}")},
                                                  {QStringLiteral("listener"), serverA}}));
        QCOMPARE(pushed.status, 200);
        QCOMPARE(pushed.json().value(QLatin1String("delivered")).toInt(), 1);
        QVERIFY(client->waitForFrames(1));
        QCOMPARE(client->frames.first(), QStringLiteral("{\"t\":\"X\"}"));

        // A frame that is not a string is refused with 422 and not converted to "5".
        QCOMPARE(http.send("POST", push, Http::json({{QStringLiteral("frame"), 5}})).status, 422);

        QSignalSpy lost(&client->socket, &QWebSocket::disconnected);
        // Sent without a body, which means no target and so drops every connection.
        const auto dropped = http.send("POST", DevServiceFixture::url(fixture->globalUrl(), QStringLiteral("/_control/gateway/drop")));
        QCOMPARE(dropped.json().value(QLatin1String("dropped")).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
    }
};

// Runs the tests under a QCoreApplication: sockets and QTRY macros need an event loop, but no
// display.
QTEST_GUILESS_MAIN(GatewayTest)
#include "GatewayTest.moc"
