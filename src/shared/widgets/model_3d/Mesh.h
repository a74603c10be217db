#pragma once

#include <QMetaType>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace ch {

// The flat triangle mesh every model reader produces and the renderer draws. Triangle i occupies
// positions[9i .. 9i+8] (x, y, z of its three corners). Built once, then shared read-only.
// The box around the finite corners of a mesh, grown corner by corner (readers grow it while they
// copy). Non-finite coordinates (a binary STL can carry them) stay out of the box, so that one bad
// corner cannot move the centre to infinity or NaN.
struct MeshBox {
    float lo[3] = {kInf, kInf, kInf};
    float hi[3] = {-kInf, -kInf, -kInf};

    void add(const float* corner)
    {
        for (int a = 0; a < 3; ++a) {
            const float v = corner[a];
            const bool finite = v - v == 0.f; // false for infinities and NaN
            lo[a] = std::min(lo[a], finite ? v : kInf);
            hi[a] = std::max(hi[a], finite ? v : -kInf);
        }
    }
    // The same for every corner of `triangles` triangles of nine values each, several values at
    // a time where the processor allows.
    void addTriangles(const float* positions, std::size_t triangles);
    // Grows this box to take in `other`.
    void add(const MeshBox& other)
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], other.lo[a]);
            hi[a] = std::max(hi[a], other.hi[a]);
        }
    }

private:
    static constexpr float kInf = std::numeric_limits<float>::infinity();
};

// Passes over every corner of a large mesh run in parts on the frame workers: how many parts a
// mesh of `triangles` triangles takes (1 below some tens of thousands), and the triangles
// [first, last) of one part.
struct TriangleRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
int meshPartCount(std::size_t triangles);
TriangleRange meshPart(std::size_t triangles, int part, int parts);

struct Mesh {
    std::vector<float> positions;
    int triangleCount = 0;
    // One 0xAARRGGBB per triangle (0 = no colour of its own), or none.
    std::optional<std::vector<std::uint32_t>> triColors;
    double centerX = 0;
    double centerY = 0;
    double centerZ = 0;
    double radius = 1;

    // None when `count` is below 1 or `positions` holds fewer than 9 × count values. Colours are
    // kept only when there is exactly one per triangle.
    static std::optional<Mesh> fromTriangles(std::vector<float> positions, int count,
                                             std::optional<std::vector<std::uint32_t>> triColors = {});
    // The same with the box of exactly those corners already known.
    static std::optional<Mesh> fromTriangles(std::vector<float> positions, int count, const MeshBox& box,
                                             std::optional<std::vector<std::uint32_t>> triColors = {});

    bool operator==(const Mesh&) const = default;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Meshes above this many triangles are thinned before they are drawn.
inline constexpr int kMaxDrawnTriangles = 60000;

// The mesh itself when it has at most 60,000 triangles, else every k-th triangle with
// k = ceil(n / 60,000).
Mesh decimateMesh(const Mesh& mesh);

} // namespace ch

Q_DECLARE_METATYPE(ch::MeshPtr)
