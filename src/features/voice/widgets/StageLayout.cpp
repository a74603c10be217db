/*
 * Computes where tiles go in a box, and how a box is shared between a stage and a chat, without
 * keeping state between calls. solve sorts the tiles, then places them all in one grid, splits
 * them into a main grid with a side rail or strip, or clusters them when there is no video to
 * feature. The rail, strip and cluster do not shrink tiles to fit; they report a scroll area and
 * the extent of their content instead. Negative box sizes count as zero.
 */
#include "features/voice/widgets/StageLayout.h"

#include <algorithm>
#include <cmath>

namespace ch::stage {

namespace {

// Lower ranks come first: cameras with remote video, other tiles with remote video, tiles without
// it, then avatars without it.
int rank(const Tile& t)
{
    if (t.kind == TileKind::camera && t.hasRemoteVideo)
        return 0;
    if (t.hasRemoteVideo)
        return 1;
    return t.kind == TileKind::avatar ? 3 : 2;
}

// Rounds up for positive values: 7 tiles in 3 columns need (7 + 2) / 3 = 3 rows.
int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// The column count of a grid of n tiles in W × H: every row count (best fit) or only ceil(√n).
int columnsFor(int n, bool bestFit, double W, double H)
{
    int columns = 1;
    double best = -1;
    const auto consider = [&](int r) {
        const int c = ceilDiv(n, r);
        // The widest tile that fits a cell, limited by the column's width or by the row's height
        // times kRatio.
        const double w = std::min((W - (c - 1) * kGap) / c, (H - (r - 1) * kGap) / r * kRatio);
        const double area = w * w / kRatio;
        // Strictly greater, so on a tie the earlier candidate, with fewer rows, stays.
        if (area > best) { // a NaN area is never taken
            best = area;
            columns = c;
        }
    };
    if (bestFit) {
        for (int r = 1; r <= n; ++r)
            consider(r);
    } else {
        // For 5 tiles this is 3 rows, and so 2 columns.
        consider(int(std::ceil(std::sqrt(double(n)))));
    }
    return columns;
}

// A cell kept inside its area: in a box too small for the gaps the cells collapse at its edge.
QRectF inside(const QRectF& cell, const QRectF& area)
{
    // The corner is clamped first, so the remaining width and height cannot turn negative.
    const double x = std::min(cell.x(), area.right());
    const double y = std::min(cell.y(), area.bottom());
    return QRectF(x, y, std::min(cell.width(), area.right() - x), std::min(cell.height(), area.bottom() - y));
}

// Columns are chosen for W × H but cells are sized from `area`. split passes its whole box as W ×
// H, so the width or height given to the side tiles does not change the column count.
void grid(Layout& out, const QList<Tile>& tiles, bool bestFit, const QRectF& area, double W, double H)
{
    const int n = int(tiles.size());
    if (n == 0)
        return;
    if (n == 1) {
        out.tiles.append({tiles.front().id, area, true});
        return;
    }
    const int columns = columnsFor(n, bestFit, W, H);
    const int rows = ceilDiv(n, columns);
    const double cellW = std::max(0.0, (area.width() - (columns - 1) * kGap) / columns);
    const double cellH = std::max(0.0, (area.height() - (rows - 1) * kGap) / rows);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1. An incomplete last
        // row starts at the left.
        const int row = i / columns;
        const int column = i % columns;
        const QRectF cell(area.x() + column * (cellW + kGap), area.y() + row * (cellH + kGap), cellW, cellH);
        out.tiles.append({tiles[i].id, inside(cell, area), false});
    }
}

// Boxes flowing left to right and top to bottom inside `width`, each line as tall as its
// tallest box; `centred` centres each line. Answers the height used.
struct Box {
    QString id;
    double w;
    double h;
};
double flow(QList<Placement>& out, const QList<Box>& boxes, double x0, double y0, double width, bool centred)
{
    double y = y0;
    int start = 0;
    while (start < boxes.size()) {
        int end = start;
        double lineW = 0;
        double lineH = 0;
        while (end < boxes.size()) {
            const double next = lineW + (end > start ? kGap : 0) + boxes[end].w;
            // The first box of a line is taken even when it is too wide, otherwise the loop would
            // never advance. The tolerance absorbs rounding, so that two rail squares and their
            // gap, which add up to exactly the width, share a line.
            if (end > start && next > width + 1e-9)
                break;
            lineW = next;
            lineH = std::max(lineH, boxes[end].h);
            ++end;
        }
        double x = x0 + (centred ? (width - lineW) / 2 : 0);
        for (int i = start; i < end; ++i) {
            out.append({boxes[i].id, QRectF(x, y, boxes[i].w, boxes[i].h), false});
            x += boxes[i].w + kGap;
        }
        y += lineH + kGap;
        start = end;
    }
    // Takes off the gap added after the last line: two lines of 50 use 100 + kGap.
    return boxes.isEmpty() ? 0 : y - y0 - kGap;
}

// Other tiles come first at full width, a width of 240 giving a height of 135; avatars follow as
// squares, two to a line.
void rail(Layout& out, const QList<Tile>& side, const QRectF& area)
{
    const double w = area.width();
    QList<Box> boxes;
    for (const Tile& t : side)
        if (t.kind != TileKind::avatar)
            boxes.append({t.id, w, 9 * w / 16});
    const double square = std::max(0.0, (w - kGap) / 2);
    for (const Tile& t : side)
        if (t.kind == TileKind::avatar)
            boxes.append({t.id, square, square});
    out.scroll = area;
    out.extent = flow(out.tiles, boxes, area.x(), area.y(), w, false);
}

// One line in sorted order, each tile as tall as the strip, so the extent can exceed the area's
// width.
void strip(Layout& out, const QList<Tile>& side, const QRectF& area)
{
    const double h = area.height();
    double x = area.x();
    for (const Tile& t : side) {
        const double w = t.kind == TileKind::avatar ? h : h * kRatio;
        out.tiles.append({t.id, QRectF(x, area.y(), w, h), false});
        x += w + kGap;
    }
    out.scroll = area;
    out.horizontal = true;
    out.extent = side.isEmpty() ? 0 : x - area.x() - kGap;
}

void split(Layout& out, const QList<Tile>& main, const QList<Tile>& side, double W, double H)
{
    if (side.isEmpty()) {
        grid(out, main, true, QRectF(0, 0, W, H), W, H);
        return;
    }
    if (W >= H) {
        // The rail takes 24% of the width up to 240: 192 at 800, and 240 from 1000 on.
        const double w = std::min(0.24 * W, 240.0);
        grid(out, main, true, QRectF(0, 0, std::max(0.0, W - w - kGap), H), W, H);
        rail(out, side, QRectF(W - w, 0, w, H));
    } else {
        // The strip takes 28% of the height up to 160, so 140 at 500.
        const double h = std::min(0.28 * H, 160.0);
        grid(out, main, true, QRectF(0, 0, W, std::max(0.0, H - h - kGap)), W, H);
        strip(out, side, QRectF(0, H - h, W, h));
    }
}

void cluster(Layout& out, const QList<Tile>& tiles, double W, double H)
{
    const double w = std::min(0.42 * W, 320.0);
    const double videoH = 9 * w / 16;
    const double avatar = std::clamp(0.55 * videoH, 108.0, 210.0);
    QList<Box> videos;
    QList<Box> avatars;
    for (const Tile& t : tiles)
        (t.kind == TileKind::avatar ? avatars : videos).append(t.kind == TileKind::avatar ? Box{t.id, avatar, avatar} : Box{t.id, w, videoH});
    QList<Placement> placed;
    double height = flow(placed, videos, 0, 0, W, true);
    // flow leaves out its trailing gap, so the one between the videos and the avatars is added
    // here.
    if (!videos.isEmpty() && !avatars.isEmpty())
        height += kGap;
    height += flow(placed, avatars, 0, videos.isEmpty() ? 0 : height, W, true);
    // Content taller than the box starts at the top, so that its first line stays within reach of
    // scrolling.
    const double offset = height < H ? (H - height) / 2 : 0;
    for (Placement& p : placed)
        p.rect.translate(0, offset);
    out.tiles += placed;
    out.scroll = QRectF(0, 0, W, H);
    out.extent = height;
}

} // namespace

