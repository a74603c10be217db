// The shared task runner: values, failures and tasks without a value come back as they ended,
// whether the task ended at once or only after the event loop ran, and a task that never ends is
// given up on after the time-out.

#include "support/TaskRunner.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace ch::test;

namespace {

QCoro::Task<int> later(int value, int ms, bool fail)
{
    if (ms > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(ms);
        co_await timer;
    }
    if (fail)
        throw std::invalid_argument("refused");
    co_return value;
}

QCoro::Task<void> laterVoid(int ms, bool fail)
{
    co_await later(0, ms, fail);
}

} // namespace

class TaskRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void endsAsTheTaskEnded_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("fail");
        QTest::newRow("at once, a value") << 0 << false;
        QTest::newRow("at once, a failure") << 0 << true;
        QTest::newRow("after the event loop ran, a value") << 20 << false;
        QTest::newRow("after the event loop ran, a failure") << 20 << true;
    }
    void endsAsTheTaskEnded()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, fail);

        const auto valued = runToEnd(later(7, delayMs, fail));
        QCOMPARE(valued.ok(), !fail);
        QCOMPARE(valued.errorAs<std::invalid_argument>().has_value(), fail);
        QVERIFY(!valued.timedOut());
        if (!fail)
            QCOMPARE(*valued.value, 7);
        else
            QCOMPARE(valued.errorText(), QStringLiteral("refused"));

        const auto plain = runToEnd(laterVoid(delayMs, fail));
        QCOMPARE(plain.ok(), !fail);
        QCOMPARE(bool(finish(laterVoid(delayMs, fail))), fail);
    }

    void givesUpOnATaskThatRunsTooLong()
    {
        QElapsedTimer clock;
        clock.start();
        const auto outcome = runToEnd(later(1, 2000, false), 50);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.timedOut());
        // The task given up on still ends later, and frees itself then.
        QTest::qWait(2500);
    }
};

QTEST_GUILESS_MAIN(TaskRunnerTest)
#include "TaskRunnerTest.moc"
