// The signed-in window in process, against the local service: after a burst of messages into the
// channel on screen has been shown, the window draws nothing more until something changes.
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "QmlModules.h"
#include "app/CorvidHallApp.h"
#include "core/state/Microtask.h"
#include "core/theme/AppTheme.h"
#include "features/channels/ChannelNotifier.h"
#include "features/conversation/ConversationNotifier.h"
#include "support/ClientHarness.h"
#include "support/DevServiceFixture.h"
#include "support/QuickItems.h"

using namespace ch;
using namespace ch::test;

namespace {

// Drains microtasks and runs the event loop between checks, so that queued state changes can reach
// the condition. The limit counts rounds of 10 ms, 500 for the default 5000; time spent inside the
// condition comes on top, as with framesIn(300) below.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    for (int i = 0; i < timeoutMs / 10 && !condition(); ++i) {
        drainMicrotasks();
        QTest::qWait(10);
    }
    // Checked once more, so a change during the last wait still counts; the condition may
    // therefore run again after it was true and has to bear repeating.
    return condition();
}

} // namespace

class IdleAfterBurstTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<ClientHarness> client;
    std::unique_ptr<CorvidHallApp> app;

    QQuickItem* root() { return app->window()->contentItem(); }
    QQuickItem* visibleItem(const QString& name) { return findVisibleQuickItem(root(), name); }
    QObject* shellModel() { return findQuickItem(root(), QStringLiteral("appShellWrapper"))->property("model").value<QObject*>(); }

    // The frames the window draws in `ms`.
    int framesIn(int ms)
    {
        // The spy hears the signal only while it lives, so frames drawn before this call do not
        // count. The wait runs the event loop, without which the window could not draw.
        QSignalSpy frames(app->window(), &QQuickWindow::frameSwapped);
        QTest::qWait(ms);
        return int(frames.count());
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
        service = std::make_unique<DevServiceFixture>();
        client = std::make_unique<ClientHarness>(*service);
        ProviderContainer::setApp(&client->c());
        QVERIFY(client->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        app = std::make_unique<CorvidHallApp>(client->c(), QStringList{});
        // Fixes the system languages, so that the run does not depend on the machine's locale.
        app->language().setSystemLanguages({QStringLiteral("en-US")});
        QVERIFY(app->run());
        QVERIFY(waitFor([&] { return visibleItem(QStringLiteral("friendsScreen")) != nullptr; }));
    }

    void cleanupTestCase()
    {
        // The reverse of the set-up: the app holds the client's container, the global pointer
        // refers to it, and the client was built on the service, so each goes before what it uses.
        app.reset();
        ProviderContainer::setApp(nullptr);
        client.reset();
        service.reset();
    }

    // 250 messages from another member, as fast as the gateway brings them, with the pointer
    // over the list; once they are shown and the snack bars and hover effects have played out,
    // three seconds pass without a frame.
    void burstLeavesTheWindowIdle()
    {
        const devservice::CommunityServer& server = service->world().servers().front();
        QString otherId;
        for (const QString& id : server.memberIds)
            if (id != service->demoUser()->userId)
                otherId = id;
        // The loop leaves the last member that is not the demo user; empty would mean that the
        // server has nobody else to write the messages.
        QVERIFY(!otherId.isEmpty());
        QVERIFY(QMetaObject::invokeMethod(shellModel(), "selectServer", Q_ARG(QString, server.serverId)));
        QQuickItem* screen = nullptr;
        QVERIFY(waitFor([&] { return (screen = visibleItem(QStringLiteral("chatScreen"))) != nullptr; }));
        const QString channelId = screen->property("channelId").toString();
        const ConversationRef key{CsChannelRef{channelId, server.serverId}};
        // The burst waits until the client's channel state knows this channel's server.
        QVERIFY(waitFor([&] { return client->c().read(channelProvider).channelServerMap.contains(channelId); }));
        QTest::mouseMove(app->window(), screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2)).toPoint());
        // The window has to be still before the burst as well, or frames left from opening the
        // page would be mixed with those the messages cause.
        QVERIFY(waitFor([&] { return framesIn(300) == 0; }, 10000));

        constexpr int burst = 250;
        const QDateTime at = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < burst; ++i) {
            // Each message is one millisecond younger than the one before: burst-249 is 249 ms
            // after burst-0, which makes it the one expected last in the conversation.
            const QJsonObject message{{"message_id", QStringLiteral("burst-%1").arg(i)},
                                      {"channel_id", channelId},
                                      {"author_id", otherId},
                                      {"content", QStringLiteral("burst message %1").arg(i)},
                                      {"created_at", at.addMSecs(i).toString(Qt::ISODateWithMs)}};
            const QJsonObject frame{{"t", "MESSAGE_CREATE"}, {"d", message}};
            service->control().pushFrame(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)),
                                         devservice::GatewayTarget{server.serverId, service->demoUser()->userId});
            // Lets the event loop run for 5 ms at i = 0, 10, up to 240, so that messages arrive
            // while the window is already showing others.
            if (i % 10 == 0)
                QTest::qWait(5);
        }
        QVERIFY(waitFor([&] {
            const QList<Message>& messages = client->c().read(conversationProvider(key)).messages;
            return !messages.isEmpty() && messages.last().messageId() == QStringLiteral("burst-%1").arg(burst - 1);
        }, 20000));
        // What the burst set going (snack bars, the last rows' layout) ends within a few seconds.
        QVERIFY(waitFor([&] { return framesIn(500) == 0; }, 15000));
        // Stricter than the wait above, which a pause of 500 ms satisfies: a single frame fails
        // here, so something that redraws once a second is caught too.
        QCOMPARE(framesIn(3000), 0);
    }
};

QTEST_MAIN(IdleAfterBurstTest)
#include "IdleAfterBurstTest.moc"
