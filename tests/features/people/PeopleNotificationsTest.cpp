// The notifications the people stores raise, end to end: a second account of the local service
// sends the demo account a direct message, a friend request and a call; the demo client's stores
// put them on the app event bus and the notification service decides. The operating-system
// notifications and the players are recorded; snack bars and navigation are the real ones.
#include "support/ClientHarness.h"
#include "support/SignedInApi.h"

#include "core/notifications/FakeClipPlayer.h"
#include "core/notifications/RecordingPlatformNotifier.h"

#include "features/dms/DmListNotifier.h"
#include "features/friends/FriendNotifier.h"

#include "core/notifications/NotificationHooks.h"
#include "core/notifications/NotificationService.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/router/RouterProvider.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Microtask.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/Control.h"

#include <QQuickItem>
#include "devservice/world/DmData.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// Upper limit in milliseconds for each wait; a condition that holds sooner ends it.
constexpr int waitMs = 10000;
} // namespace

// Every test starts from its own service, client and empty recorders. A second account acts
// through the service's API, and nothing is put on the bus by hand, so a failure may lie anywhere
// between the gateway and the notification service. In the tests routePayload() takes the place of
// a click on a notification.
class PeopleNotificationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    // The recorders are shared with the client's providers: the client writes to them and the
    // tests read the same objects.
    std::shared_ptr<RecordingPlatformNotifier> platform;
    std::shared_ptr<PlayerLog> players;
    std::shared_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<ClientHarness> demo;
    std::shared_ptr<NotificationService> service;
    std::unique_ptr<QQuickItem> host;
    std::vector<Subscription> keep;
    // How often the third notification hook has run; init() sets it back to zero.
    int answered = 0;

    QString idOf(const QString& handle) { return fixture->world().userByHandle(handle)->userId; }
    SnackBarQueue& snackBars() { return *ViewRoutines::instance()->snackBars(); }
    QString location() { return demo->c().read(routerProvider)->location(); }
    QStringList sounds() const { return players->calls.filter(QStringLiteral(" open ")); }
    void setForeground(bool foreground)
    {
        lifecycle->notify(foreground ? Qt::ApplicationActive : Qt::ApplicationInactive);
    }
    // Gives an API client for another account, independent of the demo client; the caller owns it
    // and must keep it for as long as it sends.
    std::unique_ptr<SignedInApi> as(const QString& handle)
    {
        auto api = std::make_unique<SignedInApi>(*fixture);
        api->signInAs(idOf(handle));
        return api;
    }
    // A direct message between the demo account and `handle`, made by `handle`.
    QString dmWith(SignedInApi& other)
    {
        // The other account creates the channel. A failure gives an empty id, which the tests
        // check before they use it.
        const auto channel = runToEnd(other.api->dms()->createDm(idOf(QStringLiteral("demo"))));
        return channel.ok() ? channel.value->dmChannelId() : QString();
    }

