#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

#include "QmlModules.h"
#include "app/FeatureWiring.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "shared/layout/LayoutPrefs.h"

using namespace ch;

// The three-pane shell offscreen: breakpoints, divider drags with their clamping and the one
// store at the end of a drag, and the layout preferences as stored.
class AppShellTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QQuickView> view;
    QQuickItem* shell = nullptr;

    QQuickItem* find(const char* name) { return shell->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    qreal widthOf(const char* name) { return find(name)->width(); }

    void open(int width)
    {
        view = std::make_unique<QQuickView>();
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setSource(QUrl(QStringLiteral("qrc:/test/ShellHarness.qml")));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().isEmpty() ? QString() : view->errors().first().toString()));
        view->resize(width, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        shell = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("appShell"));
        QVERIFY(shell);
        drainMicrotasks();
    }

    // A press, moves of `dx` in steps of 10 and a release on the divider's centre.
    void drag(const char* divider, int dx)
    {
        QQuickItem* d = find(divider);
        QVERIFY(d && d->isVisible());
        QPoint at = d->mapToScene(QPointF(d->width() / 2, 100)).toPoint();
        QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
        const int step = dx > 0 ? 10 : -10;
        for (int moved = 0; moved != dx; moved += step) {
            at.rx() += step;
            QTest::mouseMove(view.get(), at);
        }
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at);
        drainMicrotasks();
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        QVERIFY(dir.isValid());
        store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction())));
        // Tokens from memory: the shell's views read the session, and a keychain read still on its way
        // when the test ends would outlive it.
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(preferenceStoreProvider, store),
            overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>()))}));
        ProviderContainer::setApp(container.get());
    }

    void cleanup()
    {
        view.reset();
        ProviderContainer::setApp(nullptr);
        container.reset();
    }

    void breakpoints_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("1200 is desktop") << 1200 << true;
        QTest::newRow("1199 is tablet") << 1199 << false;
        QTest::newRow("very narrow is tablet") << 320 << false;
    }

    void breakpoints()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        open(width);
        QCOMPARE(shell->property("desktop").toBool(), desktop);
        QCOMPARE(find("memberPane")->isVisible(), desktop);
        QCOMPARE(find("sidebarDivider")->isVisible(), desktop);
        QCOMPARE(widthOf("railPane"), 72.0);
        QCOMPARE(widthOf("sidebarPane"), 240.0);  // the default, and the tablet's fixed width
        if (desktop)
            QCOMPARE(widthOf("memberPane"), 240.0);
        QCOMPARE(int(breakpointOf(std::nullopt)), int(LayoutBreakpoint::mobile));
    }

    // A tablet has no member column: the member button opens the panel over the content's right
    // edge, the content keeping its width, and a press beside it, Escape or the button close it;
    // the stored visibility (the desktop column's) stays as it was. On the desktop the button
    // flips the stored visibility.
    void memberButtonOnATabletOpensThePanelOverTheContent()
    {
        open(900);
        QQuickItem* pane = find("memberPane");
        QQuickItem* content = find("contentPane");
        QCOMPARE(shell->property("membersShown").toBool(), false);
        QVERIFY(!pane->isVisible());
        const qreal contentWidth = content->width();
        QCOMPARE(contentWidth, 900.0 - 72 - 240);

        auto toggle = [&] { QMetaObject::invokeMethod(shell, "toggleMembers"); };
        toggle();
        QVERIFY(pane->isVisible());
        QCOMPARE(shell->property("membersShown").toBool(), true);
        QCOMPARE(pane->width(), 240.0);
        QCOMPARE(pane->x(), 900.0 - 240);
        // Below the page header, whose member button stays in view.
        QCOMPARE(pane->y(), 48.0);
        QCOMPARE(pane->height(), 700.0 - 48);
        QCOMPARE(content->width(), contentWidth);
        QVERIFY(pane->z() > content->z());
        QVERIFY(!store->contains(LayoutPrefsNotifier::memberVisibleKey));

        toggle();
        QVERIFY(!pane->isVisible());
        toggle();
        // A press on the page beside the panel closes it.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, content->mapToScene(QPointF(20, 300)).toPoint());
        QTRY_VERIFY(!pane->isVisible());
        toggle();
        QTRY_VERIFY(pane->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(!pane->isVisible());
        QVERIFY(!store->contains(LayoutPrefsNotifier::memberVisibleKey));

        // Widening to the desktop closes the tablet's panel; there the column shows and the
        // button stores the visibility.
        toggle();
        view->resize(1400, 700);
        QTRY_COMPARE(shell->property("desktop").toBool(), true);
        QCOMPARE(shell->property("memberOverlayOpen").toBool(), false);
        QVERIFY(pane->isVisible());
        toggle();
        drainMicrotasks();
        QCOMPARE(store->getBool(LayoutPrefsNotifier::memberVisibleKey), std::optional<bool>(false));
        view->resize(900, 700);
        QTRY_COMPARE(shell->property("desktop").toBool(), false);
        QVERIFY(!pane->isVisible());
    }

    void dragsClampAndStoreOnceAtTheEnd()
    {
        open(1400);
        drag("sidebarDivider", 500);
        QCOMPARE(widthOf("sidebarPane"), 420.0);
        QCOMPARE(store->getDouble(LayoutPrefsNotifier::channelWidthKey), std::optional<double>(420));
        drag("sidebarDivider", -600);
        QCOMPARE(widthOf("sidebarPane"), 160.0);
        QCOMPARE(store->getDouble(LayoutPrefsNotifier::channelWidthKey), std::optional<double>(160));
        // Dragging the member divider to the left widens the member panel.
        drag("memberDivider", -60);
        QCOMPARE(widthOf("memberPane"), 300.0);
        QCOMPARE(store->getDouble(LayoutPrefsNotifier::memberWidthKey), std::optional<double>(300));
        // The content pane takes what is left.
        QCOMPARE(widthOf("contentPane"), 1400.0 - 72 - 160 - 4 - 4 - 300);
    }

    void storedValuesAreReadAsTheyAre()
    {
        store->setDouble(LayoutPrefsNotifier::channelWidthKey, 900);  // written by another program
        store->setString(LayoutPrefsNotifier::memberWidthKey, QStringLiteral("wide"));
        store->setString(LayoutPrefsNotifier::memberVisibleKey, QStringLiteral("maybe"));
        open(1400);
        const LayoutPrefs& prefs = container->read(layoutPrefsProvider);
        QCOMPARE(prefs.channelWidth, 900.0);  // kept until the next drag of that divider
        QCOMPARE(prefs.memberWidth, 240.0);   // unreadable: the default
        QCOMPARE(prefs.memberPanelVisible, true);
        QCOMPARE(widthOf("sidebarPane"), 420.0);  // shown clamped
    }

    void settersClampAndVisibilityIsItsOwnSignal()
    {
        LayoutPreferences prefs(*container);
        QSignalSpy widths(&prefs, &LayoutPreferences::channelWidthChanged);
        QSignalSpy visible(&prefs, &LayoutPreferences::memberPanelVisibleChanged);
        drainMicrotasks();
        prefs.setFriendsWidth(10);
        prefs.setMemberPanelVisible(false);
        drainMicrotasks();
        QCOMPARE(container->read(layoutPrefsProvider).friendsWidth, 160.0);
        QCOMPARE(store->getBool(LayoutPrefsNotifier::memberVisibleKey), std::optional<bool>(false));
        QCOMPARE(visible.count(), 1);
        QCOMPARE(widths.count(), 0);
    }
};

QTEST_MAIN(AppShellTest)
#include "AppShellTest.moc"
