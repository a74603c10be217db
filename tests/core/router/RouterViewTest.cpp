#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

#include "QmlModules.h"
#include "core/router/Router.h"

namespace {

QQuickItem* itemProperty(QObject* object, const char* name)
{
    return object ? object->property(name).value<QQuickItem*>() : nullptr;
}

QQuickItem* stackItemAt(QQuickItem* stack, int index)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

int depthOf(QQuickItem* stack)
{
    return stack->property("depth").toInt();
}

QString pageNameOf(QQuickItem* routePage)
{
    return routePage ? routePage->property("pageName").toString() : QString();
}

} // namespace

// The real RouterView, offscreen, driven by a real Router.
class RouterViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QUrl m_dmPage;
    QUrl m_friendsPage;

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("DmPage.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { objectName: \"dmPage\"; property string dmChannelId }\n");
        file.close();
        m_dmPage = QUrl::fromLocalFile(file.fileName());
        // The real friends screen needs the signed-in client; a stand-in takes its place here.
        QFile friends(m_dir.filePath(QStringLiteral("FriendsPage.qml")));
        QVERIFY(friends.open(QIODevice::WriteOnly));
        friends.write("import QtQuick\nItem { objectName: \"friendsPage\" }\n");
        friends.close();
        m_friendsPage = QUrl::fromLocalFile(friends.fileName());
    }

    // The first pages are made once the window's own bindings hold, so a page's text starts in
    // the window's font rather than being laid out again when that font arrives.
    void firstPagesStartInTheWindowsFont()
    {
        QFile page(m_dir.filePath(QStringLiteral("FontPage.qml")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("import QtQuick\nimport QtQuick.Controls\n"
                   "Label { objectName: \"fontPage\"; text: \"x\"; property int sizeWhenMade: -1\n"
                   "        Component.onCompleted: sizeWhenMade = font.pixelSize }\n");
        page.close();
        ch::Router router;
        router.registerPage(ch::Pages::AppShellWrapper, QUrl(QStringLiteral("qrc:/CorvidHall/Router/ShellPage.qml")));
        router.registerPage(QStringLiteral("FriendsScreen"), QUrl::fromLocalFile(page.fileName()));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent window(&engine);
        // A whole font from a binding, as the client's window takes the theme's.
        window.setData("import QtQuick\nimport QtQuick.Controls\nimport CorvidHall.Router\n"
                       "ApplicationWindow { id: w; required property Router router\n"
                       "  QtObject { id: theme; property font font: Qt.font({ pixelSize: 31 }) }\n"
                       "  font: theme.font\n"
                       "  RouterView { anchors.fill: parent; router: w.router } }\n",
                       QUrl());
        std::unique_ptr<QObject> root(window.createWithInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}}));
        QVERIFY2(root, qPrintable(window.errorString()));
        auto* label = root->findChild<QQuickItem*>(QStringLiteral("fontPage"));
        QVERIFY(label);
        QCOMPARE(label->property("sizeWhenMade").toInt(), 31);
    }

    void showsSplashThenShellPagesKeyedByRoute()
    {
        ch::Router router;
        // The navigators alone: the plain shell frame instead of the signed-in shell.
        router.registerPage(ch::Pages::AppShellWrapper, QUrl(QStringLiteral("qrc:/CorvidHall/Router/ShellPage.qml")));
        bool settled = false;
        router.setRedirect([&](const QString& path) -> std::optional<QString> {
            if (!settled)
                return path == QLatin1String("/splash") ? std::nullopt : std::optional(QStringLiteral("/splash"));
            return path == QLatin1String("/splash") ? std::optional(QStringLiteral("/")) : std::nullopt;
        });
        router.registerPage(QStringLiteral("_DmView"), m_dmPage);
        router.registerPage(QStringLiteral("FriendsScreen"), m_friendsPage);

        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(800, 600);
        view.setSource(QUrl(QStringLiteral("qrc:/CorvidHall/Router/RouterView.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QQuickItem* routerView = view.rootObject();
        QQuickItem* rootStack = itemProperty(routerView, "rootStack");
        QVERIFY(rootStack);

        // Start: "/" is redirected to the splash page, a centred busy indicator.
        QCOMPARE(router.location(), QStringLiteral("/splash"));
        QQuickItem* splash = itemProperty(rootStack, "currentItem");
        QCOMPARE(pageNameOf(splash), QStringLiteral("Splash"));
        auto* busy = itemProperty(splash, "page")->findChild<QQuickItem*>(QStringLiteral("splashBusyIndicator"));
        QVERIFY(busy);
        QVERIFY(busy->property("running").toBool());
        QVERIFY(!itemProperty(routerView, "shellStack"));

        // The refresh moves on to "/": the shell page hosts the nested stack with the friends page.
        settled = true;
        router.refresh();
        QCOMPARE(router.location(), QStringLiteral("/"));
        QQuickItem* shell = itemProperty(rootStack, "currentItem");
        QCOMPARE(pageNameOf(shell), QStringLiteral("_AppShellWrapper"));
        QTRY_VERIFY(!rootStack->property("busy").toBool());
        QTRY_COMPARE(depthOf(rootStack), 1);
        QQuickItem* shellStack = itemProperty(routerView, "shellStack");
        QVERIFY(shellStack);
        QCOMPARE(itemProperty(itemProperty(shell, "page"), "child"), shellStack);
        QCOMPARE(shellStack->parentItem()->objectName(), QStringLiteral("shellContent"));
        QVERIFY(shell->isAncestorOf(shellStack));
        QCOMPARE(depthOf(shellStack), 1);
        QQuickItem* friends = itemProperty(shellStack, "currentItem");
        QCOMPARE(pageNameOf(friends), QStringLiteral("FriendsScreen"));
        QCOMPARE(itemProperty(friends, "page")->objectName(), QStringLiteral("friendsPage"));

        // A channel: server page below the channel page, no transition.
        router.go(QStringLiteral("/servers/1/channels/2"));
        QCOMPARE(itemProperty(rootStack, "currentItem"), shell);
        QCOMPARE(depthOf(shellStack), 2);
        QVERIFY(!shellStack->property("busy").toBool());
        QPointer<QQuickItem> server = stackItemAt(shellStack, 0);
        QPointer<QQuickItem> channel2 = stackItemAt(shellStack, 1);
        QCOMPARE(pageNameOf(server), QStringLiteral("_ServerView"));
        QCOMPARE(pageNameOf(channel2), QStringLiteral("_ChannelView"));
        QCOMPARE(channel2->property("args").toMap().value("channelId"), QVariant("2"));

        // The same location again keeps every page.
        router.go(QStringLiteral("/servers/1/channels/2"));
        QCOMPARE(stackItemAt(shellStack, 1), channel2.data());
        QCOMPARE(stackItemAt(shellStack, 0), server.data());

        // Another channel: the channel page is kept with the new channel, the server page stays.
        router.go(QStringLiteral("/servers/1/channels/3"));
        QVERIFY(!shellStack->property("busy").toBool());
        QCOMPARE(depthOf(shellStack), 2);
        QCOMPARE(stackItemAt(shellStack, 0), server.data());
        QCOMPARE(stackItemAt(shellStack, 1), channel2.data());
        QCOMPARE(channel2->property("args").toMap().value("channelId"), QVariant("3"));
        QCOMPARE(itemProperty(shell, "page")->property("location").toString(), QStringLiteral("/servers/1/channels/3"));

        // A registered page gets its arguments as properties; an equal key keeps it with new ones.
        router.go(QStringLiteral("/dms/10"));
        QCOMPARE(depthOf(shellStack), 1);
        QPointer<QQuickItem> dm = itemProperty(itemProperty(shellStack, "currentItem"), "page");
        QCOMPARE(dm->objectName(), QStringLiteral("dmPage"));
        QCOMPARE(dm->property("dmChannelId").toString(), QStringLiteral("10"));
        router.go(QStringLiteral("/dms/11"));
        QCOMPARE(itemProperty(itemProperty(shellStack, "currentItem"), "page"), dm.data());
        QCOMPARE(dm->property("dmChannelId").toString(), QStringLiteral("11"));

        // Popping a nested page goes back to the page below it.
        router.go(QStringLiteral("/servers/1/settings"));
        QCOMPARE(pageNameOf(itemProperty(shellStack, "currentItem")), QStringLiteral("_ServerSettingsRouteView"));
        QVERIFY(router.pop());
        QCOMPARE(depthOf(shellStack), 1);
        QCOMPARE(pageNameOf(itemProperty(shellStack, "currentItem")), QStringLiteral("_ServerView"));

        // Leaving the shell replaces the root page with the toolkit's default transition.
        QPointer<QQuickItem> oldShell = shell;
        router.go(QStringLiteral("/login"));
        QCOMPARE(pageNameOf(itemProperty(rootStack, "currentItem")), QStringLiteral("LoginScreen"));
        QVERIFY(rootStack->property("busy").toBool());
        QTRY_VERIFY(!rootStack->property("busy").toBool());
        QVERIFY(!itemProperty(routerView, "shellStack"));
        QTRY_VERIFY(oldShell.isNull());

        // An unknown location shows the not-found page.
        router.go(QStringLiteral("/nowhere"));
        QQuickItem* notFound = itemProperty(itemProperty(rootStack, "currentItem"), "page");
        QCOMPARE(notFound->objectName(), QStringLiteral("notFoundPage"));
        QCOMPARE(notFound->property("path").toString(), QStringLiteral("/nowhere"));
        auto* title = notFound->findChild<QQuickItem*>(QStringLiteral("notFoundTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Page not found"));

        // Its button reaches the router through the Navigation singleton the view set.
        auto* home = notFound->findChild<QQuickItem*>(QStringLiteral("notFoundHome"));
        QVERIFY(home);
        QMetaObject::invokeMethod(home, "clicked");
        QCOMPARE(router.location(), QStringLiteral("/"));
        QCOMPARE(pageNameOf(itemProperty(rootStack, "currentItem")), QStringLiteral("_AppShellWrapper"));
    }
};

QTEST_MAIN(RouterViewTest)
#include "RouterViewTest.moc"
