/*
 * Throws exceptions from event handlers and from coroutine tasks, and checks that each one becomes
 * a single fatal report while the event loop keeps running. The application object built in main
 * surrounds event delivery, and startGuarded takes the tasks and callables. Both end in the
 * handler that init installs, which appends to m_reports, the list the tests read. A data row's
 * kind picks the way to throw. Most throws happen only once the test spins the loop, so the checks
 * wait for a report first.
 */
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/GuardedApplication.h"
#include "core/diagnostics/GuardedTask.h"

#include <QCoroTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace ch;
using namespace std::chrono_literals;

namespace {

class ThrowingReceiver : public QObject {
    Q_OBJECT
public:
    bool event(QEvent* event) override
    {
        // Only the User event throws. The rest must reach QObject::event, which runs the queued
        // calls that other rows post to this same receiver.
        if (event->type() == QEvent::User)
            throw std::runtime_error("thrown from event()");
        return QObject::event(event);
    }
signals:
    void poked();
};

// The text is taken by value, so the coroutine frame owns a copy that is still valid after the
// suspension.
QCoro::Task<> sleepThenThrow(QString text)
{
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error(text.toStdString());
}

QCoro::Task<> throwAtOnce()
{
    throw std::runtime_error("thrown before the first suspension");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the plain call before any task existed to carry it.
    co_return;
}

QCoro::Task<int> sleepThenThrowValue()
{
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("thrown by a task with a value");
    co_return 1;
}

// The pointer is written after the suspension, so the caller's flag must live until the task ends.
QCoro::Task<> sleepThenFinish(bool* done)
{
    co_await QCoro::sleepFor(5ms);
    *done = true;
}

} // namespace

class GuardedZoneTest : public QObject {
    Q_OBJECT

private:
    QList<ReportedError> m_reports;

    // The loop still runs: a later event is delivered. Then nothing was reported twice.
    void verifyLoopRunsAndReportedOnce()
    {
        bool later = false;
        QTimer::singleShot(0, this, [&later] { later = true; });
        QTRY_VERIFY(later);
        // Gives a second report of the same exception time to arrive; the count below would
        // otherwise be checked too early.
        QTest::qWait(30);
        QCOMPARE(m_reports.size(), 1);
    }

private slots:
    void init()
    {
        m_reports.clear();
        // QTest calls init and cleanup around every data row, so a row starts with an empty list.
        setClientErrorHandler([this](const ReportedError& report) { m_reports << report; });
    }
    void cleanup() { setClientErrorHandler({}); }

    void exceptionFromEventDelivery_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("queued call") << 0 << QStringLiteral("thrown from a queued call");
        QTest::newRow("timer slot") << 1 << QStringLiteral("thrown from a timer");
        QTest::newRow("posted event") << 2 << QStringLiteral("thrown from event()");
        QTest::newRow("slot of a signal") << 3 << QStringLiteral("thrown from a connected slot");
    }
    void exceptionFromEventDelivery()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        // The event rows mean something only under the guarded application, which a standard QTest
        // main macro would not create.
        QVERIFY(qobject_cast<GuardedApplication*>(QCoreApplication::instance()));
        ThrowingReceiver receiver;
        const std::string text = message.toStdString();
        switch (kind) {
        case 0:
            QMetaObject::invokeMethod(&receiver, [text] { throw std::runtime_error(text); }, Qt::QueuedConnection);
            break;
        case 1:
            QTimer::singleShot(1, &receiver, [text] { throw std::runtime_error(text); });
            break;
        case 2:
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
            break;
        case 3:
            // The signal is emitted from a queued call, so the slot's exception unwinds through
            // the emission into the event loop and not into this test function.
            connect(&receiver, &ThrowingReceiver::poked, this, [text] { throw std::runtime_error(text); });
            QMetaObject::invokeMethod(&receiver, &ThrowingReceiver::poked, Qt::QueuedConnection);
            break;
        }
        QTRY_COMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].level, QStringLiteral("fatal"));
        QCOMPARE(m_reports[0].where, kGuardedZoneWhere);
        QCOMPARE(m_reports[0].errorType, QStringLiteral("std::runtime_error"));
        QCOMPARE(m_reports[0].message, message);
        QVERIFY(m_reports[0].contextData.contains(QStringLiteral("event")));
        verifyLoopRunsAndReportedOnce();
    }

    void exceptionFromTask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("after suspending") << 0 << QStringLiteral("after a timer");
        QTest::newRow("before suspending") << 1 << QStringLiteral("thrown before the first suspension");
        QTest::newRow("task with a value") << 2 << QStringLiteral("thrown by a task with a value");
        QTest::newRow("coroutine lambda keeps its captures") << 3 << QStringLiteral("captured text");
        QTest::newRow("plain callable") << 4 << QStringLiteral("thrown by a callable");
    }
    void exceptionFromTask()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        switch (kind) {
        case 0:
            startGuarded(sleepThenThrow(message));
            break;
        case 1:
            startGuarded(throwAtOnce());
            break;
        case 2:
            startGuarded(sleepThenThrowValue());
            break;
        case 3:
            // A lambda's captures live in the closure, not in the coroutine frame. This closure is
            // a temporary that is gone when the statement ends, while the text is read 5 ms later,
            // so the row passes only if startGuarded keeps the callable alive.
            startGuarded([captured = message]() -> QCoro::Task<> {
                co_await QCoro::sleepFor(5ms);
                throw std::runtime_error(captured.toStdString());
            });
            break;
        case 4:
            startGuarded([message] { throw std::runtime_error(message.toStdString()); });
            break;
        }
        QTRY_COMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].level, QStringLiteral("fatal"));
        QCOMPARE(m_reports[0].where, kGuardedZoneWhere);
        QCOMPARE(m_reports[0].message, message);
        verifyLoopRunsAndReportedOnce();
    }

    void finishedTaskIsNotReported()
    {
        bool done = false;
        startGuarded(sleepThenFinish(&done));
        QTRY_VERIFY(done);
        // The flag is set just before the coroutine finishes, so a wrongly sent report could still
        // follow it.
        QTest::qWait(20);
        QVERIFY(m_reports.isEmpty());
    }
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    GuardedZoneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GuardedZoneTest.moc"
