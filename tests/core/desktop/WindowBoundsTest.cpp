// The stored window bounds and their fitting to the displays there are now.
#include "core/desktop/WindowBounds.h"

#include <QTest>

using namespace ch;

using Areas = QList<QRectF>;
Q_DECLARE_METATYPE(std::optional<QRectF>)

class WindowBoundsTest : public QObject {
    Q_OBJECT

private slots:
    void encodesTheFourKeysInOrderAsFloatingPointNumbers()
    {
        QCOMPARE(encodeWindowBoundsJson(QRectF(10, -20, 800.5, 600)),
                 QStringLiteral("{\"x\":10.0,\"y\":-20.0,\"w\":800.5,\"h\":600.0}"));
        QCOMPARE(decodeWindowBoundsJson(encodeWindowBoundsJson(QRectF(10, -20, 800.5, 600))), QRectF(10, -20, 800.5, 600));
    }

    void decodeRefusesWhatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("array") << QStringLiteral("[1,2,3,4]");
        QTest::newRow("not JSON") << QStringLiteral("x=1");
        QTest::newRow("width 0") << QStringLiteral("{\"x\":1,\"y\":1,\"w\":0,\"h\":100}");
        QTest::newRow("negative height") << QStringLiteral("{\"x\":1,\"y\":1,\"w\":100,\"h\":-5}");
        QTest::newRow("a key missing") << QStringLiteral("{\"x\":1,\"y\":1,\"w\":100}");
        QTest::newRow("a number as text") << QStringLiteral("{\"x\":\"1\",\"y\":1,\"w\":100,\"h\":100}");
        QTest::newRow("null") << QStringLiteral("{\"x\":null,\"y\":1,\"w\":100,\"h\":100}");
    }

    void decodeRefusesWhatCannotBeUsed()
    {
        QFETCH(QString, text);
        QVERIFY(!decodeWindowBoundsJson(text));
    }

    void clamp_data()
    {
        QTest::addColumn<QRectF>("saved");
        QTest::addColumn<Areas>("displays");
        QTest::addColumn<std::optional<QRectF>>("expected");
        const QRectF big(0, 0, 2560, 1400);
        const QRectF left(0, 0, 1920, 1040);
        const QRectF right(1920, 0, 1920, 1040);

        QTest::newRow("fits: unchanged") << QRectF(100, 100, 800, 600) << Areas{big}
                                         << std::optional(QRectF(100, 100, 800, 600));
        QTest::newRow("too small: raised to 200 x 150 in place")
            << QRectF(300, 200, 120, 90) << Areas{big} << std::optional(QRectF(300, 200, 200, 150));
        QTest::newRow("on a display that is gone: not moved")
            << QRectF(3000, 100, 800, 600) << Areas{left} << std::optional<QRectF>();
        QTest::newRow("two displays: the larger part wins")
            << QRectF(1700, 100, 800, 600) << Areas{left, right} << std::optional(QRectF(1920, 100, 800, 600));
        QTest::newRow("equal overlaps: the first listed wins")
            << QRectF(1520, 100, 800, 600) << Areas{left, right} << std::optional(QRectF(1120, 100, 800, 600));
        QTest::newRow("wider than the area: shrunk and put at its left edge")
            << QRectF(500, 0, 3000, 500) << Areas{left} << std::optional(QRectF(0, 0, 1920, 500));
        QTest::newRow("hangs off the right: moved left") << QRectF(1500, 100, 800, 600) << Areas{left}
                                                         << std::optional(QRectF(1120, 100, 800, 600));
        QTest::newRow("starts left of the area: moved to its edge")
            << QRectF(-100, -50, 800, 600) << Areas{QRectF(0, 30, 1920, 1010)} << std::optional(QRectF(0, 30, 800, 600));
        QTest::newRow("taller than the area: shrunk to its height")
            << QRectF(10, 10, 800, 2000) << Areas{left} << std::optional(QRectF(10, 0, 800, 1040));
        QTest::newRow("no display list: only the minimum size")
            << QRectF(-5000, -5000, 100, 100) << Areas{} << std::optional(QRectF(-5000, -5000, 200, 150));
        QTest::newRow("empty display areas are skipped")
            << QRectF(100, 100, 800, 600) << Areas{QRectF(0, 0, 0, 0), left} << std::optional(QRectF(100, 100, 800, 600));
        QTest::newRow("touching an edge is no overlap")
            << QRectF(1920, 0, 400, 300) << Areas{left} << std::optional<QRectF>();
    }

    void clamp()
    {
        QFETCH(QRectF, saved);
        QFETCH(Areas, displays);
        QFETCH(std::optional<QRectF>, expected);
        QCOMPARE(clampWindowBounds(saved, displays), expected);
    }
};

QTEST_APPLESS_MAIN(WindowBoundsTest)
#include "WindowBoundsTest.moc"
