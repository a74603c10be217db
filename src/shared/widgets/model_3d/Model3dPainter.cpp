#include "shared/widgets/model_3d/Model3dPainter.h"

#include "shared/widgets/model_3d/FrameWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ch {

std::uint32_t Model3dPainter::shade(std::uint32_t colour, double factor)
{
    const double f = std::clamp(factor, 0.0, 1.0);
    auto channel = [f](std::uint32_t v) { return std::uint32_t(std::floor(double(v) * f + 0.5)); };
    return 0xFF000000u | (channel((colour >> 16) & 0xFF) << 16) | (channel((colour >> 8) & 0xFF) << 8) | channel(colour & 0xFF);
}

bool Model3dPainter::shouldRepaint(const Model3dPainter& old) const
{
    const auto& a = in_;
    const auto& b = old.in_;
    return a.mesh != b.mesh || a.yaw != b.yaw || a.pitch != b.pitch || a.zoom != b.zoom || a.wireframe != b.wireframe
        || a.baseColor != b.baseColor || a.wireColor != b.wireColor || a.background != b.background;
}

namespace {

inline int ceilToInt(float v)
{
    const int i = int(v); // towards zero
    return i + (float(i) < v ? 1 : 0);
}

// The target of the drawing: raw rows of 32-bit pixels, of which rows top .. bottom - 1 may be
// written (one band of the image, or all of it).
struct Raster {
    std::uint32_t* bits;
    int stride; // in pixels
    int width;
    int height;
    int top;
    int bottom;
};

// Pixels p[0] .. p[n - 1] in `colour`, four at a time.
inline void fillSpan(std::uint32_t* p, int n, std::uint32_t colour)
{
    if (n < 4) {
        for (int i = 0; i < n; ++i)
            p[i] = colour;
        return;
    }
    const std::uint32_t quad[4] = {colour, colour, colour, colour};
    for (int i = 0; i < n - 4; i += 4)
        std::memcpy(p + i, quad, sizeof quad);
    std::memcpy(p + n - 4, quad, sizeof quad); // the last four, overlapping the others
}

// 32.32 fixed point: whole pixels in the upper half.
constexpr double kFixedOne = 4294967296.0;
constexpr std::int64_t kFixedHalf = std::int64_t(1) << 31;

// A slope of more than 2^30 pixels per row belongs to an edge that spans no two row centres, so
// it is never stepped: the clamp keeps its fixed form in range.
inline std::int64_t fixedSlope(float slope)
{
    return std::int64_t(std::clamp(double(slope), -1073741824.0, 1073741824.0) * kFixedOne);
}

// The column of the first pixel whose centre is at or right of the fixed-point x.
inline std::int64_t firstColumnFrom(std::int64_t x)
{
    return (x - kFixedHalf + (std::int64_t(1) << 32) - 1) >> 32;
}

// The triangle with its corners sorted by y: rows whose centre y + 0.5 lies in [y0, y2), and in
// each the columns whose centre lies in [left, right). The edges step from row to row in fixed
// point, starting at the first row of the whole image, so that a band draws exactly the rows the
// whole image would.
void fillSorted(const Raster& r, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t colour)
{
    if (!(y2 > y0) || !(y2 > float(r.top) + 0.5f) || !(y0 < float(r.bottom)))
        return;
    // Clamped before converting, so that far-off corners cannot overflow an int.
    const int first = std::max(0, ceilToInt(std::max(y0, -1.f) - 0.5f));
    const int rowEnd = std::min(r.bottom, ceilToInt(std::min(y2, float(r.height) + 1.f) - 0.5f));
    const int rowStart = std::max(first, r.top);
    if (rowStart >= rowEnd)
        return;
    // Rows above this one cross the upper short edge, the others the lower one.
    const int middle = std::clamp(ceilToInt(std::clamp(y1, -1.f, float(r.height) + 1.f) - 0.5f), first, rowEnd);
    const float longSlope = (x2 - x0) / (y2 - y0);
    const float upperSlope = y1 == y0 ? 0.f : (x1 - x0) / (y1 - y0);
    const float lowerSlope = y2 == y1 ? 0.f : (x2 - x1) / (y2 - y1);
    const auto at = [](float x, float y, float slope, int row) {
        const double v = (double(x) + (double(row) + 0.5 - double(y)) * double(slope)) * kFixedOne;
        const auto i = std::int64_t(v); // towards zero, then down
        return i - (double(i) > v ? 1 : 0);
    };
    const std::int64_t longStep = fixedSlope(longSlope);
    std::int64_t xl = at(x0, y0, longSlope, first) + longStep * (rowStart - first);
    const auto rows = [&](int from, int to, std::int64_t xs, std::int64_t shortStep) {
        std::uint32_t* line = r.bits + std::ptrdiff_t(from) * r.stride;
        for (int row = from; row < to; ++row, xl += longStep, xs += shortStep, line += r.stride) {
            const std::int64_t colStart = std::max<std::int64_t>(0, firstColumnFrom(std::min(xl, xs)));
            const std::int64_t colEnd = std::min<std::int64_t>(r.width, firstColumnFrom(std::max(xl, xs)));
            if (colStart < colEnd)
                fillSpan(line + colStart, int(colEnd - colStart), colour);
        }
    };
    if (rowStart < middle) {
        const std::int64_t step = fixedSlope(upperSlope);
        rows(rowStart, middle, at(x0, y0, upperSlope, first) + step * (rowStart - first), step);
    }
    if (std::max(middle, rowStart) < rowEnd) {
        const int from = std::max(middle, rowStart);
        const std::int64_t step = fixedSlope(lowerSlope);
        rows(from, rowEnd, at(x1, y1, lowerSlope, middle) + step * (from - middle), step);
    }
}

struct Corners {
    float x0, y0, x1, y1, x2, y2;
};

// The same corners in the order of their y.
inline Corners byY(float x0, float y0, float x1, float y1, float x2, float y2)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y2 < y0) {
        std::swap(x0, x2);
        std::swap(y0, y2);
    }
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {x0, y0, x1, y1, x2, y2};
}

