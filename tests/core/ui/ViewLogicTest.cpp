/*
 * Checks two pieces of view logic without a window. The contextMenuPosition rows give a pointer
 * and a box, and expect the distances from the pointer to the four sides of the box. The guard
 * tests feed push, pop, remove and replace notices to a ModalPlatformViewGuard, then compare its
 * popup count with the calls its hook received. The hook is expected to fire when the count leaves
 * 0 or returns to it, not on the steps between.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/ui/ContextMenuPosition.h"
#include "core/ui/ModalPlatformViewGuard.h"

using ch::ModalPlatformViewGuard;
using ch::RelativeRect;

// Lets a RelativeRect be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(RelativeRect)

namespace {

RelativeRect rect(qreal left, qreal top, qreal right, qreal bottom)
{
    RelativeRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

} // namespace

class ViewLogicTest : public QObject {
    Q_OBJECT
private slots:
    void contextMenuPosition_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<RelativeRect>("expected");

        // The pointer itself takes up one unit, so right and bottom are one less than the plain
        // distance: for (300, 200), 1280 - 300 - 1 = 979 and 800 - 200 - 1 = 599.
        const QRectF window(0, 0, 1280, 800);
        QTest::newRow("top-left corner") << QPointF(0, 0) << window << rect(0, 0, 1279, 799);
        QTest::newRow("middle") << QPointF(300, 200) << window << rect(300, 200, 979, 599);
        QTest::newRow("bottom-right corner") << QPointF(1279, 799) << window << rect(1279, 799, 0, 0);
        QTest::newRow("fractional pointer") << QPointF(10.5, 20.25) << window << rect(10.5, 20.25, 1268.5, 778.75);
        // A content pane to the right of a 72-wide rail and below a 48-high bar.
        const QRectF pane(72, 48, 800, 600);
        // Distances count from the pane's own corner: 100 - 72 = 28, 60 - 48 = 12, 800 - 28 - 1 =
        // 771 and 600 - 12 - 1 = 587.
        QTest::newRow("inside a pane") << QPointF(100, 60) << pane << rect(28, 12, 771, 587);
        QTest::newRow("pane's bottom-right") << QPointF(871, 647) << pane << rect(799, 599, 0, 0);
        // A pointer outside the box is not clamped: left is 10 - 72 = -62, and right grows to 800
        // + 62 - 1 = 861.
        QTest::newRow("left of the pane") << QPointF(10, 60) << pane << rect(-62, 12, 861, 587);
    }

    void contextMenuPosition()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, box);
        QFETCH(RelativeRect, expected);
        const RelativeRect actual = ch::contextMenuPosition(pointer, box);
        // Compared side by side, so that a failure names the side that differs.
        QCOMPARE(actual.left, expected.left);
        QCOMPARE(actual.top, expected.top);
        QCOMPARE(actual.right, expected.right);
        QCOMPARE(actual.bottom, expected.bottom);
    }

    void guardCountsPopupsAndCallsTheHookAtTheEdges()
    {
        ModalPlatformViewGuard guard;
        QList<bool> calls;
        guard.setPlatformViewsInertHook([&](bool inert) { calls << inert; });

        QCOMPARE(guard.count(), 0);
        guard.didPush(false); // a page
        QCOMPARE(guard.count(), 0);
        guard.didPush(true);
        guard.didPush(true);
        QCOMPARE(guard.count(), 2);
        // Two pushes, one call: going from 1 to 2 changes nothing for the views.
        QCOMPARE(calls, QList<bool>{true});
        guard.didPop(false);
        guard.didPop(true);
        QCOMPARE(guard.count(), 1);
        QCOMPARE(calls, QList<bool>{true});
        // A removed popup counts down as a popped one does, and reaching 0 makes the second call.
        guard.didRemove(true);
        QCOMPARE(guard.count(), 0);
        QCOMPARE(calls, (QList<bool>{true, false}));
        QVERIFY(!guard.isInert());
    }

    void guardNeverFallsBelowZero()
    {
        ModalPlatformViewGuard guard;
        QList<bool> calls;
        guard.setPlatformViewsInertHook([&](bool inert) { calls << inert; });
        QSignalSpy counts(&guard, &ModalPlatformViewGuard::countChanged);

        // Installed late: more pops than pushes.
        guard.didPop(true);
        guard.didRemove(true);
        // Replacing a popup by a page also takes one off, so it too has to stop at 0.
        guard.didReplace(true, false);
        QCOMPARE(guard.count(), 0);
        QVERIFY(calls.isEmpty());
        QCOMPARE(counts.count(), 0);

        // Counting starts afresh from 0.
        guard.didPush(true);
        QCOMPARE(guard.count(), 1);
        QCOMPARE(calls, QList<bool>{true});
        guard.didPop(true);
        QCOMPARE(calls, (QList<bool>{true, false}));
    }

    void guardReplace_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("oldIsPopup");
        QTest::addColumn<bool>("newIsPopup");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<bool>>("hookCalls");

        QTest::newRow("page by page") << 0 << false << false << 0 << QList<bool>{};
        QTest::newRow("page by popup") << 0 << false << true << 1 << QList<bool>{true};
        QTest::newRow("popup by page") << 1 << true << false << 0 << QList<bool>{false};
        // Swapping one popup for another keeps the views inert without a call.
        QTest::newRow("popup by popup") << 1 << true << true << 1 << QList<bool>{};
        // The unseen old popup cannot take the count below 0, so the new one raises it from 0 to 1
        // and the hook fires.
        QTest::newRow("popup by popup, installed late") << 0 << true << true << 1 << QList<bool>{true};
    }

    void guardReplace()
    {
        QFETCH(int, start);
        QFETCH(bool, oldIsPopup);
        QFETCH(bool, newIsPopup);
        QFETCH(int, count);
        QFETCH(QList<bool>, hookCalls);

        ModalPlatformViewGuard guard;
        // These pushes come before the hook is set, so the list holds just the calls that
        // didReplace causes. Setting the hook while the count is 1 is expected to make no call by
        // itself.
        for (int i = 0; i < start; ++i)
            guard.didPush(true);
        QList<bool> calls;
        guard.setPlatformViewsInertHook([&](bool inert) { calls << inert; });
        guard.didReplace(oldIsPopup, newIsPopup);
        QCOMPARE(guard.count(), count);
        QCOMPARE(calls, hookCalls);
    }
};

QTEST_GUILESS_MAIN(ViewLogicTest)
#include "ViewLogicTest.moc"
