#include "shared/widgets/model_3d/Mesh.h"

#include "shared/widgets/model_3d/FrameWorkers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can make code for AVX2 beside the baseline, the radius pass has a second form
// chosen when the processor runs it.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define CH_MESH_AVX2 1
#include <immintrin.h>
#endif

namespace ch {

int meshPartCount(std::size_t triangles)
{
    // Below this a pass takes a few hundred microseconds, too little to share out.
    constexpr std::size_t kSplitFrom = 65536;
    return triangles >= kSplitFrom ? frameWorkerCount() : 1;
}

TriangleRange meshPart(std::size_t triangles, int part, int parts)
{
    return {triangles * std::size_t(part) / std::size_t(parts), triangles * std::size_t(part + 1) / std::size_t(parts)};
}

void MeshBox::addTriangles(const float* p, std::size_t triangles)
{
    std::size_t i = 0;
    const std::size_t values = triangles * 9;
#if defined(__SSE2__)
    // Four values per vector straight over the flat array: in a run of twelve values (four
    // corners) lane j of vector k carries axis (4k + j) % 3, so each vector keeps its own minimum
    // and maximum and the lanes are folded into axes at the end. v + (v - v) turns infinities
    // into NaN and leaves finite values as they are (a negative zero becomes a positive one, which
    // moves no centre); min and max return their second operand when the first is NaN, so
    // non-finite values stay out of the box by themselves.
    const auto lanes = [](const float* b, int k) { return _mm_setr_ps(b[k % 3], b[(k + 1) % 3], b[(k + 2) % 3], b[k % 3]); };
    __m128 low[3] = {lanes(lo, 0), lanes(lo, 1), lanes(lo, 2)};
    __m128 high[3] = {lanes(hi, 0), lanes(hi, 1), lanes(hi, 2)};
    for (; i + 12 <= values; i += 12) {
        for (int k = 0; k < 3; ++k) {
            const __m128 v = _mm_loadu_ps(p + i + 4 * k);
            const __m128 kept = _mm_add_ps(v, _mm_sub_ps(v, v));
            low[k] = _mm_min_ps(kept, low[k]);
            high[k] = _mm_max_ps(kept, high[k]);
        }
    }
    float l[12], h[12];
    for (int k = 0; k < 3; ++k) {
        _mm_storeu_ps(l + 4 * k, low[k]);
        _mm_storeu_ps(h + 4 * k, high[k]);
    }
    for (int j = 0; j < 12; ++j) {
        lo[j % 3] = std::min(lo[j % 3], l[j]);
        hi[j % 3] = std::max(hi[j % 3], h[j]);
    }
#endif
    // The rest (fewer than four corners, or all of them without vectors); `values` is a multiple
    // of three and so is `i`.
    for (; i < values; i += 3)
        add(p + i);
}

namespace {

#if defined(CH_MESH_AVX2)
// The same as the loop of farthestSquared below, four corners at a time in doubles, with its
// arithmetic in its order (AVX2 without FMA, so nothing is fused). Returns how many corners it
// took: a multiple of four.
__attribute__((target("avx2"))) std::size_t farthestSquaredAvx2(const float* p, std::size_t corners,
                                                                 const double center[3], double& best)
{
    const __m256d cx = _mm256_set1_pd(center[0]);
    const __m256d cy = _mm256_set1_pd(center[1]);
    const __m256d cz = _mm256_set1_pd(center[2]);
    const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    __m256d best4 = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 4 <= corners; i += 4) {
        const float* q = p + i * 3;
        const __m128 a = _mm_loadu_ps(q);     // x0 y0 z0 x1
        const __m128 b = _mm_loadu_ps(q + 4); // y1 z1 x2 y2
        const __m128 c = _mm_loadu_ps(q + 8); // z2 x3 y3 z3
        const __m128 x2x3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 3, 2));
        const __m128 xs = _mm_shuffle_ps(a, x2x3, _MM_SHUFFLE(2, 0, 3, 0));
        const __m128 ys = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                         _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 zs = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                         _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256d dx = _mm256_sub_pd(_mm256_cvtps_pd(xs), cx);
        const __m256d dy = _mm256_sub_pd(_mm256_cvtps_pd(ys), cy);
        const __m256d dz = _mm256_sub_pd(_mm256_cvtps_pd(zs), cz);
        const __m256d d = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
        best4 = _mm256_max_pd(_mm256_and_pd(_mm256_cmp_pd(d, infinity, _CMP_LT_OQ), d), best4);
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, best4);
    best = std::max({best, lanes[0], lanes[1], lanes[2], lanes[3]});
    return i;
}
#endif

// The largest squared distance of a corner from `center`; distances that are not finite do not
// count.
double farthestSquared(const float* p, std::size_t corners, const double center[3])
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double best = 0;
    std::size_t i = 0;
#if defined(CH_MESH_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        i = farthestSquaredAvx2(p, corners, center, best);
#endif
#if defined(__SSE2__)
    // Two corners at a time, one per lane, with the arithmetic of the scalar loop below.
    const __m128d cx = _mm_set1_pd(center[0]);
    const __m128d cy = _mm_set1_pd(center[1]);
    const __m128d cz = _mm_set1_pd(center[2]);
    const __m128d infinity = _mm_set1_pd(inf);
    __m128d best2 = _mm_set1_pd(best);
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
    const int parts = meshPartCount(std::size_t(count));
    std::vector<MeshBox> boxes(static_cast<std::size_t>(parts));
    runFrameParts(parts, [&](int part) {
        const TriangleRange range = meshPart(std::size_t(count), part, parts);
        boxes[std::size_t(part)].addTriangles(positions.data() + range.first * 9, range.last - range.first);
    });
    MeshBox box;
    for (const MeshBox& partBox : boxes)
        box.add(partBox);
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
    const int parts = meshPartCount(std::size_t(count));
    std::vector<double> farthest(static_cast<std::size_t>(parts), 0.0);
    runFrameParts(parts, [&](int part) {
        const TriangleRange range = meshPart(std::size_t(count), part, parts);
        farthest[std::size_t(part)] = farthestSquared(positions.data() + range.first * 9, (range.last - range.first) * 3, center);
    });
    const double radius = std::sqrt(*std::max_element(farthest.begin(), farthest.end()));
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