Raster rasterOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), int(image.bytesPerLine() / 4), image.width(), image.height(), 0,
            image.height()};
}

} // namespace

void fillFlatTriangle(QImage& image, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t colour)
{
    if (image.depth() != 32 || image.isNull())
        return;
    const Corners c = byY(x0, y0, x1, y1, x2, y2);
    fillSorted(rasterOf(image), c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, colour);
}

namespace {

// One kept triangle as the bands draw it: its corners on screen (sorted by y in solid mode), its
// colour, the first and last band it may touch, and whether it lies wholly inside the image.
struct Kept {
    float x0, y0, x1, y1, x2, y2;
    std::uint32_t colour;
    std::uint8_t firstBand, lastBand;
    bool inside;
};

// The pixels of a line from its major column (or row) `first` to `last`, whose minor coordinate
// is `minor` at the centre of the first and grows by `slope` per step. The minor coordinate steps
// in 32.32 fixed point, which gives every pixel from its column alone, so that a band draws
// exactly the pixels of the whole line that fall in its rows. Inlined into each caller: a call
// costs about as much as a short line.
[[gnu::always_inline]] inline void stepLine(const Raster& r, bool xMajor, int first, int last, float minorAtFirst,
                                            float slope, int thickness, std::uint32_t colour)
{
    if (first > last)
        return;
    // The minor coordinate stays above -thickness - 1, so the offset makes the conversion a floor.
    constexpr double kOne = 4294967296.0; // 1.0 in 32.32
    constexpr std::int64_t kOffset = std::int64_t(4096) << 32;
    std::int64_t minor = std::int64_t((double(minorAtFirst) + 4096.0) * kOne) - kOffset;
    const std::int64_t delta = std::int64_t(double(slope) * kOne);
    const int spread = (thickness - 1) / 2;
    std::uint32_t* const bits = r.bits;
    if (xMajor) {
        // Rows are the minor axis: the line stays in the band, leaves it, or is cut by it.
        const std::int64_t end = minor + delta * (last - first);
        const int lo = int(std::min(minor, end) >> 32) - spread;
        const int hi = int(std::max(minor, end) >> 32) - spread + thickness - 1;
        if (hi < r.top || lo >= r.bottom)
            return;
        if (thickness == 1 && lo >= r.top && hi < r.bottom) {
            for (int col = first; col <= last; ++col, minor += delta)
                bits[std::ptrdiff_t(minor >> 32) * r.stride + col] = colour;
            return;
        }
        for (int col = first; col <= last; ++col, minor += delta) {
            const int from = std::max(r.top, int(minor >> 32) - spread);
            const int to = std::min(r.bottom, int(minor >> 32) - spread + thickness);
            for (int row = from; row < to; ++row)
                bits[std::ptrdiff_t(row) * r.stride + col] = colour;
        }
        return;
    }
    // Rows are the major axis: only those of the band.
    if (first < r.top) {
        minor += delta * (r.top - first);
        first = r.top;
    }
    last = std::min(last, r.bottom - 1);
    for (int row = first; row <= last; ++row, minor += delta) {
        std::uint32_t* const pixels = bits + std::ptrdiff_t(row) * r.stride;
        const int from = int(minor >> 32) - spread;
        if (thickness == 1) {
            if (unsigned(from) < unsigned(r.width))
                pixels[from] = colour;
            continue;
        }
        for (int col = std::max(0, from); col < std::min(r.width, from + thickness); ++col)
            pixels[col] = colour;
    }
}


// One pixel-wide (or `thickness` wide) aliased line: for each column (or row) of the major axis
// whose centre lies on the segment, the pixel the line crosses there. The segment is clipped to
// the whole image first, so that far-off corners cost nothing and cannot overflow an int.
void line(const Raster& r, float x0, float y0, float x1, float y1, int thickness, std::uint32_t colour)
{
    float t0 = 0, t1 = 1;
    const float dx = x1 - x0, dy = y1 - y0;
    // Liang-Barsky against the image grown by the line's thickness.
    const auto clip = [&t0, &t1](float p, float q) {
        if (p == 0)
            return q >= 0;
        const float t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    const float margin = float(thickness);
    const bool inside = std::min({x0, x1, y0, y1}) >= 0.f && std::max(x0, x1) < float(r.width) && std::max(y0, y1) < float(r.height);
    if (!inside
        && (!clip(-dx, x0 + margin) || !clip(dx, float(r.width) + margin - x0) || !clip(-dy, y0 + margin)
            || !clip(dy, float(r.height) + margin - y0)))
        return;
    float ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if (!xMajor) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const float slope = bx > ax ? (by - ay) / (bx - ax) : 0.f;
    const int majorSize = xMajor ? r.width : r.height;
    const int first = std::max(0, ceilToInt(ax - 0.5f));
    const int last = std::min(majorSize - 1, ceilToInt(bx - 0.5f) - 1);
    stepLine(r, xMajor, first, last, ay + (float(first) + 0.5f - ax) * slope, slope, thickness, colour);
}

// Four lanes of floats or ints, or two of doubles, as the processor's vector registers hold them.
using Floats4 = float __attribute__((vector_size(16)));
using Doubles2 = double __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

inline Ints4 ceilToInt(Floats4 v)
{
    const Ints4 i = __builtin_convertvector(v, Ints4); // towards zero
    return i - (__builtin_convertvector(i, Floats4) < v); // a true comparison is -1
}

// The three edges of a triangle that lies wholly inside the image, as line() would draw them (no
// clipping is needed), with the setup of all three done at once.
void edgesInside(const Raster& r, const Kept& k, int thickness, std::uint32_t colour)
{
    const Floats4 x0 = {k.x0, k.x1, k.x2, k.x0}, y0 = {k.y0, k.y1, k.y2, k.y0};
    const Floats4 x1 = {k.x1, k.x2, k.x0, k.x1}, y1 = {k.y1, k.y2, k.y0, k.y1};
    const Floats4 dx = x1 - x0, dy = y1 - y0;
    const Ints4 xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    Floats4 ax = xMajor ? x0 : y0, ay = xMajor ? y0 : x0, bx = xMajor ? x1 : y1, by = xMajor ? y1 : x1;
    const Ints4 reversed = bx < ax;
    const Floats4 fromX = reversed ? bx : ax, fromY = reversed ? by : ay;
    bx = reversed ? ax : bx;
    by = reversed ? ay : by;
    ax = fromX;
    ay = fromY;
    const Floats4 one = {1, 1, 1, 1};
    const Floats4 slope = bx > ax ? (by - ay) / (bx > ax ? bx - ax : one) : Floats4{};
    const Ints4 majorSize = xMajor ? Ints4{r.width, r.width, r.width, r.width} : Ints4{r.height, r.height, r.height, r.height};
    const Ints4 zero = {};
    const Ints4 start = ceilToInt(ax - 0.5f);
    const Ints4 first = start > zero ? start : zero;
    const Ints4 end = ceilToInt(bx - 0.5f) - 1;
    const Ints4 last = end < majorSize - 1 ? end : majorSize - 1;
    const Floats4 minor = ay + (__builtin_convertvector(first, Floats4) + 0.5f - ax) * slope;
    for (int e = 0; e < 3; ++e)
        stepLine(r, xMajor[e] != 0, first[e], last[e], minor[e], slope[e], thickness, colour);
}


// The working arrays of one frame, kept between frames of the same thread so that a turning model
// allocates nothing per frame. Slots are in mesh order: a part of the mesh keeps its triangles from
// the slot of its first triangle on.
struct FrameScratch {
    std::vector<Kept> kept;
    std::vector<std::uint32_t> keys; // depth key per slot (solid)
    std::vector<Kept> sorted;        // the kept triangles farthest first (solid)
    std::vector<std::uint32_t> sortKeys, order, spareKeys, spareOrder;
    std::vector<int> keptIn; // per part of the mesh
    // Per part, per band: the triangles of the part that the band draws, as slots (wireframe) or
    // places in `sorted` (solid). Each part has its own cache lines, as the parts fill them at once.
    struct alignas(64) Bins {
        std::vector<std::vector<std::uint32_t>> byBand;
    };
    std::vector<Bins> bins;

    void reserve(std::size_t n)
    {
        for (auto* v : {&keys, &sortKeys, &order, &spareKeys, &spareOrder})
            if (v->size() < n)
                v->resize(n);
        for (auto* v : {&kept, &sorted})
            if (v->size() < n)
                v->resize(n);
    }
};

// A depth as an unsigned key that orders like the float.
inline std::uint32_t depthKey(float depth)
{
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Orders the n (key, slot) pairs in scratch.sortKeys and scratch.order by ascending key, equal
// keys in their present order: a stable radix sort of three passes (11, 11 and 10 bits) whose
// counts are all taken in one sweep; a pass where every key has the same digit is skipped.
void sortByDepth(FrameScratch& scratch, std::size_t n)
{
    std::uint32_t* keys = scratch.sortKeys.data();
    std::uint32_t* order = scratch.order.data();
    std::uint32_t* otherKeys = scratch.spareKeys.data();
    std::uint32_t* otherOrder = scratch.spareOrder.data();
    constexpr int kDigits = 2048;
    static thread_local std::uint32_t counts[3][kDigits];
    std::memset(counts, 0, sizeof counts);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t k = keys[i];
        ++counts[0][k & 0x7FF];
        ++counts[1][(k >> 11) & 0x7FF];
        ++counts[2][k >> 22];
    }
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = pass * 11;
        std::uint32_t* count = counts[pass];
        if (count[(keys[0] >> shift) & 0x7FF] == n)
            continue;
        std::uint32_t sum = 0;
        for (int d = 0; d < kDigits; ++d) {
            const std::uint32_t c = count[d];
            count[d] = sum;
            sum += c;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t to = count[(keys[i] >> shift) & 0x7FF]++;
            otherKeys[to] = keys[i];
            otherOrder[to] = order[i];
        }
        std::swap(keys, otherKeys);
        std::swap(order, otherOrder);
    }
    if (order != scratch.order.data())
        std::memcpy(scratch.order.data(), order, n * sizeof *order);
}

// Below this many triangles a frame is drawn on the calling thread alone.
constexpr int kTrianglesPerPart = 4096;

// The unit vector of (0.4, 0.5, 0.75), towards the light.
constexpr double lightX = 0.40561610125071507, lightY = 0.5070201265633938, lightZ = 0.7605301898450908;

// The pixel that QImage::fill(colour) writes in an image of `format`.
std::uint32_t filledPixel(QImage::Format format, std::uint32_t colour)
{
    QImage one(1, 1, format);
    one.fill(QColor::fromRgba(colour));
    return *reinterpret_cast<const std::uint32_t*>(one.constBits());
}

} // namespace

