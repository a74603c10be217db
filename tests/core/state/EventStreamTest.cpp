/*
 * Exercises how a stream hands events to its listeners. add() only queues the delivery, so the
 * tests add, drain the microtask queue by hand and then compare what the listeners collected.
 * Listening ends with the ch::Subscription, which is why the handles stay in locals even where
 * nothing uses them again.
 */
#include <QtTest>

#include "core/state/EventStream.h"
#include "core/state/Microtask.h"

class EventStreamTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, so a task left in the shared queue
    // cannot run inside the next one.
    void cleanup() { ch::drainMicrotasks(); }

    void deliversAfterTheStepInOrderOncePerListener()
    {
        ch::EventStream<QString> stream;
        QStringList a, b;
        ch::Subscription sa = stream.listen([&](const QString& e) { a << e; });
        ch::Subscription sb = stream.listen([&](const QString& e) { b << e; });
        stream.add("one");
        stream.add("two");
        QVERIFY(a.isEmpty() && b.isEmpty());
        ch::drainMicrotasks();
        QCOMPARE(a, (QStringList{"one", "two"}));
        QCOMPARE(b, (QStringList{"one", "two"}));
        // A second drain finds nothing to deliver again: the size stays 2.
        ch::drainMicrotasks();
        QCOMPARE(a.size(), 2);
    }

    // No buffering: an event without listeners is lost, and a listener only gets events added
    // while it was subscribed.
    void doesNotBuffer()
    {
        ch::EventStream<int> stream;
        stream.add(1);
        QList<int> got;
        ch::Subscription s = stream.listen([&](int e) { got << e; });
        stream.add(2);
        ch::drainMicrotasks();
        QCOMPARE(got, QList<int>{2});

        QList<int> late;
        // The receivers are settled by add(), not by the drain: 3 goes to the first listener,
        // while the one that subscribes before the drain misses it.
        stream.add(3);
        ch::Subscription s2 = stream.listen([&](int e) { late << e; });
        ch::drainMicrotasks();
        QCOMPARE(got, (QList<int>{2, 3}));
        QVERIFY(late.isEmpty());
    }

    void cancelledListenerGetsNothingPending_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel()") << "cancel";
        QTest::newRow("destruction") << "destroy";
        QTest::newRow("move-assigned over") << "reassign";
        QTest::newRow("stream destroyed") << "stream";
    }
    void cancelledListenerGetsNothingPending()
    {
        QFETCH(QString, how);
        // Held by pointer so that a row can destroy the stream or the subscription while the event
        // is still pending.
        auto stream = std::make_unique<ch::EventStream<int>>();
        int got = 0;
        auto sub = std::make_unique<ch::Subscription>(stream->listen([&](int) { ++got; }));
        stream->add(1);
        if (how == "cancel")
            sub->cancel();
        else if (how == "destroy")
            sub.reset();
        else if (how == "reassign")
            *sub = ch::Subscription();
        else
            stream.reset();
        ch::drainMicrotasks();
        QCOMPARE(got, 0);
        // Null in the "stream destroyed" row, where there is no count left to ask for.
        if (stream)
            QCOMPARE(stream->listenerCount(), 0);
        sub.reset();  // cancelling after the stream is gone is harmless
    }

    void listenerMayCancelAnotherDuringDelivery()
    {
        ch::EventStream<int> stream;
        // Starts empty and is declared first, because the callback of the other listener captures
        // it by reference. That listener subscribed earlier, so it runs earlier and cancels this
        // one's pending event.
        ch::Subscription second;
        int firstGot = 0, secondGot = 0;
        ch::Subscription first = stream.listen([&](int) {
            ++firstGot;
            second.cancel();
        });
        second = stream.listen([&](int) { ++secondGot; });
        stream.add(1);
        ch::drainMicrotasks();
        QCOMPARE(firstGot, 1);
        QCOMPARE(secondGot, 0);
    }

    void movedSubscriptionStaysActive()
    {
        ch::EventStream<int> stream;
        int got = 0;
        ch::Subscription a = stream.listen([&](int) { ++got; });
        ch::Subscription b = std::move(a);
        QVERIFY(!a.isActive());
        QVERIFY(b.isActive());
        stream.add(1);
        ch::drainMicrotasks();
        QCOMPARE(got, 1);
    }
};

QTEST_GUILESS_MAIN(EventStreamTest)
#include "EventStreamTest.moc"