private slots:
    void init()
    {
        fixture = std::make_unique<DevServiceFixture>();
        platform = std::make_shared<RecordingPlatformNotifier>();
        players = std::make_shared<PlayerLog>();
        lifecycle = std::make_shared<AppLifecycle>();
        answered = 0;
        // A local copy for the lambda to capture, so the player factory shares ownership of the
        // log and does not depend on this object's member.
        auto log = players;
        demo = std::make_unique<ClientHarness>(
            *fixture,
            std::vector<Override>{
                overrideWithValue(platformNotifierProvider, std::shared_ptr<PlatformNotifier>(platform)),
                overrideWithValue(soundServiceProvider,
                                  std::make_shared<SoundService>([log] { return std::make_unique<FakeClipPlayer>(log); })),
                overrideWithValue(appLifecycleProvider, lifecycle),
                overrideWithValue(routerAuthViewProvider, RouterAuthView{QStringLiteral("AuthAuthenticated"), true, false}),
            });
        QVERIFY(demo->signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password")));
        // A listener that does nothing: it is there to keep the stores and the gateway connection
        // alive, since they are what turns service events into bus events.
        const auto none = [](const auto*, const auto&) {};
        keep.push_back(demo->c().listen(dmListProvider, none));
        keep.push_back(demo->c().listen(friendProvider, none));
        keep.push_back(demo->c().listen(qorGatewayClientProvider, none));
        demo->c().read(notificationHooksProvider.notifier()).set(NotificationHooks{{}, {}, [this]() -> QCoro::Task<void> {
                                                                                        ++answered;
                                                                                        co_return;
                                                                                    }});
        // A known starting place, so that the locations checked after a tap or a click can only
        // come from the notification.
        demo->c().read(routerProvider)->go(QStringLiteral("/"));
        service = demo->c().read(notificationServiceProvider);
        host = std::make_unique<QQuickItem>();
        // The snack bars are real and need a registered host item to work on.
        ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
        auto client = demo->c().read(qorGatewayClientProvider);
        // A session id means that the gateway connection is established. An event caused before
        // that could miss the client.
        QVERIFY(QTest::qWaitFor([&] { return client->sessionId().has_value(); }, waitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!demo->c().read(dmListProvider).dmChannels.isEmpty(), waitMs);
        // Work still queued from signing in is run first and the snack bars are cleared after it;
        // the other way round, a late one could be taken for a test's own.
        drainMicrotasks();
        snackBars().clear();
    }

    // The order matters: the host is unregistered while it still exists, the service and the
    // subscriptions go before the client they came from, and the fixture goes after the client
    // that was built on it. Microtasks queued by this teardown are run at the end, so they do not
    // leak into the next test.
    void cleanup()
    {
        ViewRoutines::instance()->unregisterHost(host.get());
        snackBars().clear();
        host.reset();
        service.reset();
        keep.clear();
        demo.reset();
        fixture.reset();
        drainMicrotasks();
    }

    // A direct message from another account while the window is in the background gives the
    // operating-system notification (the text cut at 80 characters) and the sound; clicking it
    // opens the conversation. The user's own message gives nothing.
    void directMessageFromAnotherAccountInTheBackground()
    {
        setForeground(false);
        auto chough = as(QStringLiteral("chough"));
        const QString dmId = dmWith(*chough);
        QVERIFY(!dmId.isEmpty());
        // The sentence has 37 characters with its closing space, and 70 more make 107, well over
        // the limit. The body shown is thus the sentence, 43 times "k" and the ellipsis.
        const QString text = QStringLiteral("Are you coming to the roost tonight? ") + QString(70, u'k');
        QVERIFY(runToEnd(chough->api->dms()->sendDmMessage(dmId, text)).ok());
        QVERIFY(QTest::qWaitFor([&] { return !platform->shown.isEmpty(); }, waitMs));

        const PlatformNotification n = platform->shown.constFirst();
        QCOMPARE(n.title, QStringLiteral("Chough"));
        QCOMPARE(n.body, text.left(80) + QStringLiteral("…"));
        QCOMPARE(n.payload, QStringLiteral("dm:") + dmId);
        QCOMPARE(n.channelId, QStringLiteral("messages_v1"));
        // Exactly one player opened one file: the sound is not played twice for one message.
        QCOMPARE(sounds(), QStringList({"1 open asset:///assets/sounds/ping.wav"}));
        QCOMPARE(snackBars().phase(), SnackBarQueue::Phase::Hidden);

        service->routePayload(*n.payload);
        QCOMPARE(location(), QStringLiteral("/dms/") + dmId);

        // A second connection of the demo account itself, as if the user wrote from another
        // device.
        SignedInApi self(*fixture);
        QVERIFY(runToEnd(self.api->dms()->sendDmMessage(dmId, QStringLiteral("on my way"))).ok());
        // Nothing is expected, so there is no condition to wait for; the pause gives a wrong
        // notification time to appear.
        QTest::qWait(300);
        QCOMPARE(platform->shown.size(), 1);
    }

    void friendRequestInTheForegroundShowsASnackBar()
    {
        setForeground(true);
        auto treepie = as(QStringLiteral("treepie"));
        QVERIFY(runToEnd(treepie->api->friends()->sendFriendRequest(idOf(QStringLiteral("demo")))).ok());
        // In the foreground the same request leads to a snack bar and a sound, and the list of
        // system notifications stays empty.
        QVERIFY(QTest::qWaitFor([&] { return snackBars().phase() == SnackBarQueue::Phase::Showing; }, waitMs));
        QCOMPARE(snackBars().text(), QStringLiteral("Friend Request: Treepie sent you a friend request"));
        QVERIFY(platform->shown.isEmpty());
        QCOMPARE(sounds().size(), 1);
        // A tap has to lead to the same place as a click on the system notification in the next
        // test.
        snackBars().tap();
        QCOMPARE(location(), QStringLiteral("/friends"));
    }

    void friendRequestInTheBackgroundIsAnOsNotification()
    {
        setForeground(false);
        auto treepie = as(QStringLiteral("treepie"));
        QVERIFY(runToEnd(treepie->api->friends()->sendFriendRequest(idOf(QStringLiteral("demo")))).ok());
        QVERIFY(QTest::qWaitFor([&] { return !platform->shown.isEmpty(); }, waitMs));
        // The payload carries no id, because it opens the friends page and not a single request.
        QCOMPARE(platform->shown.constFirst().payload, QStringLiteral("friends"));
        service->routePayload(*platform->shown.constFirst().payload);
        QCOMPARE(location(), QStringLiteral("/friends"));
    }

    // A call from the other account while in the background: the ringing call notification and
    // its withdrawal when the call is declined from the notification; a group call started by
    // the other account is also a call-start notification to join it.
    void callInTheBackground()
    {
        setForeground(false);
        auto chough = as(QStringLiteral("chough"));
        const QString dmId = dmWith(*chough);
        QVERIFY(!dmId.isEmpty());
        QVERIFY(runToEnd(chough->api->startCall(dmId)).ok());
        QVERIFY(QTest::qWaitFor([&] { return !platform->calls.isEmpty(); }, waitMs));

        // Ringing calls are recorded in a list of their own, apart from the ordinary notifications
        // in shown.
        const PlatformCallNotification call = platform->calls.constFirst();
        QCOMPARE(call.dmChannelId, dmId);
        QCOMPARE(call.title, QStringLiteral("Incoming call"));
        QCOMPARE(call.body, QStringLiteral("Chough is calling…"));
        QVERIFY(platform->shown.isEmpty());  // a one-to-one call only rings

        // Cleared so that a decline found below was sent by the payload routed next.
        fixture->control().clearJournal();
        service->routePayload(QStringLiteral("declinecall:") + dmId);
        // Declining runs the hook as well, and both it and the withdrawal have happened when
        // routePayload() returns. The request to the service follows later and has to be waited
        // for.
        QCOMPARE(answered, 1);
        QCOMPARE(platform->cancelled, QStringList({dmId}));
        QVERIFY(QTest::qWaitFor([&] {
            for (const auto& entry : fixture->control().journal())
                if (entry.path.endsWith(QStringLiteral("/call/decline")))
                    return true;
            return false;
        }, waitMs));
        // The service's CALL_DECLINED withdraws it once more, through the store and the bus.
        QVERIFY(QTest::qWaitFor([&] { return platform->cancelled.size() >= 2; }, waitMs));

        QString groupId;
        // The group comes from the seeded world; it needs both accounts as members so that one can
        // call and the other is told.
        for (const devservice::DmChannelRecord& c : fixture->world().part<devservice::DmData>().channels())
            if (c.isGroup && c.hasMember(idOf(QStringLiteral("demo"))) && c.hasMember(idOf(QStringLiteral("chough"))))
                groupId = c.dmChannelId;
        QVERIFY(!groupId.isEmpty());
        QVERIFY(runToEnd(chough->api->startCall(groupId)).ok());
        QVERIFY(QTest::qWaitFor([&] { return !platform->shown.isEmpty(); }, waitMs));
        // The list was still empty after the one-to-one call, so its first entry belongs to the
        // group call.
        const PlatformNotification started = platform->shown.constFirst();
        QCOMPARE(started.title, QStringLiteral("Chough"));
        QCOMPARE(started.body, QStringLiteral("Tap to join"));
        QCOMPARE(started.payload, QStringLiteral("call:") + groupId);
    }
};

// Unlike a test without a GUI, this one creates a QQuickItem and so needs the application object
// that QTEST_MAIN sets up.
QTEST_MAIN(PeopleNotificationsTest)
#include "PeopleNotificationsTest.moc"