void Model3dPainter::paint(QImage& image) const
{
    if (image.isNull() || image.depth() != 32)
        return;
    const int w = image.width();
    const int h = image.height();
    const Mesh* mesh = in_.mesh.get();
    if (!mesh || mesh->triangleCount <= 0 || w <= 0 || h <= 0) {
        image.fill(QColor::fromRgba(in_.background));
        return;
    }

    const double cy = std::cos(in_.yaw), sy = std::sin(in_.yaw);
    const double cp = std::cos(in_.pitch), sp = std::sin(in_.pitch);
    const double s = std::min(w, h) * 0.45 * in_.zoom / mesh->radius;
    const double halfW = w / 2.0, halfH = h / 2.0;
    const double centre[3] = {mesh->centerX, mesh->centerY, mesh->centerZ};
    const std::uint32_t base = 0xFF000000u | (in_.baseColor & 0x00FFFFFFu);
    const std::uint32_t* triColors = mesh->triColors ? mesh->triColors->data() : nullptr;
    const bool solid = !in_.wireframe;
    // The corners are in device pixels; the wire is one logical pixel wide.
    const int thickness = solid ? 0 : std::max(1, int(std::lround(image.devicePixelRatio())));
    const Raster whole = rasterOf(image);

    const int n = mesh->triangleCount;
    // Small meshes never start the helpers.
    const int workers = n >= 2 * kTrianglesPerPart ? frameWorkerCount() : 1;
    const int parts = std::clamp(n / kTrianglesPerPart, 1, 4 * workers);
    // Bands of whole rows, one per worker: more bands would balance the busy middle of a model
    // better, but every triangle or line that crosses a band's edge is set up in both.
    const int bands = parts == 1 ? 1 : std::clamp(h / 16, 1, workers);
    const int bandRows = (h + bands - 1) / bands;
    // A triangle farther than this outside the image draws nothing in it.
    const float reach = float(thickness + 1);

    // The calling thread's arrays; helpers reach them through this reference, never their own.
    thread_local FrameScratch threadScratch;
    FrameScratch& scratch = threadScratch;
    scratch.reserve(std::size_t(n));
    Kept* const kept = scratch.kept.data();
    std::uint32_t* const keys = scratch.keys.data();
    scratch.keptIn.assign(std::size_t(parts), 0);
    int* const keptIn = scratch.keptIn.data();
    if (scratch.bins.size() < std::size_t(parts))
        scratch.bins.resize(std::size_t(parts));
    const auto binsOf = [&scratch, bands](int part) {
        auto& bins = scratch.bins[std::size_t(part)].byBand;
        bins.resize(std::max(bins.size(), std::size_t(bands)));
        for (auto& bin : bins)
            bin.clear();
        return bins.data();
    };
    const auto bin = [](std::vector<std::uint32_t>* bins, const Kept& k, std::uint32_t at) {
        for (int band = k.firstBand; band <= k.lastBand; ++band)
            bins[band].push_back(at);
    };

    // Turn, project, cull and shade in parts of the mesh; each part keeps its triangles in its own
    // slots, in mesh order.
    runFrameParts(parts, [&](int part) {
        const int begin = int(std::int64_t(n) * part / parts);
        const int end = int(std::int64_t(n) * (part + 1) / parts);
        int slot = begin;
        std::vector<std::uint32_t>* const bins = binsOf(part);
        const float* const positions = mesh->positions.data();
        // Two triangles at a time, one in each lane, up to the cull; the last one of an odd part
        // goes twice.
        for (int pair = begin; pair < end; pair += 2) {
            const float* p0 = positions + std::size_t(pair) * 9;
            const float* p1 = pair + 1 < end ? p0 + 9 : p0;
            Doubles2 t[3][3];
            for (int c = 0; c < 3; ++c) {
                const Doubles2 x = Doubles2{p0[c * 3], p1[c * 3]} - centre[0];
                const Doubles2 y = Doubles2{p0[c * 3 + 1], p1[c * 3 + 1]} - centre[1];
                const Doubles2 z = Doubles2{p0[c * 3 + 2], p1[c * 3 + 2]} - centre[2];
                const Doubles2 x1 = x * cy + z * sy;
                const Doubles2 z1 = -x * sy + z * cy;
                t[c][0] = x1;
                t[c][1] = y * cp - z1 * sp;
                t[c][2] = y * sp + z1 * cp;
            }
            const Doubles2 ax = t[1][0] - t[0][0], ay = t[1][1] - t[0][1], az = t[1][2] - t[0][2];
            const Doubles2 bx = t[2][0] - t[0][0], by = t[2][1] - t[0][1], bz = t[2][2] - t[0][2];
            const Doubles2 nzs = ax * by - ay * bx, nxs = ay * bz - az * by, nys = az * bx - ax * bz;
            Doubles2 screen[3][2];
            for (int c = 0; c < 3; ++c) {
                screen[c][0] = t[c][0] * s + halfW;
                screen[c][1] = halfH - t[c][1] * s;
            }
            const Doubles2 depths = (t[0][2] + t[1][2] + t[2][2]) / 3.0;
            for (int lane = 0, j = pair; lane < 2 && j < end; ++lane, ++j) {
                std::uint32_t colour = 0;
                if (solid) {
                    const double nz = nzs[lane];
                    if (!(nz > 0)) // facing away, edge-on, or not a number
                        continue;
                    const double nx = nxs[lane], ny = nys[lane];
                    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                    // Corners that are not finite numbers cannot be placed on screen.
                    if (!std::isfinite(len))
                        continue;
                    const double f = std::max(0.0, nx / len * lightX + ny / len * lightY + nz / len * lightZ) * 0.75 + 0.25;
                    colour = shade(triColors && triColors[j] != 0 ? triColors[j] : base, f);
                }
                const double sx0 = screen[0][0][lane], sy0 = screen[0][1][lane];
                const double sx1 = screen[1][0][lane], sy1 = screen[1][1][lane];
                const double sx2 = screen[2][0][lane], sy2 = screen[2][1][lane];
                const float minY = float(std::min({sy0, sy1, sy2})), maxY = float(std::max({sy0, sy1, sy2}));
                const float minX = float(std::min({sx0, sx1, sx2})), maxX = float(std::max({sx0, sx1, sx2}));
                // Off the image (or not finite: every comparison with NaN fails).
                if (!(maxY > -reach && minY < float(h) + reach && maxX > -reach && minX < float(w) + reach))
                    continue;
                if (!solid && !std::isfinite(maxY - minY + (maxX - minX)))
                    continue;
                Kept& k = kept[slot];
                if (solid) {
                    keys[slot] = depthKey(float(depths[lane]));
                    const Corners c = byY(float(sx0), float(sy0), float(sx1), float(sy1), float(sx2), float(sy2));
                    k = {c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, colour, 0, 0, false};
                } else {
                    k = {float(sx0), float(sy0), float(sx1), float(sy1), float(sx2), float(sy2), 0, 0, 0,
                         minX >= 0.f && maxX < float(w) && minY >= 0.f && maxY < float(h)};
                }
                k.firstBand = std::uint8_t(std::clamp(int((std::max(minY, 0.f) - reach) / float(bandRows)), 0, bands - 1));
                k.lastBand = std::uint8_t(std::clamp(int((std::min(maxY, float(h)) + reach) / float(bandRows)), 0, bands - 1));
                if (!solid)
                    bin(bins, k, std::uint32_t(slot));
                ++slot;
            }
        }
        keptIn[part] = slot - begin;
    });

    const std::uint32_t fillColour = filledPixel(image.format(), in_.background);
    const auto bandOf = [&](int band) {
        Raster r = whole;
        r.top = band * bandRows;
        r.bottom = std::min(h, r.top + bandRows);
        for (int row = r.top; row < r.bottom; ++row)
            std::fill_n(r.bits + std::ptrdiff_t(row) * r.stride, w, fillColour);
        return r;
    };

    if (!solid) {
        // Every edge has the same colour, so the order of drawing does not matter.
        const std::uint32_t wire = 0xFF000000u | (in_.wireColor & 0x00FFFFFFu);
        runFrameParts(bands, [&](int band) {
            const Raster r = bandOf(band);
            for (int part = 0; part < parts; ++part)
                for (const std::uint32_t slot : scratch.bins[std::size_t(part)].byBand[std::size_t(band)]) {
                    const Kept& k = kept[slot];
                    if (k.inside) {
                        edgesInside(r, k, thickness, wire);
                        continue;
                    }
                    line(r, k.x0, k.y0, k.x1, k.y1, thickness, wire);
                    line(r, k.x1, k.y1, k.x2, k.y2, thickness, wire);
                    line(r, k.x2, k.y2, k.x0, k.y0, thickness, wire);
                }
        });
        return;
    }

    std::size_t count = 0;
    for (int part = 0; part < parts; ++part) {
        const int begin = int(std::int64_t(n) * part / parts);
        for (int slot = begin, end = begin + keptIn[part]; slot < end; ++slot, ++count) {
            scratch.sortKeys[count] = keys[slot];
            scratch.order[count] = std::uint32_t(slot);
        }
    }
    if (count > 0)
        sortByDepth(scratch, count);
    // The kept triangles in drawing order, and each band's share of every stretch of that order.
    Kept* const sorted = scratch.sorted.data();
    const std::uint32_t* const order = scratch.order.data();
    runFrameParts(parts, [&](int part) {
        std::vector<std::uint32_t>* const bins = binsOf(part);
        const std::size_t begin = count * std::size_t(part) / std::size_t(parts);
        const std::size_t end = count * std::size_t(part + 1) / std::size_t(parts);
        for (std::size_t i = begin; i < end; ++i) {
            // The slots come in depth order, scattered over the mesh: ask for them ahead.
            if (i + 16 < end)
                __builtin_prefetch(kept + order[i + 16]);
            sorted[i] = kept[order[i]];
            bin(bins, sorted[i], std::uint32_t(i));
        }
    });
    runFrameParts(bands, [&](int band) {
        const Raster r = bandOf(band);
        for (int part = 0; part < parts; ++part)
            for (const std::uint32_t i : scratch.bins[std::size_t(part)].byBand[std::size_t(band)]) {
                const Kept& k = sorted[i];
                fillSorted(r, k.x0, k.y0, k.x1, k.y1, k.x2, k.y2, k.colour);
            }
    });
}

} // namespace ch
