#pragma once

#include "shared/widgets/model_3d/Mesh.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <optional>

namespace ch {

// Model files come from other users, so every reader works under these ceilings and answers no
// mesh as soon as one is crossed (while reading, not after the whole file has been expanded).
struct ParseLimits {
    // Triangles produced by one file (a 30 MiB binary STL holds about 629,000).
    std::int64_t maxTriangles = 2'000'000;
    // Bytes inflated from all entries of one 3MF package together.
    std::int64_t maxInflatedBytes = 128LL * 1024 * 1024;
    // Inflated size of one 3MF entry over its compressed size, checked while streaming once the
    // entry has grown past `ratioFloorBytes`.
    double maxCompressionRatio = 100.0;
    std::int64_t ratioFloorBytes = 1024 * 1024;
    // Objects placed through 3MF build items and components together.
    std::int64_t maxEmits = 100'000;
    // Wall-clock budget of one parse.
    std::chrono::milliseconds timeBudget{15000};
};

// STL, binary (the length decides) or ASCII ("solid" plus vertex lines). No colours.
std::optional<Mesh> parseStl(const QByteArray& bytes, const ParseLimits& limits = {});

// Wavefront OBJ: "v" and "f" lines, polygons as fans, negative indices counted from the end.
std::optional<Mesh> parseObj(const QByteArray& bytes, const ParseLimits& limits = {});

// 3MF package: build items, components with transforms, colour groups and base materials.
std::optional<Mesh> parse3mf(const QByteArray& bytes, const ParseLimits& limits = {});

} // namespace ch
