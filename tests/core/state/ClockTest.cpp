/*
 * Checks timers, delays and wall time on a fake clock that moves only when a test advances it, and
 * at the end on the system clock. A fake clock takes the place of the global instance while it
 * lives, so code that asks for the current clock follows it too. advance() runs the timers that
 * fall due on the way, one by one, with the time set to each due moment. The tests record what
 * fired in a local list or counter and compare it afterwards.
 */
#include <QtTest>

#include "core/state/AliveToken.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"

#include <QCoroTask>

using namespace std::chrono_literals;

namespace {
// The token is taken by value, so the coroutine keeps its own copy across the wait and can ask it
// after the owner is gone. The list is a plain pointer and must outlive the coroutine.
QCoro::Task<void> waitThenNote(std::chrono::milliseconds delay, ch::AliveToken alive, QStringList* steps)
{
    co_await ch::ClockDelay{delay};
    steps->append(alive ? QStringLiteral("on") : QStringLiteral("gone"));
}
} // namespace

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void fakeClockReplacesTheInstanceWhileItLives()
    {
        ch::Clock* before = &ch::Clock::instance();
        {
            ch::FakeClock fake(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9), Qt::UTC));
            QCOMPARE(&ch::Clock::instance(), &fake);
            QCOMPARE(fake.now(), QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9), Qt::UTC));
            QCOMPARE(fake.now().timeSpec(), Qt::UTC);
            fake.advance(1500ms);
            // 7:08:09 plus 1.5 seconds is 7:08:10.500, so parts of a second are kept.
            QCOMPARE(fake.nowMs(), QDateTime(QDate(2030, 5, 6), QTime(7, 8, 10, 500), Qt::UTC).toMSecsSinceEpoch());
        }
        // The end of the block destroyed the fake clock, which puts the earlier instance back.
        QCOMPARE(&ch::Clock::instance(), before);
    }

    // A 600 s period runs in virtual time; each callback sees the time it was due at.
    void periodicTimerFiresAtEachDueTime()
    {
        ch::FakeClock clock;
        QObject owner;
        const qint64 start = clock.nowMs();
        QList<qint64> firedAt;
        clock.periodic(600s, &owner, [&] { firedAt << (clock.nowMs() - start) / 1000; });

        clock.advance(599s);
        QVERIFY(firedAt.isEmpty());
        // 599 + 1201 = 1800 seconds, so this single step passes three due times. Each callback
        // reads its own due time and not the end of the step.
        clock.advance(1201s);
        QCOMPARE(firedAt, (QList<qint64>{600, 1200, 1800}));
        QCOMPARE(clock.nowMs() - start, 1800000);
    }

    void timersFireInDueOrder_data()
    {
        QTest::addColumn<QList<int>>("delaysMs");   // armed in this order
        QTest::addColumn<QStringList>("expected");  // names are the arming index
        QTest::newRow("by due time") << QList<int>{300, 100, 200} << QStringList{"1", "2", "0"};
        // Timers 0 and 1 are both due at 50 ms and fire in the order they were armed, after timer
        // 2 at 10 ms.
        QTest::newRow("same time keeps arming order") << QList<int>{50, 50, 10} << QStringList{"2", "0", "1"};
        QTest::newRow("zero delay first") << QList<int>{1, 0} << QStringList{"1", "0"};
    }
    void timersFireInDueOrder()
    {
        QFETCH(QList<int>, delaysMs);
        QFETCH(QStringList, expected);
        ch::FakeClock clock;
        QObject owner;
        QStringList fired;
        for (int i = 0; i < delaysMs.size(); ++i)
            clock.singleShot(std::chrono::milliseconds(delaysMs[i]), &owner, [&fired, i] { fired << QString::number(i); });
        clock.advance(1s);
        QCOMPARE(fired, expected);
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // start() again before it fired pushes it back (a debounce); stop() cancels it.
    void restartDebouncesAndStopCancels()
    {
        ch::FakeClock clock;
        QObject owner;
        int fired = 0;
        // createTimer() only sets the timer up, and it does not count down until start().
        ch::ClockTimer* t = clock.createTimer(300ms, ch::TimerMode::SingleShot, &owner, [&] { ++fired; });
        QVERIFY(!t->isActive());
        t->start();
        clock.advance(200ms);
        // Started again at 200 ms, the timer is due at 500 ms instead of 300 ms. At 400 ms nothing
        // has fired, and at 500 ms it fires once.
        t->start();
        clock.advance(200ms);
        QCOMPARE(fired, 0);
        clock.advance(100ms);
        QCOMPARE(fired, 1);
        QVERIFY(!t->isActive());

        t->start();
        t->stop();
        clock.advance(1s);
        QCOMPARE(fired, 1);
        // With no timer armed the answer is -1 ms, which cannot be mistaken for a timer that is
        // due now.
        QCOMPARE(clock.timeToNextTimer(), -1ms);
    }

    void timerDiesWithItsContext()
    {
        ch::FakeClock clock;
        int fired = 0;
        auto* owner = new QObject;
        clock.periodic(10s, owner, [&] { ++fired; });
        QCOMPARE(clock.activeTimerCount(), 1);
        // The callback may use its owner, so the timer has to go with it and not fire once more.
        delete owner;
        QCOMPARE(clock.activeTimerCount(), 0);
        clock.advance(60s);
        QCOMPARE(fired, 0);
    }

    // Microtasks scheduled by one timer run before the next timer, as in the real event loop.
    void microtasksRunBetweenTimers()
    {
        ch::FakeClock clock;
        QObject owner;
        QStringList log;
        clock.singleShot(1s, &owner, [&] {
            log << "first";
            ch::scheduleMicrotask([&] { log << "microtask of first"; });
        });
        // Due at the same moment as the first timer, so a single advance runs both and the log
        // shows what happens between them.
        clock.singleShot(1s, &owner, [&] { log << "second"; });
        clock.advance(1s);
        QCOMPARE(log, (QStringList{"first", "microtask of first", "second"}));
    }

    void callbackMayStopItsOwnPeriodicTimer()
    {
        ch::FakeClock clock;
        QObject owner;
        int fired = 0;
        ch::ClockTimer* t = nullptr;
        // The lambda holds t by reference, because the timer it stops is known only after
        // periodic() returns.
        t = clock.periodic(1s, &owner, [&] {
            if (++fired == 2)
                t->stop();
        });
        // Ten periods pass, but the timer stops itself in the second, so its own callback can stop
        // it while it is being fired.
        clock.advance(10s);
        QCOMPARE(fired, 2);
    }

    void setNowMovesWallTimeOnly()
    {
        ch::FakeClock clock;
        QObject owner;
        int fired = 0;
        clock.singleShot(10s, &owner, [&] { ++fired; });
        clock.setNow(QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(clock.now(), QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(fired, 0);
        // Timers count elapsed time, so a jump of the date neither fires the timer nor shortens
        // its wait of 10 seconds.
        QCOMPARE(clock.timeToNextTimer(), 10s);
        clock.advance(10s);
        QCOMPARE(fired, 1);
    }

    // A coroutine's delay ends in virtual time and not before; it ends also for an owner that
    // went meanwhile, whose token then tells the coroutine to stop.
    void delayRunsOnTheInstalledClock()
    {
        ch::FakeClock clock;
        QStringList steps;
        ch::AliveFlag kept;
        auto dropped = std::make_unique<ch::AliveFlag>();
        QCoro::Task<void> first = waitThenNote(600s, kept.token(), &steps);
        QCoro::Task<void> second = waitThenNote(600s, dropped->token(), &steps);
        clock.advance(599s);
        QVERIFY(steps.isEmpty());
        // The owner goes while the second coroutine is still waiting. Its delay ends all the same,
        // and the token then reads as false.
        dropped.reset();
        clock.advance(1s);
        // Both delays are due at 600 seconds and end in the order they were started.
        QCOMPARE(steps, (QStringList{QStringLiteral("on"), QStringLiteral("gone")}));
    }

    void systemClockTimersRun()
    {
        // No fake clock lives in this test, so this is the system clock and the checks below wait
        // in real time.
        ch::Clock& clock = ch::Clock::instance();
        QObject owner;
        int fired = 0;
        // QPointer turns null when the timer is deleted, so the test can watch for that without
        // touching a dangling pointer.
        QPointer<ch::ClockTimer> once = clock.singleShot(5ms, &owner, [&] { ++fired; });
        QVERIFY(qAbs(clock.nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
        QTRY_COMPARE(fired, 1);
        QTRY_VERIFY(once.isNull());  // a fire-and-forget single shot deletes itself
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "ClockTest.moc"
