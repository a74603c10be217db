// The call views in a window over stores fed by hand: the incoming-call overlay appears with the
// caller's name while a call rings and goes when it is cancelled, and the header's call action
// is "Call" until a group call runs without the user, then the join pill.
#include "QmlModules.h"

#include "core/notifications/FakeClipPlayer.h"
#include "media/FakeMediaEngine.h"

#include "app/FeatureWiring.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/media/MediaEngineProvider.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "features/calls/RingControllerNotifier.h"
#include "features/dms/DmListNotifier.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>

using namespace ch;
using namespace ch::test;

namespace {

// The handle is the name in small letters, so Chough gets the handle chough.
QJsonObject member(const QString& id, const QString& name)
{
    return QJsonObject{{"user_id", id}, {"global_handle", name.toLower()}, {"display_name", name}};
}

// Searches depth first, the item itself before its children, and returns the first visible match
// or nullptr. A hidden item with the right name does not end the search. Tests search again after
// each event instead of keeping the pointer, since the item may have been removed in between.
QQuickItem* visibleNamed(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = visibleNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

class CallViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;
    // Held by the test as well as by the container, so that events can be put into the same client
    // the stores listen to.
    std::shared_ptr<QorGatewayClient> gateway;

    std::unique_ptr<QQuickView> show(const QByteArray& qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport CorvidHall.Calls\n" + qml, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        // The cast gives null both when the QML does not load and when its root is not an item.
        // This helper returns a value, so it cannot use QVERIFY, which leaves with a plain return;
        // qFatal ends the run instead.
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // Two parents are needed. The QObject parent makes the view delete the item; the visual
        // parent puts it into the window's scene, without which it would neither be drawn nor be
        // found by visibleNamed().
        root->setParent(view.get());
        root->setParentItem(view->contentItem());
        root->setSize(QSizeF(800, 600));
        view->resize(800, 600);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("no window");
        // Lets pending store updates run first, so the checks that follow see a settled view.
        drainMicrotasks();
        return view;
    }

    // Puts an event into the gateway's stream as if it had been received, and drains the
    // microtasks so that the stores can react before the test continues.
    void deliver(const GatewayEvent& event)
    {
        gateway->events().add(event);
        drainMicrotasks();
        drainMicrotasks();
    }

private slots:
    // Qt Test calls this before each test function and data row, so a call left ringing by one of
    // them cannot affect the next.
    void init()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        gateway = std::make_shared<QorGatewayClient>(QStringLiteral("ws://127.0.0.1:1/gateway"), [] { return QString(); },
                                                     []() -> QCoro::Task<void> { co_return; });
        // The factory lambdas hold the log by shared pointer, so it outlives this function for as
        // long as the container can create players.
        auto log = std::make_shared<PlayerLog>();
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
            overrideWithValue(qorGatewayClientProvider, gateway),
            overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
            overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
            overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(std::make_shared<FakeMediaEngine>())),
            overrideWith(ringtonePlayerFactoryProvider, [log](Ref&) -> std::function<std::unique_ptr<ClipPlayer>()> {
                return [log] { return std::make_unique<FakeClipPlayer>(log); };
            }),
        }));
        ProviderContainer::setApp(container.get());
        // Two conversations are enough for the tests: pair with one other member, and group with
        // two. The caller's name is looked up here.
        container->read(dmListProvider.notifier())
            .applyDmList({DmChannel::fromJson(QJsonObject{{"dm_channel_id", "pair"},
                                                          {"created_at", "2024-01-01T00:00:00Z"},
                                                          {"members", QJsonArray{member("me", "Me"), member("u1", "Chough")}}}),
                          DmChannel::fromJson(QJsonObject{{"dm_channel_id", "group"},
                                                          {"is_group", true},
                                                          {"name", "Roost"},
                                                          {"created_at", "2024-01-02T00:00:00Z"},
                                                          {"members", QJsonArray{member("me", "Me"), member("u1", "Chough"),
                                                                                 member("u2", "Jackdaw")}}})},
                         false);
        // Read once so that the controller exists before the first event is delivered.
        container->read(ringControllerProvider.notifier());
        drainMicrotasks();
    }
    void cleanup()
    {
        // The application pointer is cleared before the container is destroyed, so nothing can
        // reach it through a dangling pointer. The views are local to the tests and are already
        // gone by then.
        ProviderContainer::setApp(nullptr);
        container.reset();
        gateway.reset();
    }

    void theOverlayShowsWhoCalls_data()
    {
        QTest::addColumn<QString>("dm");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("name");
        QTest::newRow("a member of the direct message") << "pair" << "u1" << "Chough";
        // For a caller missing from the list the name is built from the first six characters of
        // the id: abcdefghij becomes User abcdef.
        QTest::newRow("nobody the list knows") << "elsewhere" << "abcdefghij" << "User abcdef";
    }
    void theOverlayShowsWhoCalls()
    {
        QFETCH(QString, dm);
        QFETCH(QString, from);
        QFETCH(QString, name);
        auto view = show("Item { IncomingCallOverlay {} }");
        QVERIFY(!visibleNamed(view->contentItem(), "incomingCallOverlay"));
        deliver(IncomingCallEvent{{}, dm, from});
        QTRY_VERIFY(visibleNamed(view->contentItem(), "incomingCallOverlay"));
        QCOMPARE(visibleNamed(view->contentItem(), "incomingCallName")->property("text").toString(), name);
        QVERIFY(visibleNamed(view->contentItem(), "incomingCallAccept"));
        QVERIFY(visibleNamed(view->contentItem(), "incomingCallDecline"));
        // Cancelling a call in another conversation must leave the overlay alone; only the ringing
        // one may close it.
        deliver(CallCancelEvent{{}, QStringLiteral("another")});
        QVERIFY(visibleNamed(view->contentItem(), "incomingCallOverlay"));
        deliver(CallCancelEvent{{}, dm});
        QTRY_VERIFY(!visibleNamed(view->contentItem(), "incomingCallOverlay"));
    }

    void theHeaderActionOffersToJoinARunningGroupCall()
    {
        auto view = show("Item { DmCallHeaderAction { dmChannelId: \"group\"; isGroup: true } }");
        QVERIFY(visibleNamed(view->contentItem(), "dm_call_button"));
        QVERIFY(!visibleNamed(view->contentItem(), "dm_call_join_pill"));
        // The call is started by u1 while the user is me, so it runs without the user and the join
        // pill replaces the button. Its end brings the button back.
        deliver(CallStartedEvent{{}, QStringLiteral("group"), QStringLiteral("u1")});
        QTRY_VERIFY(visibleNamed(view->contentItem(), "dm_call_join_pill"));
        QVERIFY(!visibleNamed(view->contentItem(), "dm_call_button"));
        deliver(CallEndedEvent{{}, QStringLiteral("group")});
        QTRY_VERIFY(visibleNamed(view->contentItem(), "dm_call_button"));
    }

    // A one-to-one call started elsewhere is no group call to join: the action stays "Call".
    void aOneToOneCallIsNotOfferedAsAGroupCall()
    {
        auto view = show("Item { DmCallHeaderAction { dmChannelId: \"pair\" } }");
        deliver(CallStartedEvent{{}, QStringLiteral("pair"), QStringLiteral("u1")});
        // The right outcome is that nothing changes, so the view gets some time in which a wrong
        // pill could appear.
        QTest::qWait(50);
        QVERIFY(!visibleNamed(view->contentItem(), "dm_call_join_pill"));
        QVERIFY(visibleNamed(view->contentItem(), "dm_call_button"));
    }
};

QTEST_MAIN(CallViewsTest)
#include "CallViewsTest.moc"
