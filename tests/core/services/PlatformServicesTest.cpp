/*
 * Checks byte counts turned into text, the idle time worked out from two tick counts, and the
 * stream of shared content. The byte cases come from a table, with the edges between units and
 * both ends of the range. The stream test adds payloads at the source and sees what a listener
 * gets after the microtasks ran.
 */
#include <QtTest>

#include "core/services/FormatBytes.h"
#include "core/services/SharedContent.h"
#include "core/state/Microtask.h"
#include "platform/SystemIdle.h"

using namespace ch;

class PlatformServicesTest : public QObject {
    Q_OBJECT

private slots:
    void formatsBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 B";
        QTest::newRow("negative") << qint64(-5) << "0 B";
        QTest::newRow("1") << qint64(1) << "1.00 B";
        QTest::newRow("1023") << qint64(1023) << "1023.00 B";
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        // 1048575 / 1024 is 1023.999, which two decimals round to 1024.00. The unit is chosen
        // before the rounding, so it stays KB.
        QTest::newRow("rounding carries without a new unit") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("1 MB") << qint64(1048576) << "1.00 MB";
        // Exact powers never fall to the unit below (a logarithm in floating point can).
        QTest::newRow("1 PB") << (qint64(1) << 50) << "1.00 PB";
        QTest::newRow("1 EB") << (qint64(1) << 60) << "1.00 EB";
        // One byte less than 8 EB, which rounds up to 8.00.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "8.00 EB";
    }

    void formatsBytes()
    {
        QFETCH(qint64, bytes);
        QTEST(formatBytes(bytes), "text");
    }

    void idleFromWindowsTicks()
    {
        QCOMPARE(idleFromTickCounts(100000, 10000), std::chrono::milliseconds(90000));
        // A current count below the last one gives zero, not the 301 ms that the difference modulo
        // 2^32 would be.
        QCOMPARE(idleFromTickCounts(5, 4294967000u), std::chrono::milliseconds(0));  // the counter wrapped
        // Without an X display or a desktop idle service (as offscreen) the time is unknown.
        if (!systemIdleSupported())
            QCOMPARE(systemIdleDuration(), std::optional<std::chrono::milliseconds>());
    }

    void sharedPayloadsSkipEmptyOnes()
    {
        auto source = std::make_shared<IncomingShare>();
        SharedPayloadStream stream(source);
        QList<SharedPayload> seen;
        Subscription sub = stream.stream().listen([&](const SharedPayload& p) { seen << p; });
        source->payloads().add(SharedPayload{QString(), {}});
        source->payloads().add(SharedPayload{QStringLiteral("hello"), {}});
        // Listeners are called from microtasks, so nothing has been seen before this.
        drainMicrotasks();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().text, std::optional<QString>(QStringLiteral("hello")));
        QVERIFY(!applyTrackConstraints());
    }
};

QTEST_GUILESS_MAIN(PlatformServicesTest)
#include "PlatformServicesTest.moc"
