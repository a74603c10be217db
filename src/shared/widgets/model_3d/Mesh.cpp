#include "shared/widgets/model_3d/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ch {

std::optional<Mesh> Mesh::fromTriangles(std::vector<float> positions, int count,
                                        std::optional<std::vector<std::uint32_t>> triColors)
{
    if (count < 1 || positions.size() < std::size_t(count) * 9)
        return std::nullopt;
    MeshBox box;
    const float* p = positions.data();
    for (std::size_t i = 0, corners = std::size_t(count) * 3; i < corners; ++i)
        box.add(p + i * 3);
    return fromTriangles(std::move(positions), count, box, std::move(triColors));
}

std::optional<Mesh> Mesh::fromTriangles(std::vector<float> positions, int count, const MeshBox& box,
                                        std::optional<std::vector<std::uint32_t>> triColors)
{
    if (count < 1 || positions.size() < std::size_t(count) * 9)
        return std::nullopt;
    Mesh mesh;
    mesh.triangleCount = count;
    if (triColors && triColors->size() == std::size_t(count))
        mesh.triColors = std::move(triColors);

    double center[3];
    for (int a = 0; a < 3; ++a)
        center[a] = box.lo[a] <= box.hi[a] ? (double(box.lo[a]) + double(box.hi[a])) / 2 : 0.0;
    mesh.centerX = center[0];
    mesh.centerY = center[1];
    mesh.centerZ = center[2];

    const std::size_t values = std::size_t(count) * 9;
    const float* p = positions.data();
    double best = 0;
    for (std::size_t i = 0; i < values; i += 3) {
        const double dx = p[i] - center[0];
        const double dy = p[i + 1] - center[1];
        const double dz = p[i + 2] - center[2];
        const double d = dx * dx + dy * dy + dz * dz;
        best = std::max(best, d - d == 0 ? d : 0.0); // non-finite distances do not count
    }
    const double radius = std::sqrt(best);
    mesh.radius = (radius > 0 && std::isfinite(radius)) ? radius : 1.0;
    positions.resize(values);
    mesh.positions = std::move(positions);
    return mesh;
}

Mesh decimateMesh(const Mesh& mesh)
{
    const int n = mesh.triangleCount;
    if (n <= kMaxDrawnTriangles)
        return mesh;
    const int k = int(std::ceil(double(n) / kMaxDrawnTriangles));
    const int m = int(std::ceil(double(n) / k));
    std::vector<float> positions;
    positions.reserve(std::size_t(m) * 9);
    std::optional<std::vector<std::uint32_t>> colors;
    if (mesh.triColors)
        colors.emplace().reserve(std::size_t(m));
    for (int t = 0; t < n; t += k) {
        const float* p = mesh.positions.data() + std::size_t(t) * 9;
        positions.insert(positions.end(), p, p + 9);
        if (colors)
            colors->push_back((*mesh.triColors)[std::size_t(t)]);
    }
    auto thinned = Mesh::fromTriangles(std::move(positions), m, std::move(colors));
    return thinned ? std::move(*thinned) : mesh;
}

} // namespace ch
