// The desktop shell on a real (offscreen) window: bounds restored and saved once after a burst of
// moves, close minimising the window with the bounds kept while no tray host runs, and the tray menu's entries.
#include "core/desktop/DesktopShell.h"
#include "core/desktop/DetachedWindows.h"
#include "core/desktop/WindowBounds.h"
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "ShellFixture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

// ShellFixture supplies the store, container, window and shell, made anew around each test
// function. The tests call shell->init themselves, because some must first put bounds into the
// store or install a FakeClock.
class DesktopShellTest : public QObject, ShellFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void restoresStoredBoundsFittedToTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Stored before init, which is where the shell reads it. The position is taken relative to
        // the available area, so it lies on the screen wherever that area begins. The 120x90 size
        // is too small and comes back as 200x150, with the position kept.
        store->setString(DesktopShell::kBoundsKey, encodeWindowBoundsJson(QRectF(screen.x() + 40, screen.y() + 30, 120, 90)));
        shell->init(container.get(), window.get());
        QCOMPARE(window->geometry(), QRect(screen.x() + 40, screen.y() + 30, 200, 150));
    }

    void unusableStoredBoundsLeaveTheWindowWhereItIs()
    {
        // Valid JSON, but two numbers don't describe a rectangle; the window must keep the
        // geometry the fixture gave it.
        store->setString(DesktopShell::kBoundsKey, QStringLiteral("[1,2]"));
        shell->init(container.get(), window.get());
        QCOMPARE(window->geometry(), QRect(10, 10, 300, 200));
    }

    void aBurstOfMovesIsSavedOnce500msAfterTheLast()
    {
        FakeClock clock;
        shell->init(container.get(), window.get());
        for (int i = 1; i <= 10; ++i) {
            // The moves come 100 ms apart, less than the 500 ms delay, so each one has to start
            // the wait again. If it ran from the first move, a save would appear around the fifth
            // step.
            window->setPosition(10 + i * 5, 20);
            clock.advance(100ms);
            QVERIFY(!stored());
        }
        // The loop's last step already let 100 ms pass after the final move: 100 + 399 = 499 ms is
        // still too early, and 1 ms more reaches 500.
        clock.advance(399ms);
        QVERIFY(!stored());
        clock.advance(1ms);
        QCOMPARE(decodeWindowBoundsJson(stored().value_or(QString())), QRectF(window->geometry()));
        QVERIFY(!shell->boundsSavePending());
    }

    // No tray host runs here, so closing minimises the window rather than hiding it for good.
    void closeWithoutATrayHostMinimisesAndKeepsItsBounds()
    {
        FakeClock clock;
        window->show();
        shell->init(container.get(), window.get());
        // Either there is no tray object or it has no host; both must lead to minimising.
        QVERIFY(!shell->tray() || !shell->tray()->isAvailable());
        window->setGeometry(50, 60, 400, 300);
        // sendEvent delivers the event within the call, so its effects can be checked directly on
        // the next lines.
        QCloseEvent close;
        QCoreApplication::sendEvent(window.get(), &close);
        // Saved at once, not after the debounce.
        QCOMPARE(decodeWindowBoundsJson(stored().value_or(QString())), QRectF(50, 60, 400, 300));
        QVERIFY(!shell->boundsSavePending());
        QVERIFY(!close.isAccepted());
        QVERIFY(window->isVisible());
        QVERIFY(window->windowStates() & Qt::WindowMinimized);

        shell->onTrayMenuItemClick(QStringLiteral("show"));
        QVERIFY(window->isVisible());
        QVERIFY(!(window->windowStates() & Qt::WindowMinimized));
        QCOMPARE(window->geometry(), QRect(50, 60, 400, 300));
    }

    void trayMenuWithoutTheOverlay()
    {
        shell->init(container.get(), window.get());
        // The entry made from empty braces is the separator.
        const QList<TrayMenuEntry> expected{{QStringLiteral("show"), QStringLiteral("Open")},
                                            {},
                                            {QStringLiteral("exit"), QStringLiteral("Quit")}};
        QCOMPARE(shell->trayMenuEntries(), expected);
    }

    void trayMenuWithTheOverlayFollowsItsCapability()
    {
        shell->init(container.get(), window.get());
        bool enabled = false;
        bool flag = false;
        // The four functions tell whether the overlay is supported, whether it can be used now,
        // how to toggle it, and how to subscribe to changes. The last is left empty here, and the
        // shell has to accept that.
        shell->setOverlayToggle({[] { return true; }, [&] { return enabled; }, [&] { flag = !flag; }, {}});
        QList<TrayMenuEntry> entries = shell->trayMenuEntries();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries[2], (TrayMenuEntry{QStringLiteral("toggle_overlay"), QStringLiteral("Toggle speaker overlay"), false}));
        QVERIFY(entries[1].isSeparator() && entries[3].isSeparator());
        // The shell isn't told of this change: trayMenuEntries() must ask the function again when
        // called, not keep the earlier answer.
        enabled = true;
        QVERIFY(shell->trayMenuEntries()[2].enabled);
        shell->onTrayMenuItemClick(QStringLiteral("toggle_overlay"));
        QVERIFY(flag);

        // A capability that cannot be read counts as not supported.
        shell->setOverlayToggle({[]() -> bool { throw std::runtime_error("no overlay"); }, {}, {}, {}});
        // Five entries become three because the overlay entry takes its extra separator with it.
        QCOMPARE(shell->trayMenuEntries().size(), 3);
    }

    void detachedWindowsAreReplacedWholeAndShown()
    {
        DetachedWindows list;
        int changes = 0;
        connect(&list, &DetachedWindows::changed, this, [&] { ++changes; });
        // The windows live on the stack, so the list must not own them; it refers to them through
        // QPointer.
        QWindow a;
        QWindow b;
        list.add(&a);
        list.add(&b);
        QVERIFY(a.isVisible() && b.isVisible());
        list.remove(&a);
        QCOMPARE(list.windows(), (QList<QPointer<QWindow>>{&b}));
        QVERIFY(!a.isVisible());
        // Two adds and one remove, with one signal for each.
        QCOMPARE(changes, 3);
    }
};

QTEST_MAIN(DesktopShellTest)
#include "DesktopShellTest.moc"