// Negative puts a first. Speaking only decides within a rank, so a speaking avatar without video
// does not pass a camera with video.
int compare(const Tile& a, const Tile& b)
{
    if (rank(a) != rank(b))
        return rank(a) - rank(b);
    if (a.speaking != b.speaking)
        return a.speaking ? -1 : 1;
    return 0;
}

Layout solve(QList<Tile> tiles, Mode mode, const std::optional<QString>& pinnedId, double width, double height)
{
    Layout out;
    if (tiles.isEmpty())
        return out;
    const double W = std::max(0.0, width);
    const double H = std::max(0.0, height);
    // Must be stable: tiles that compare equal keep the caller's order.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return compare(a, b) < 0; });

    if (mode == Mode::autoGrid || mode == Mode::uniform) {
        grid(out, tiles, mode == Mode::autoGrid, QRectF(0, 0, W, H), W, H);
        return out;
    }
    // A pinned id that is present takes the focus in either remaining mode. If it is absent,
    // pinned mode falls back to the first sorted tile and the other goes on to the division by
    // video. The iterator points into `tiles`, which must not change from here on.
    auto focus = tiles.cend();
    if (pinnedId)
        focus = std::find_if(tiles.cbegin(), tiles.cend(), [&](const Tile& t) { return t.id == *pinnedId; });
    if (focus == tiles.cend() && mode == Mode::pinned)
        focus = tiles.cbegin();
    QList<Tile> main;
    QList<Tile> side;
    if (focus != tiles.cend()) {
        main.append(*focus);
        for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
            if (it != focus)
                side.append(*it);
        split(out, main, side, W, H);
        return out;
    }
    for (const Tile& t : tiles)
        (t.hasRemoteVideo && t.kind != TileKind::avatar ? main : side).append(t);
    if (main.isEmpty())
        cluster(out, tiles, W, H);
    else
        split(out, main, side, W, H);
    return out;
}

