#include "shared/widgets/model_3d/Model3dPainter.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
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

// The target of the fill: raw rows of 32-bit pixels.
struct Raster {
    std::uint32_t* bits;
    int stride; // in pixels
    int width;
    int height;
};

void fill(const Raster& r, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t colour)
{
    // Sort the corners by y.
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
    // Rows whose centre y + 0.5 lies in [y0, y2), columns whose centre lies in [left, right).
    if (!(y2 > y0) || !(y2 > 0.5f) || !(y0 < float(r.height)))
        return;
    // Clamped before converting, so that far-off corners cannot overflow an int.
    const int rowStart = std::max(0, ceilToInt(std::max(y0, -1.f) - 0.5f));
    const int rowEnd = std::min(r.height, ceilToInt(std::min(y2, float(r.height) + 1.f) - 0.5f));
    const float longSlope = (x2 - x0) / (y2 - y0);
    const float upperSlope = y1 == y0 ? 0.f : (x1 - x0) / (y1 - y0);
    const float lowerSlope = y2 == y1 ? 0.f : (x2 - x1) / (y2 - y1);
    for (int row = rowStart; row < rowEnd; ++row) {
        const float cy = float(row) + 0.5f;
        const float xl = x0 + (cy - y0) * longSlope;
        const float xs = cy < y1 ? x0 + (cy - y0) * upperSlope : x1 + (cy - y1) * lowerSlope;
        const float left = std::min(xl, xs);
        const float right = std::max(xl, xs);
        if (!(right > 0.5f) || !(left < float(r.width)))
            continue;
        const int colStart = std::max(0, ceilToInt(std::max(left, -1.f) - 0.5f));
        const int colEnd = std::min(r.width, ceilToInt(std::min(right, float(r.width) + 1.f) - 0.5f));
        std::uint32_t* line = r.bits + std::ptrdiff_t(row) * r.stride;
        for (int col = colStart; col < colEnd; ++col)
            line[col] = colour;
    }
}

Raster rasterOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), int(image.bytesPerLine() / 4), image.width(), image.height()};
}

} // namespace

void fillFlatTriangle(QImage& image, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t colour)
{
    if (image.depth() != 32 || image.isNull())
        return;
    fill(rasterOf(image), x0, y0, x1, y1, x2, y2, colour);
}

namespace {

// One pixel-wide (or `thickness` wide) aliased line: for each column (or row) of the major axis
// whose centre lies on the segment, the pixel the line crosses there. The segment is clipped to
// the image first, so that far-off corners cost nothing and cannot overflow an int.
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
    const int minorSize = xMajor ? r.height : r.width;
    const int first = std::max(0, ceilToInt(ax - 0.5f));
    const int last = std::min(majorSize - 1, ceilToInt(bx - 0.5f) - 1);
    const int spread = (thickness - 1) / 2;
    // After clipping the minor coordinate stays above -margin - 1, so the offset makes the
    // truncation a floor.
    constexpr float offset = 4096.f;
    float minor = ay + (float(first) + 0.5f - ax) * slope + offset;
    const std::ptrdiff_t majorStep = xMajor ? 1 : r.stride;
    const std::ptrdiff_t minorStep = xMajor ? r.stride : 1;
    std::uint32_t* const bits = r.bits;
    if (thickness == 1) {
        for (int major = first; major <= last; ++major, minor += slope) {
            const int k = int(minor) - int(offset);
            if (unsigned(k) < unsigned(minorSize))
                bits[std::ptrdiff_t(k) * minorStep + std::ptrdiff_t(major) * majorStep] = colour;
        }
        return;
    }
    for (int major = first; major <= last; ++major, minor += slope) {
        const int from = int(minor) - int(offset) - spread;
        const int to = std::min(minorSize, from + thickness);
        for (int k = std::max(0, from); k < to; ++k)
            bits[std::ptrdiff_t(k) * minorStep + std::ptrdiff_t(major) * majorStep] = colour;
    }
}

// The working arrays of one frame, kept between frames of the same thread so that a turning model
// allocates nothing per frame.
struct FrameScratch {
    std::vector<float> screen;         // 6 per kept triangle
    std::vector<std::uint32_t> keys;   // depth key per kept triangle (solid)
    std::vector<std::uint32_t> shaded; // colour per kept triangle (solid)
    std::vector<std::uint32_t> order, spareKeys, spareOrder;

    void reserve(std::size_t n)
    {
        for (auto* v : {&keys, &shaded, &order, &spareKeys, &spareOrder})
            if (v->size() < n)
                v->resize(n);
        if (screen.size() < n * 6)
            screen.resize(n * 6);
    }
};

