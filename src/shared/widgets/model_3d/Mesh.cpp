#include "shared/widgets/model_3d/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ch {

void MeshBox::addTriangles(const float* p, std::size_t triangles)
{
#if defined(__SSE2__)
    // One corner per vector (the fourth lane carries a neighbouring value and is not kept). The
    // minimum and maximum take their operands in the order of add(), so that the box is the same.
    const __m128 zero = _mm_setzero_ps();
    const __m128 inf = _mm_set1_ps(kInf);
    const __m128 negInf = _mm_set1_ps(-kInf);
    __m128 low = _mm_setr_ps(lo[0], lo[1], lo[2], kInf);
    __m128 high = _mm_setr_ps(hi[0], hi[1], hi[2], -kInf);
    const auto grow = [&](__m128 corner) {
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(corner, corner), zero);
        low = _mm_min_ps(_mm_or_ps(_mm_and_ps(finite, corner), _mm_andnot_ps(finite, inf)), low);
        high = _mm_max_ps(_mm_or_ps(_mm_and_ps(finite, corner), _mm_andnot_ps(finite, negInf)), high);
    };
    for (std::size_t t = 0; t < triangles; ++t, p += 9) {
        grow(_mm_loadu_ps(p));
        grow(_mm_loadu_ps(p + 3));
        // Values 5 to 8, turned so that corner 2 comes first: no read past the triangle.
        const __m128 last = _mm_loadu_ps(p + 5);
        grow(_mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 3, 2, 1)));
    }
    float l[4], h[4];
    _mm_storeu_ps(l, low);
    _mm_storeu_ps(h, high);
    for (int a = 0; a < 3; ++a) {
        lo[a] = l[a];
        hi[a] = h[a];
    }
#else
    for (std::size_t i = 0, corners = triangles * 3; i < corners; ++i)
        add(p + i * 3);
#endif
}

namespace {

// The largest squared distance of a corner from `center`; distances that are not finite do not
// count.
double farthestSquared(const float* p, std::size_t corners, const double center[3])
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double best = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two corners at a time, one per lane, with the arithmetic of the scalar loop below.
    const __m128d cx = _mm_set1_pd(center[0]);
    const __m128d cy = _mm_set1_pd(center[1]);
    const __m128d cz = _mm_set1_pd(center[2]);
    const __m128d infinity = _mm_set1_pd(inf);
    __m128d best2 = _mm_setzero_pd();
    for (; i + 2 <= corners; i += 2) {
        const float* a = p + i * 3;
        const __m128 first = _mm_loadu_ps(a);      // xA yA zA xB
        const __m128 second = _mm_loadu_ps(a + 2); // zA xB yB zB
        const __m128 xs = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 1, 3, 0)); // xA xB . .
        __m128 yz = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 2, 2, 1));        // yA zA yB zB
        yz = _mm_shuffle_ps(yz, yz, _MM_SHUFFLE(3, 1, 2, 0));                      // yA yB zA zB
        const __m128d dx = _mm_sub_pd(_mm_cvtps_pd(xs), cx);
        const __m128d dy = _mm_sub_pd(_mm_cvtps_pd(yz), cy);
        const __m128d dz = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(yz, yz)), cz);
        const __m128d d = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
        best2 = _mm_max_pd(_mm_and_pd(_mm_cmplt_pd(d, infinity), d), best2);
    }
    double lanes[2];
    _mm_storeu_pd(lanes, best2);
    best = std::max(lanes[0], lanes[1]);
#endif
    for (; i < corners; ++i) {
        const double dx = p[i * 3] - center[0];
        const double dy = p[i * 3 + 1] - center[1];
        const double dz = p[i * 3 + 2] - center[2];
        const double d = dx * dx + dy * dy + dz * dz;
        best = std::max(best, d < inf ? d : 0.0); // NaN and infinite distances do not count
    }
    return best;
}

} // namespace

std::optional<Mesh> Mesh::fromTriangles(std::vector<float> positions, int count,
                                        std::optional<std::vector<std::uint32_t>> triColors)
{
    if (count < 1 || positions.size() < std::size_t(count) * 9)
        return std::nullopt;
    MeshBox box;
    box.addTriangles(positions.data(), std::size_t(count));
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
    const double radius = std::sqrt(farthestSquared(positions.data(), std::size_t(count) * 3, center));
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
