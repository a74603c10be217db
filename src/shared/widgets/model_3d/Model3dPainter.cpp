#include "shared/widgets/model_3d/Model3dPainter.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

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

// Farthest first: the slots of the kept triangles ordered by ascending depth. Depths are turned
// into unsigned keys that order like the floats and sorted together with their slot as one 64-bit
// word, which is much faster than sorting through a comparator that looks the depths up.
void sortByDepth(std::vector<std::uint32_t>& order, const std::vector<float>& depth)
{
    std::vector<std::uint64_t> keys(depth.size());
    for (std::size_t i = 0; i < depth.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &depth[i], sizeof bits);
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        keys[i] = (std::uint64_t(bits) << 32) | i;
    }
    std::sort(keys.begin(), keys.end());
    order.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = std::uint32_t(keys[i]);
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
    std::vector<float> screen;
    std::vector<float> depth;
    std::vector<std::uint32_t> shaded;
    screen.reserve(std::size_t(n) * 6);
    depth.reserve(std::size_t(n));
    if (solid)
        shaded.reserve(std::size_t(n));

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
        for (int c = 0; c < 3; ++c) {
            screen.push_back(float(t[c][0] * s + halfW));
            screen.push_back(float(halfH - t[c][1] * s));
        }
        depth.push_back(float((t[0][2] + t[1][2] + t[2][2]) / 3.0));
        if (solid) {
            const double f = std::max(0.0, nx * lx + ny * ly + nz * lz) * 0.75 + 0.25;
            std::uint32_t colour = base;
            if (colours && (*mesh->triColors)[std::size_t(j)] != 0)
                colour = (*mesh->triColors)[std::size_t(j)];
            shaded.push_back(shade(colour, f));
        }
    }
    if (depth.empty())
        return;
    std::vector<std::uint32_t> kept;
    sortByDepth(kept, depth);

    if (solid) {
        const Raster raster = rasterOf(image);
        for (const std::uint32_t j : kept) {
            const float* sc = screen.data() + std::size_t(j) * 6;
            fill(raster, sc[0], sc[1], sc[2], sc[3], sc[4], sc[5], shaded[j]);
        }
        return;
    }
    std::vector<QLineF> lines;
    lines.reserve(kept.size() * 3);
    for (const std::uint32_t j : kept) {
        const float* sc = screen.data() + std::size_t(j) * 6;
        const QPointF a(sc[0], sc[1]), b(sc[2], sc[3]), c(sc[4], sc[5]);
        lines.emplace_back(a, b);
        lines.emplace_back(b, c);
        lines.emplace_back(c, a);
    }
    // The corners are in device pixels; the wire is one logical pixel wide.
    const qreal dpr = image.devicePixelRatio();
    QPainter painter(&image);
    painter.scale(1 / dpr, 1 / dpr);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgba(in_.wireColor), dpr));
    painter.drawLines(lines.data(), int(lines.size()));
}

} // namespace ch
