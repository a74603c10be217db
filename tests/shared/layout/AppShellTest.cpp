#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

#include "QmlModules.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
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
        container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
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
