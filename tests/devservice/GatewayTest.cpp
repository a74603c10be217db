// The gateway WebSocket of the local service: the upgrade on every listener's gateway path, pushed
// frames reaching the right sockets, command handlers, and dropped connections.
#include "Http.h"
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
    QWebSocket socket;
    QStringList frames;

    Client()
    {
        socket.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& frame) { frames.append(frame); });
    }

    bool open(const QUrl& url)
    {
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(url);
        return connected.wait(10000);
    }

    bool waitForFrames(int count)
    {
        return QTest::qWaitFor([&] { return frames.size() >= count; }, 10000);
    }
};

}  // namespace

class GatewayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    QString serverA;
    QString serverB;

    // Opens a client on a listener (-1: global) and waits until the hub has registered it.
    std::unique_ptr<Client> connectTo(int listener, int* connectionId = nullptr)
    {
        const QString base = listener < 0 ? fixture->globalUrl() : fixture->csUrls().at(listener);
        QSignalSpy opened(&fixture->service().gateway(), &GatewayHub::connectionOpened);
        auto client = std::make_unique<Client>();
        if (!client->open(DevServiceFixture::gatewayUrl(base)))
            return nullptr;
        if (opened.isEmpty() && !opened.wait(10000))
            return nullptr;
        if (connectionId)
            *connectionId = opened.first().first().toInt();
        return client;
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        serverA = fixture->world().servers().front().serverId;
        serverB = fixture->world().servers().back().serverId;
        // A command of these tests only: answers with an event that echoes the command's data.
        fixture->service().gateway().onCommand(Backend::Any, QStringLiteral("ECHO"),
                                               [](GatewayConnection& connection, const QJsonObject& data, const QJsonObject&) {
                                                   connection.sendEvent(QStringLiteral("ECHOED"), data);
                                               });
    }

    void cleanup()
    {
        fixture->control().clearJournal();
        fixture->control().dropGatewayConnections();
        QTRY_VERIFY(fixture->service().gateway().connections().isEmpty());
    }

    void upgradeOnGatewayPathOfEveryListener_data()
    {
        QTest::addColumn<int>("listener");
        QTest::newRow("global service") << -1;
        QTest::newRow("community server") << 0;
    }

    void upgradeOnGatewayPathOfEveryListener()
    {
        QFETCH(int, listener);
        int id = 0;
        auto client = connectTo(listener, &id);
        QVERIFY(client);
        GatewayConnection* connection = fixture->service().gateway().connection(id);
        QVERIFY(connection);
        QCOMPARE(connection->listener().id, listener < 0 ? ListenerInfo::globalId() : serverA);
        QCOMPARE(connection->listener().kind, listener < 0 ? Backend::Global : Backend::Community);
        // The upgrade request is journaled like any other request.
        const JournalEntry upgrade = fixture->control().journal().last();
        QCOMPARE(upgrade.path, QStringLiteral("/api/v1/gateway"));
        QCOMPARE(upgrade.listener, connection->listener().id);
        QCOMPARE(upgrade.header("upgrade").toLower(), QByteArray("websocket"));

        const QString frame = QStringLiteral("{\"t\":\"HELLO\",\"d\":{\"heartbeat_interval_ms\":45000}}");
        QCOMPARE(fixture->control().pushFrame(frame), 1);
        QVERIFY(client->waitForFrames(1));
        QCOMPARE(client->frames, QStringList{frame});
    }

    void upgradeOnAnotherPathIsClosed()
    {
        QSignalSpy opened(&fixture->service().gateway(), &GatewayHub::connectionOpened);
        Client client;
        QSignalSpy disconnected(&client.socket, &QWebSocket::disconnected);
        client.socket.open(QUrl(QString(fixture->csUrls().at(1)).replace(0, 4, QStringLiteral("ws")) + QStringLiteral("/api/v1/elsewhere")));
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QCOMPARE(client.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QVERIFY(opened.isEmpty());
        QVERIFY(fixture->service().gateway().connections().isEmpty());
    }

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
        fixture->service().gateway().connection(aliceA)->setUserId(QStringLiteral("u-1"));

        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-a"), GatewayTarget::server(serverA)), 1);
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-global"), GatewayTarget::global()), 1);
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-user"), GatewayTarget::user(QStringLiteral("u-1"))), 2);
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-user-on-b"), GatewayTarget{serverB, QStringLiteral("u-1")}), 0);
        QCOMPARE(fixture->control().pushFrame(QStringLiteral("to-all")), 3);

        QVERIFY(onB->waitForFrames(1));
        QVERIFY(onA->waitForFrames(3));
        QVERIFY(onGlobal->waitForFrames(3));
        QCOMPARE(onA->frames, QStringList({QStringLiteral("to-a"), QStringLiteral("to-user"), QStringLiteral("to-all")}));
        QCOMPARE(onGlobal->frames, QStringList({QStringLiteral("to-global"), QStringLiteral("to-user"), QStringLiteral("to-all")}));
        QCOMPARE(onB->frames, QStringList({QStringLiteral("to-all")}));
    }

    void commandsReachTheirHandlerAndEventsCarrySequenceNumbers()
    {
        int id = 0;
        auto client = connectTo(1, &id);
        QVERIFY(client);
        QSignalSpy received(&fixture->service().gateway(), &GatewayHub::frameReceived);
        client->socket.sendTextMessage(QStringLiteral("not json"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"UNKNOWN\",\"d\":{}}"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"ECHO\",\"d\":{\"n\":1}}"));
        client->socket.sendTextMessage(QStringLiteral("{\"op\":\"ECHO\",\"d\":{\"n\":2}}"));
        QVERIFY(client->waitForFrames(2));
        QCOMPARE(received.size(), 4);
        QCOMPARE(received.at(0).at(0).toInt(), id);
        QCOMPARE(received.at(0).at(1).toString(), QStringLiteral("not json"));
        QCOMPARE(client->frames, QStringList({QStringLiteral("{\"t\":\"ECHOED\",\"s\":1,\"d\":{\"n\":1}}"),
                                              QStringLiteral("{\"t\":\"ECHOED\",\"s\":2,\"d\":{\"n\":2}}")}));

        // Events from route handlers go through the hub with the same numbering.
        QCOMPARE(fixture->service().gateway().emitEvent(GatewayTarget::server(serverB), QStringLiteral("PING"), {}), 1);
        QVERIFY(client->waitForFrames(3));
        QCOMPARE(client->frames.last(), QStringLiteral("{\"t\":\"PING\",\"s\":3,\"d\":{}}"));
    }

    void dropEndsConnectionsWithoutClosingHandshake()
    {
        auto onA = connectTo(0);
        auto onB = connectTo(1);
        QVERIFY(onA && onB);
        QSignalSpy lostA(&onA->socket, &QWebSocket::disconnected);
        QSignalSpy lostB(&onB->socket, &QWebSocket::disconnected);
        QCOMPARE(fixture->control().dropGatewayConnections(GatewayTarget::server(serverA)), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lostA.size(), 1, 10000);
        QTRY_COMPARE(fixture->service().gateway().connections().size(), 1);
        QVERIFY(lostB.isEmpty());

        QCOMPARE(fixture->control().dropGatewayConnections(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lostB.size(), 1, 10000);
    }

    void controlOverHttpPushesAndDrops()
    {
        auto client = connectTo(0);
        QVERIFY(client);
        Http http;
        const QUrl push = DevServiceFixture::url(fixture->globalUrl(), QStringLiteral("/_control/gateway/push"));
        const auto pushed = http.send("POST", push,
                                      Http::json({{QStringLiteral("frame"), QStringLiteral("{\"t\":\"X\"}")},
                                                  {QStringLiteral("listener"), serverA}}));
        QCOMPARE(pushed.status, 200);
        QCOMPARE(pushed.json().value(QLatin1String("delivered")).toInt(), 1);
        QVERIFY(client->waitForFrames(1));
        QCOMPARE(client->frames.first(), QStringLiteral("{\"t\":\"X\"}"));

        QCOMPARE(http.send("POST", push, Http::json({{QStringLiteral("frame"), 5}})).status, 422);

        QSignalSpy lost(&client->socket, &QWebSocket::disconnected);
        const auto dropped = http.send("POST", DevServiceFixture::url(fixture->globalUrl(), QStringLiteral("/_control/gateway/drop")));
        QCOMPARE(dropped.json().value(QLatin1String("dropped")).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
    }
};

QTEST_GUILESS_MAIN(GatewayTest)
#include "GatewayTest.moc"