Dock dock(double width, double height, double fraction)
{
    const double W = std::max(0.0, width);
    const double H = std::max(0.0, height);
    Dock d;
    d.horizontal = W >= 720;
    const double E = d.horizontal ? W : H;
    const double low = d.horizontal ? 240 : 180;
    // std::clamp needs low <= high. Side by side that holds, since 0.6 × 720 = 432 is above 240;
    // only the stacked form needs the test below.
    const double high = 0.6 * E;
    // Below 300 px of height the bounds cross; the chat then takes 0.6 of the height.
    const double chat = high < low ? high : std::clamp(fraction * E, low, high);
    // At 1000 wide with a fraction of 0.3 the chat gets 300 and the stage 700 - kGap, with the
    // divider between them.
    const double stage = std::max(0.0, E - chat - kGap);
    if (d.horizontal) {
        d.stage = QRectF(0, 0, stage, H);
        d.divider = QRectF(stage, 0, std::min(kGap, E - stage), H);
        d.chat = QRectF(E - chat, 0, chat, H);
    } else {
        d.stage = QRectF(0, 0, W, stage);
        d.divider = QRectF(0, stage, W, std::min(kGap, E - stage));
        d.chat = QRectF(0, E - chat, W, chat);
    }
    return d;
}

double dragDock(double fraction, double delta, double extent)
{
    // Written as a negation so that a NaN extent is refused along with zero and negative ones.
    if (!(extent > 0))
        return fraction;
    // Moving towards the chat shrinks it: 0.4 with a delta of 100 over 1000 gives 0.3. The minimum
    // in pixels is left to dock, which still gives 240 for 0.18 of 1000 side by side.
    return std::clamp(fraction - delta / extent, 0.18, 0.6);
}

} // namespace ch::stage