// A depth as an unsigned key that orders like the float.
inline std::uint32_t depthKey(float depth)
{
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Farthest first: the slots 0..n ordered by ascending key, equal keys in slot order (a stable radix
// sort, four passes of eight bits). Leaves the order in scratch.order.
void sortByDepth(FrameScratch& scratch, std::size_t n)
{
    std::uint32_t* keys = scratch.keys.data();
    std::uint32_t* order = scratch.order.data();
    std::uint32_t* otherKeys = scratch.spareKeys.data();
    std::uint32_t* otherOrder = scratch.spareOrder.data();
    for (std::size_t i = 0; i < n; ++i)
        order[i] = std::uint32_t(i);
    for (int shift = 0; shift < 32; shift += 8) {
        std::size_t offsets[257] = {};
        for (std::size_t i = 0; i < n; ++i)
            ++offsets[((keys[i] >> shift) & 0xFF) + 1];
        if (offsets[((keys[0] >> shift) & 0xFF) + 1] == n)
            continue; // every key has the same byte here
        for (int b = 0; b < 256; ++b)
            offsets[b + 1] += offsets[b];
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t to = offsets[(keys[i] >> shift) & 0xFF]++;
            otherKeys[to] = keys[i];
            otherOrder[to] = order[i];
        }
        std::swap(keys, otherKeys);
        std::swap(order, otherOrder);
    }
    if (order != scratch.order.data())
        std::memcpy(scratch.order.data(), order, n * sizeof *order);
}

} // namespace

void Model3dPainter::paint(QImage& image) const
{
    if (image.isNull() || image.depth() != 32)
        return;
    image.fill(QColor::fromRgba(in_.background));
    const int w = image.width();
    const int h = image.height();
    const Mesh* mesh = in_.mesh.get();
    if (!mesh || mesh->triangleCount <= 0 || w <= 0 || h <= 0)
        return;

    const double cy = std::cos(in_.yaw), sy = std::sin(in_.yaw);
    const double cp = std::cos(in_.pitch), sp = std::sin(in_.pitch);
    const double s = std::min(w, h) * 0.45 * in_.zoom / mesh->radius;
    const double halfW = w / 2.0, halfH = h / 2.0;
    const std::uint32_t base = 0xFF000000u | (in_.baseColor & 0x00FFFFFFu);
    constexpr double lx = 0.40561610125071507, ly = 0.5070201265633938, lz = 0.7605301898450908;
    const bool solid = !in_.wireframe;
    const bool colours = mesh->triColors.has_value();

    // The working arrays hold the kept triangles only, one slot each in mesh order, so that the
    // draw pass in depth order touches as little memory as possible.
    const int n = mesh->triangleCount;
    thread_local FrameScratch scratch;
    scratch.reserve(std::size_t(n));
    float* screen = scratch.screen.data();
    std::size_t kept = 0;

    const float* p = mesh->positions.data();
    for (int j = 0; j < n; ++j, p += 9) {
        double t[3][3];
        for (int c = 0; c < 3; ++c) {
            const double x = p[c * 3] - mesh->centerX;
            const double y = p[c * 3 + 1] - mesh->centerY;
            const double z = p[c * 3 + 2] - mesh->centerZ;
            const double x1 = x * cy + z * sy;
            const double z1 = -x * sy + z * cy;
            t[c][0] = x1;
            t[c][1] = y * cp - z1 * sp;
            t[c][2] = y * sp + z1 * cp;
        }
        const double ax = t[1][0] - t[0][0], ay = t[1][1] - t[0][1], az = t[1][2] - t[0][2];
        const double bx = t[2][0] - t[0][0], by = t[2][1] - t[0][1], bz = t[2][2] - t[0][2];
        double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Corners that are not finite numbers cannot be placed on screen; such triangles are skipped.
        if (!std::isfinite(len))
            continue;
        if (len > 0) {
            nx /= len;
            ny /= len;
            nz /= len;
        }
        if (solid && !(nz > 0))
            continue;
        float* sc = screen + kept * 6;
        for (int c = 0; c < 3; ++c) {
            sc[c * 2] = float(t[c][0] * s + halfW);
            sc[c * 2 + 1] = float(halfH - t[c][1] * s);
        }
        if (solid) {
            scratch.keys[kept] = depthKey(float((t[0][2] + t[1][2] + t[2][2]) / 3.0));
            const double f = std::max(0.0, nx * lx + ny * ly + nz * lz) * 0.75 + 0.25;
            std::uint32_t colour = base;
            if (colours && (*mesh->triColors)[std::size_t(j)] != 0)
                colour = (*mesh->triColors)[std::size_t(j)];
            scratch.shaded[kept] = shade(colour, f);
        }
        ++kept;
    }
    if (kept == 0)
        return;
    const Raster raster = rasterOf(image);

    if (solid) {
        sortByDepth(scratch, kept);
        for (std::size_t i = 0; i < kept; ++i) {
            const std::uint32_t j = scratch.order[i];
            const float* sc = screen + std::size_t(j) * 6;
            fill(raster, sc[0], sc[1], sc[2], sc[3], sc[4], sc[5], scratch.shaded[j]);
        }
        return;
    }
    // Every edge has the same colour, so the order of drawing does not matter. The corners are in
    // device pixels; the wire is one logical pixel wide.
    const int thickness = std::max(1, int(std::lround(image.devicePixelRatio())));
    const std::uint32_t wire = 0xFF000000u | (in_.wireColor & 0x00FFFFFFu);
    for (std::size_t j = 0; j < kept; ++j) {
        const float* sc = screen + j * 6;
        line(raster, sc[0], sc[1], sc[2], sc[3], thickness, wire);
        line(raster, sc[2], sc[3], sc[4], sc[5], thickness, wire);
        line(raster, sc[4], sc[5], sc[0], sc[1], thickness, wire);
    }
}

} // namespace ch
