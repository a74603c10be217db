/*
 * Tests when start-up memory is released and that the release really shrinks the process. The
 * first test plays a schedule of frames against a fake clock and notes the moments of release; the
 * second fills and frees the real heap, then compares the resident size before and after. The
 * second depends on glibc's allocator and is skipped elsewhere.
 */
#include <QtTest>

#include "core/lifecycle/StartupMemory.h"
#include "core/state/Clock.h"

#include <QFile>
#include <QQuickWindow>

#include <cstdlib>
#include <vector>

using namespace ch;
using namespace std::chrono_literals;

namespace {

// Takes the number from the VmRSS line: "VmRSS:   81234 kB" loses its six-character label, is
// trimmed and split, and gives 81234. The result is -1 if the file or the line is missing; two
// such results differ by 0, so the test fails instead of passing unmeasured.
[[maybe_unused]] qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class StartupMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void releasesOnceWhenTheWindowIsQuiet_data()
    {
        // Both columns are milliseconds from the start. A release is due 400 ms after the last
        // frame (100 gives 500, 600 gives 1000), but the quiet time only begins with a first
        // frame: with none, the limit of 4000 applies.
        QTest::addColumn<QList<int>>("frames");
        QTest::addColumn<int>("releasedAt");
        QTest::newRow("quiet after the first frame") << QList<int>{100} << 500;
        QTest::newRow("each frame puts it off") << QList<int>{100, 200, 300, 600} << 1000;
        QList<int> drawing;
        for (int t = 0; t <= 6000; t += 100)
            drawing << t;
        QTest::newRow("a page that keeps drawing: at the longest wait, and only then") << drawing << 4000;
        QTest::newRow("no frame at all: at the longest wait") << QList<int>{} << 4000;
    }

    void releasesOnceWhenTheWindowIsQuiet()
    {
        QFETCH(QList<int>, frames);
        QFETCH(int, releasedAt);
        FakeClock clock;
        QQuickWindow window;
        const qint64 start = clock.nowMs();
        QList<qint64> releases;
        auto* settler = new StartupMemorySettler(&window, [&] { releases << clock.nowMs() - start; });
        // At step t the clock stands at start + t, so a frame is sent at its listed time before
        // the clock moves on. Running to 6000, well past the limit, would expose a second release.
        for (int t = 0; t <= 6000; t += 10) {
            if (frames.contains(t))
                emit window.frameSwapped();
            clock.advance(10ms);
        }
        QCOMPARE(releases, QList<qint64>{releasedAt});
        // The settler is used after its release, so it must not delete itself when it is done.
        QVERIFY(settler->settled());
    }

    void releaseReturnsFreedHeapPages()
    {
#if !defined(__GLIBC__)
        QSKIP("returning freed heap pages is glibc's malloc_trim");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's allocator stands in for glibc's and keeps its own pages");
#else
        // Small blocks come from the heap; with one kept above them the heap cannot shrink from
        // its end, so freeing them leaves 64 MiB of free pages resident, as start-up does.
        std::vector<volatile char*> blocks;
        for (int i = 0; i < 64 * 1024; ++i) {
            auto* block = static_cast<volatile char*>(std::malloc(1024));
            // One write per 64 bytes touches all the pages, which makes them resident; volatile
            // keeps the compiler from dropping the writes.
            for (int j = 0; j < 1024; j += 64)
                block[j] = char(j);
            blocks.push_back(block);
        }
        auto* above = static_cast<volatile char*>(std::malloc(1024));
        above[0] = 1;
        for (volatile char* block : blocks)
            std::free(const_cast<char*>(block));
        const qint64 before = residentKiB();
        releaseIdleMemory(nullptr);
        // Measured while the upper block is still held, because freeing it could let the heap
        // shrink from its end without the call under test.
        const qint64 after = residentKiB();
        std::free(const_cast<char*>(above));
        QVERIFY2(before - after > 32 * 1024, qPrintable(QStringLiteral("%1 KiB resident before, %2 after").arg(before).arg(after)));
#endif
    }
};

QTEST_MAIN(StartupMemoryTest)
#include "StartupMemoryTest.moc"
