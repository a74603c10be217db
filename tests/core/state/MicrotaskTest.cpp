/*
 * Checks the order, nesting and error handling of the microtask queue. Some tests drain it by
 * hand; the others let the event loop do it and wait for the effect.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QtTest>

#include "core/state/Microtask.h"

namespace {

// Records a normal-priority posted event in the shared log.
class Recorder : public QObject {
public:
    explicit Recorder(QStringList& log) : log_(log) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            log_ << QStringLiteral("posted event");
            return true;
        }
        return QObject::event(e);
    }

private:
    // Only a reference, so the log has to outlive the recorder; the test declares it first.
    QStringList& log_;
};

} // namespace

class MicrotaskTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ch::drainMicrotasks(); }

    void runsInOrderAndNestedTasksJoinTheSameDrain()
    {
        QStringList log;
        ch::scheduleMicrotask([&] {
            log << "a";
            ch::scheduleMicrotask([&] { log << "c (scheduled by a)"; });
        });
        ch::scheduleMicrotask([&] { log << "b"; });
        QVERIFY(log.isEmpty());
        // Two and not three: the nested task is scheduled only when the first one runs.
        QCOMPARE(ch::pendingMicrotasks(), 2);

        ch::drainMicrotasks();
        QCOMPARE(log, (QStringList{"a", "b", "c (scheduled by a)"}));
        QCOMPARE(ch::pendingMicrotasks(), 0);
    }

    // The queue is drained from the event loop before events and zero timers queued earlier.
    void runsBeforeEarlierQueuedEventsAndZeroTimers()
    {
        QStringList log;
        Recorder recorder(log);
        QTimer::singleShot(0, this, [&] { log << "zero timer"; });
        // postEvent() takes ownership of the event, so it must come from new and is not deleted
        // here.
        QCoreApplication::postEvent(&recorder, new QEvent(QEvent::User));
        ch::scheduleMicrotask([&] { log << "microtask"; });

        QTRY_COMPARE(log.size(), 3);
        // Only the first entry is compared; the order of the timer and the posted event is left
        // open.
        QCOMPARE(log.first(), QStringLiteral("microtask"));
    }

    void aThrowingTaskDoesNotStopTheOthers()
    {
        int ran = 0;
        ch::scheduleMicrotask([] { throw std::runtime_error("boom"); });
        ch::scheduleMicrotask([&] { ++ran; });
        // Has to be set before the drain that logs the warning. The test also fails if the message
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "[microtask] a task threw: boom");
        ch::drainMicrotasks();
        QCOMPARE(ran, 1);
    }

    void drainsOnItsOwnWithoutAManualDrain()
    {
        bool ran = false;
        ch::scheduleMicrotask([&] { ran = true; });
        QTRY_VERIFY(ran);
    }
};

QTEST_GUILESS_MAIN(MicrotaskTest)
#include "MicrotaskTest.moc"
