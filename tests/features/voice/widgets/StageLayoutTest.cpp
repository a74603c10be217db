/*
 * Checks the stage layout as pure geometry: tiles, a mode, an optional pin and a box go into
 * solve(), and placements come out. Short text specs are turned into tiles and placements back
 * into text, so a whole layout fits in one table row. Further tests cover ties, boxes too small
 * for their tiles, the scrolling rail, and the split between stage and chat with its draggable
 * divider.
 */
#include "features/voice/widgets/StageLayout.h"

#include <QTest>

using namespace ch::stage;

namespace {

// Tiles written as "id:kind[r][s]": kind a(vatar), c(amera), s(creen); r = remote video; s = speaking.
QList<Tile> tilesFrom(const QStringList& specs)
{
    QList<Tile> out;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        Tile t;
        t.id = parts[0];
        // Yields an empty string when the spec has no colon, so a bare "a" becomes a silent avatar
        // without video.
        const QString flags = parts.value(1);
        t.kind = flags.startsWith(u'c') ? TileKind::camera : flags.startsWith(u's') ? TileKind::screenshare : TileKind::avatar;
        // The kind letter is skipped first, so "sr" is a screenshare with remote video and its
        // leading letter is not read as a flag.
        t.hasRemoteVideo = flags.mid(1).contains(u'r');
        // Speaking is marked by the letter p, as in "y:ap".
        t.speaking = flags.mid(1).contains(u'p');
        out.append(t);
    }
    return out;
}

// Writes a placement as "id@x,y,WxH" with one decimal and a trailing "L" for a large tile. One
// decimal hides rounding noise: a width of 284.44 prints as 284.4.
QString describe(const Layout& layout)
{
    QStringList out;
    for (const Placement& p : layout.tiles)
        out << QStringLiteral("%1@%2,%3,%4x%5%6")
                   .arg(p.id)
                   .arg(p.rect.x(), 0, 'f', 1)
                   .arg(p.rect.y(), 0, 'f', 1)
                   .arg(p.rect.width(), 0, 'f', 1)
                   .arg(p.rect.height(), 0, 'f', 1)
                   .arg(p.large ? QStringLiteral("L") : QString());
    return out.join(u' ');
}

} // namespace

class StageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void order_data()
    {
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("order");
        QTest::newRow("remote camera, remote share, own video, avatar") << QStringList{"a", "own:c", "sh:sr", "cam:cr"}
                                                                        << "cam sh own a";
        QTest::newRow("speaking avatar first, silent camera still before it") << QStringList{"x", "y:ap", "cam:cr"}
                                                                              << "cam y x";
        // Specs without a kind are all silent avatars, so nothing but a stable sort keeps "b a c".
        QTest::newRow("equal ranks keep the caller's order") << QStringList{"b", "a", "c"} << "b a c";
        QTest::newRow("own share without a picture ranks before avatars") << QStringList{"a", "me:s"} << "me a";
    }
    void order()
    {
        QFETCH(QStringList, tiles);
        QFETCH(QString, order);
        // autoGrid keeps the sorted order row by row.
        const Layout layout = solve(tilesFrom(tiles), Mode::autoGrid, std::nullopt, 1600, 900);
        QStringList ids;
        for (const Placement& p : layout.tiles)
            ids << p.id;
        QCOMPARE(ids.join(u' '), order);
    }

    // Gaps are 8 px and the rail is 240 px wide. In a 1200 px box the main area gets 1200 − 240 −
    // 8 = 952, so two columns are (952 − 8) / 2 = 472 wide, and rail squares are (240 − 8) / 2 =
    // 116. Two clustered avatars take 108 + 8 + 108 = 224 and start at (1000 − 224) / 2 = 388. The
    // strip leaves 1000 − 160 − 8 = 832 for the focus, and three uniform rows in 616 are (616 −
    // 16) / 3 = 200 high.
    void geometry_data()
    {
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QString>("expected");

        // Modes travel through the table as int and are cast back in geometry().
        const int autoMode = int(Mode::automatic);
        QTest::newRow("no tiles") << QStringList{} << autoMode << QString() << QSizeF(800, 600) << "";
        // One person without video: a centred avatar, 0.55 × 9 × 320 / 16 = 99 raised to 108.
        QTest::newRow("one avatar clusters at 108") << QStringList{"a"} << autoMode << QString() << QSizeF(1000, 600)
                                                    << "a@446.0,246.0,108x108";
        // Best fit of 4 in 1600 × 900: two columns, two rows.
        QTest::newRow("best fit 4 in 1600x900") << QStringList{"1:cr", "2:cr", "3:cr", "4:cr"} << int(Mode::autoGrid) << QString()
                                                << QSizeF(1600, 900)
                                                << "1@0.0,0.0,796.0x446.0 2@804.0,0.0,796.0x446.0 3@0.0,454.0,796.0x446.0 "
                                                   "4@804.0,454.0,796.0x446.0";
        // Two cameras form the main grid; three avatars go to the right rail, two per line.
        QTest::newRow("cameras with avatars in the rail")
            << QStringList{"a1", "c1:cr", "a2", "c2:cr", "a3"} << autoMode << QString() << QSizeF(1200, 600)
            << "c1@0.0,0.0,472.0x600.0 c2@480.0,0.0,472.0x600.0 a1@960.0,0.0,116.0x116.0 a2@1084.0,0.0,116.0x116.0 "
               "a3@960.0,124.0,116.0x116.0";
        // A pin nobody carries is no pin in auto mode ...
        QTest::newRow("unknown pin in auto") << QStringList{"a", "b"} << autoMode << "zz" << QSizeF(1000, 600)
                                             << "a@388.0,246.0,108x108 b@504.0,246.0,108x108";
        // ... and in pinned mode the first sorted tile takes the focus, the rest the rail.
        QTest::newRow("unknown pin in pinned mode") << QStringList{"a", "c:cr"} << int(Mode::pinned) << "zz"
                                                    << QSizeF(1000, 600)
                                                    << "c@0.0,0.0,752.0x600.0L a@760.0,0.0,116.0x116.0";
        // With no other tile there is no rail to reserve, so the focus gets all 640 px and not 640
        // − 248.
        QTest::newRow("a focus alone fills the area as large") << QStringList{"a"} << int(Mode::pinned) << "a"
                                                              << QSizeF(640, 360) << "a@0.0,0.0,640.0x360.0L";
        // Tall area: the others go to a bottom strip (160 high), an avatar square, a share 16:9.
        QTest::newRow("pinned in a tall area uses the strip")
            << QStringList{"s:sr", "a", "c:cr"} << int(Mode::pinned) << "s" << QSizeF(600, 1000)
            << "s@0.0,0.0,600.0x832.0L c@0.0,840.0,284.4x160.0 a@292.4,840.0,160.0x160.0";
        // Square-ish: 5 tiles use ceil(√5) = 3 rows of 2.
        QTest::newRow("uniform is square-ish") << QStringList{"1", "2", "3", "4", "5"} << int(Mode::uniform) << QString()
                                               << QSizeF(1000, 616)
                                               << "1@0.0,0.0,496.0x200.0 2@504.0,0.0,496.0x200.0 3@0.0,208.0,496.0x200.0 "
                                                  "4@504.0,208.0,496.0x200.0 5@0.0,416.0,496.0x200.0";
    }
    void geometry()
    {
        QFETCH(QStringList, tiles);
        QFETCH(int, mode);
        QFETCH(QString, pinned);
        QFETCH(QSizeF, box);
        QFETCH(QString, expected);
        // An empty pin text in the table stands for no pin at all, which is different from a pin
        // such as "zz" that no tile carries.
        const Layout layout = solve(tilesFrom(tiles), Mode(mode), pinned.isEmpty() ? std::nullopt : std::optional(pinned),
                                    box.width(), box.height());
        QString got = describe(layout);
        // Whole-pixel sizes print without decimals in the expectations above where they are squares.
        got.replace(QStringLiteral("108.0x108.0"), QStringLiteral("108x108"));
        QCOMPARE(got, expected);
    }

    void equalAreasKeepFewerRows()
    {
        // Two tiles in a box where one row and two rows give the same tile width: one row wins.
        // One row: min((W − 8) / 2, H × 16/9); two rows: min(W, (H − 8) / 2 × 16/9).
        const double H = 9 * 100 + 8.0; // two rows: 450 × 16/9 = 800
        const double W = 1608;          // one row: (1608 − 8) / 2 = 800
        const Layout layout = solve(tilesFrom({"1:cr", "2:cr"}), Mode::autoGrid, std::nullopt, W, H);
        // An equal y means the two tiles share a row.
        QCOMPARE(layout.tiles[0].rect.y(), layout.tiles[1].rect.y());
    }

    // The small boxes are narrower than a single 8 px gap, so gaps and tiles have to shrink
    // without a size turning negative or a tile being dropped.
    void manyTilesStayInsideTheirBox_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("200 cameras") << 200 << QSizeF(1280, 720);
        QTest::newRow("200 in a tiny box") << 200 << QSizeF(1, 1);
        QTest::newRow("3 in a zero box") << 3 << QSizeF(0, 0);
    }
    void manyTilesStayInsideTheirBox()
    {
        QFETCH(int, count);
        QFETCH(QSizeF, box);
        QList<Tile> tiles;
        for (int i = 0; i < count; ++i)
            tiles.append({QString::number(i), TileKind::camera, QString(), true, false});
        const Layout layout = solve(tiles, Mode::automatic, std::nullopt, box.width(), box.height());
        QCOMPARE(layout.tiles.size(), count);
        const QRectF bounds(QPointF(0, 0), box);
        for (const Placement& p : layout.tiles) {
            QVERIFY2(p.rect.width() >= 0 && p.rect.height() >= 0, qPrintable(p.id));
            // The small tolerance absorbs floating-point error from adding up many tile sizes and
            // gaps.
            QVERIFY2(p.rect.right() <= bounds.right() + 1e-6 && p.rect.bottom() <= bounds.bottom() + 1e-6, qPrintable(p.id));
        }
    }

    // Thirty avatars at two per line make 15 lines, far more than the 400 px of height can show.
    void railScrollsWhenItOverflows()
    {
        QList<Tile> tiles = tilesFrom({"c:cr"});
        for (int i = 0; i < 30; ++i)
            tiles.append({QStringLiteral("a%1").arg(i), TileKind::avatar, QString(), false, false});
        const Layout layout = solve(tiles, Mode::automatic, std::nullopt, 1000, 400);
        // The scroll area is the visible part of the rail, at x = 1000 − 240 = 760. It keeps the
        // height of the box, while extent gives the full content height, here 1740 + 112 = 1852.
        QCOMPARE(layout.scroll, QRectF(760, 0, 240, 400));
        // 15 lines of 116 px squares with 8 px between them.
        QCOMPARE(layout.extent, 15 * 116.0 + 14 * 8.0);
    }

    // The chat takes a fraction of the width when side by side and of the height when stacked.
    void dock_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<double>("chat");
        QTest::newRow("wide starts at 0.3") << QSizeF(1000, 600) << kDockStartFraction << true << 300.0;
        // 0.18 × 1000 = 180 is raised to the minimum of 240.
        QTest::newRow("wide never under 240") << QSizeF(1000, 600) << 0.18 << true << 240.0;
        QTest::newRow("narrow dock goes below") << QSizeF(719, 800) << 0.3 << false << 240.0;
        // 0.3 × 400 = 120 is raised to 180, the lower minimum of the stacked form.
        QTest::newRow("narrow never under 180") << QSizeF(500, 400) << 0.3 << false << 180.0;
        // The minimum of 180 exceeds the maximum of 0.6 × 200 = 120. The maximum wins, which
        // leaves the stage some room.
        QTest::newRow("crossed bounds below 300 px") << QSizeF(500, 200) << 0.3 << false << 120.0;
        QTest::newRow("empty box") << QSizeF(0, 0) << 0.3 << false << 0.0;
    }
    void dock()
    {
        QFETCH(QSizeF, box);
        QFETCH(double, fraction);
        QFETCH(bool, horizontal);
        QFETCH(double, chat);
        // Qualified because the test method of the same name hides the function.
        const Dock d = ch::stage::dock(box.width(), box.height(), fraction);
        QCOMPARE(d.horizontal, horizontal);
        QCOMPARE(horizontal ? d.chat.width() : d.chat.height(), chat);
        QVERIFY(d.stage.width() >= 0 && d.stage.height() >= 0);
        QVERIFY(d.chat.right() <= box.width() + 1e-6 && d.chat.bottom() <= box.height() + 1e-6);
    }

    void dividerDrag()
    {
        // 200 px towards the stage (left) on a 1000 px dock: the chat grows from 300 to 500.
        double f = dragDock(kDockStartFraction, -200, 1000);
        QCOMPARE(ch::stage::dock(1000, 600, f).chat.width(), 500.0);
        // 0.5 + 0.9 = 1.4 is cut to the upper limit of the fraction, and the opposite drag, 0.5 −
        // 0.9 = −0.4, to the lower one.
        QCOMPARE(dragDock(f, -900, 1000), 0.6);
        QCOMPARE(dragDock(f, 900, 1000), 0.18);
        // The fraction and pixel limits are separate: 0.18 is a valid fraction, but its 180 px are
        // still raised to 240.
        QCOMPARE(ch::stage::dock(1000, 600, 0.18).chat.width(), 240.0);
        // A dock of size zero leaves the fraction as it was, since a distance cannot be divided by
        // it.
        QCOMPARE(dragDock(0.3, 50, 0), 0.3);
    }
};

QTEST_GUILESS_MAIN(StageLayoutTest)
#include "StageLayoutTest.moc"
