// The local service stopped and started again with its world kept, while a client is signed in:
// the community servers come back at their addresses and the client reconnects to them on its
// own; while a server is down the channel view's line says so; nothing written before is lost.
#include "support/ClientHarness.h"
#include "support/TaskRunner.h"

#include "core/api/ChannelApi.h"
#include "core/api/MessageApi.h"
#include "core/servers/ServerState.h"
#include "features/servers/ServerConnectionWatch.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace ch;
using namespace ch::test;

class ServiceRestartTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcess service;
    quint16 port = 0;

    bool startService()
    {
        service.start(QStringLiteral(DEVSERVICE_EXE),
                      {QStringLiteral("--port"), QString::number(port), QStringLiteral("--world-file"),
                       dir.filePath(QStringLiteral("world.sqlite"))});
        if (!service.waitForStarted())
            return false;
        // Up once it says where it listens.
        QString out;
        return QTest::qWaitFor([&] {
            service.waitForReadyRead(50);
            out += QString::fromUtf8(service.readAllStandardOutput());
            return out.contains(QStringLiteral("listening on"));
        }, 15000);
    }

    bool stopService()
    {
        ::kill(pid_t(service.processId()), SIGTERM);
        return service.waitForFinished(10000) && service.exitCode() == 0;
    }

    // The servers whose gateway is connected (the demo world keeps one server that is always down).
    static QStringList connected(ClientHarness& client)
    {
        QStringList out;
        for (const Server& s : client.c().read(serverProvider).servers)
            if (client.c().read(csServerConnectionStateProvider(s.csUrl())) == GatewayConnectionState::connected)
                out.append(s.serverId());
        std::sort(out.begin(), out.end());
        return out;
    }

private slots:
    void initTestCase()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        QVERIFY(startService());
    }

    void cleanupTestCase()
    {
        if (service.state() == QProcess::Running)
            stopService();
    }

    void serversReconnectAndNothingIsLost()
    {
        auto client = std::make_unique<ClientHarness>(QStringLiteral("http://127.0.0.1:%1").arg(port));
        ProviderContainer::setApp(&client->c());
        QVERIFY(client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        std::vector<Subscription> kept;
        kept.push_back(client->c().listen(csGatewayClientsProvider, [](const auto*, const auto&) {}));
        QVERIFY(QTest::qWaitFor([&] { return connected(*client).size() > 1; }, 15000));
        QTest::qWait(500);  // the others that connect at all
        const QStringList up = connected(*client);
        const QList<Server> before = client->c().read(serverProvider).servers;

        // Something written on the first server before the restart.
        const Server& server = *client->c().read(serverProvider).find(up.first());
        client->c().read(serverProvider.notifier()).selectServer(server.serverId());
        const QList<Channel> channels = valueOf(client->c().read(apiClientProvider)->channels()->getChannels(server.serverId()));
        QVERIFY(!channels.isEmpty());
        const QString channelId = channels.first().channelId();
        const Message sent = valueOf(client->c().read(apiClientProvider)->messages()->sendMessage(
            channelId, QStringLiteral("before the restart")));

        ServerConnectionWatch line;
        line.setServerId(server.serverId());
        QVERIFY(!line.unreachable());
        QCOMPARE(line.serverName(), server.name());

        QVERIFY(stopService());
        QTRY_VERIFY_WITH_TIMEOUT(line.unreachable(), 10000);
        QVERIFY(startService());
        // The reconnect's back-off grows while the service is down; a few seconds bring it back.
        QVERIFY(QTest::qWaitFor([&] { return connected(*client) == up; }, 45000));
        QTRY_VERIFY_WITH_TIMEOUT(!line.unreachable(), 5000);

        // The same servers at the same addresses, and the message is still there.
        QList<QString> beforeUrls, afterUrls;
        for (const Server& s : before)
            beforeUrls.append(s.serverId() + QLatin1Char(' ') + s.csUrl());
        for (const Server& s : client->c().read(serverProvider).servers)
            afterUrls.append(s.serverId() + QLatin1Char(' ') + s.csUrl());
        std::sort(beforeUrls.begin(), beforeUrls.end());
        std::sort(afterUrls.begin(), afterUrls.end());
        QCOMPARE(afterUrls, beforeUrls);
        const QList<Message> page = valueOf(client->c().read(apiClientProvider)->messages()->getMessages(channelId));
        QVERIFY(std::any_of(page.cbegin(), page.cend(), [&](const Message& m) {
            return m.messageId() == sent.messageId() && m.content() == QLatin1String("before the restart");
        }));

        kept.clear();
        ProviderContainer::setApp(nullptr);
        client.reset();
    }
};

QTEST_MAIN(ServiceRestartTest)
#include "ServiceRestartTest.moc"
