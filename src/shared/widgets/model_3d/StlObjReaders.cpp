#include "shared/widgets/model_3d/FrameWorkers.h"
#include "shared/widgets/model_3d/ModelReaders.h"
#include "shared/widgets/model_3d/ReaderText.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace ch {

using namespace model3d_detail;

namespace {

// Asks the kernel to back the whole 2 MiB pages inside a large buffer that is about to be filled
// with huge pages, where transparent huge pages are given on request: filling tens of megabytes
// then takes a few dozen page faults instead of thousands. Only advice: where the kernel declines,
// nothing changes.
void preferHugePages(const void* data, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

std::optional<Mesh> parseStlBinary(const QByteArray& bytes, std::uint32_t count, const ParseLimits& limits)
{
    if (std::int64_t(count) > limits.maxTriangles)
        return std::nullopt;
    // The corners are copied out of the file a block of triangles at a time, and each block grows
    // the box while it is in the cache; a large file is copied in parts on the frame workers.
    std::vector<float> positions;
    positions.reserve(std::size_t(count) * 9);
    preferHugePages(positions.data(), positions.capacity() * sizeof(float));
    positions.resize(std::size_t(count) * 9);
    const int parts = meshPartCount(count);
    std::vector<MeshBox> boxes(static_cast<std::size_t>(parts));
    runFrameParts(parts, [&](int part) {
        const TriangleRange range = meshPart(count, part, parts);
        constexpr std::size_t blockTriangles = 512;
        const char* triangle = bytes.constData() + 84 + 12 + range.first * 50;
        float* xyz = positions.data() + range.first * 9;
        for (std::size_t done = range.first; done < range.last;) {
            const std::size_t n = std::min(blockTriangles, range.last - done);
            float* const block = xyz;
            for (std::size_t i = 0; i < n; ++i, triangle += 50, xyz += 9) {
                if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                    std::memcpy(xyz, triangle, 9 * sizeof(float));
                } else {
                    for (int v = 0; v < 9; ++v) {
                        const std::uint32_t raw = qFromLittleEndian<std::uint32_t>(triangle + v * 4);
                        std::memcpy(xyz + v, &raw, sizeof(float));
                    }
                }
            }
            boxes[std::size_t(part)].addTriangles(block, n);
            done += n;
        }
    });
    MeshBox box;
    for (const MeshBox& partBox : boxes)
        box.add(partBox);
    return Mesh::fromTriangles(std::move(positions), int(count), box);
}

bool looksLikeAsciiStl(const QByteArray& bytes)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n && (bytes[i] == 0x09 || bytes[i] == 0x0A || bytes[i] == 0x0D || bytes[i] == 0x20))
        ++i;
    if (n - i < 5)
        return false;
    static const char solid[] = "solid";
    for (int k = 0; k < 5; ++k)
        if (lower(bytes[i + k]) != solid[k])
            return false;
    return true;
}

// Every non-overlapping match of `vertex\s+(\S+)\s+(\S+)\s+(\S+)` (any case) is one corner.
std::optional<Mesh> parseStlAscii(const QByteArray& bytes, const ParseLimits& limits)
{
    ParseBudget budget(limits.timeBudget);
    std::vector<float> positions;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    static const char word[] = "vertex";
    while (end - p >= 6) {
        if (lower(*p) != 'v') {
            ++p;
            continue;
        }
        bool isWord = true;
        for (int k = 1; k < 6 && isWord; ++k)
            isWord = lower(p[k]) == word[k];
        if (!isWord) {
            ++p;
            continue;
        }
        // Try the three captures after the word.
        const char* q = p + 6;
        const char* pieces[3][2];
        bool matched = true;
        for (int c = 0; c < 3 && matched; ++c) {
            const char* spaceStart = q;
            while (q < end && isSpace(*q))
                ++q;
            if (q == spaceStart) {
                matched = false;
                break;
            }
            const char* pieceStart = q;
            while (q < end && !isSpace(*q))
                ++q;
            if (q == pieceStart) {
                matched = false;
                break;
            }
            pieces[c][0] = pieceStart;
            pieces[c][1] = q;
        }
        if (!matched) {
            ++p;
            continue;
        }
        double xyz[3];
        bool numbers = true;
        for (int c = 0; c < 3 && numbers; ++c)
            numbers = parseDouble(pieces[c][0], pieces[c][1], xyz[c]);
        if (numbers) {
            if (std::int64_t(positions.size() / 9) >= limits.maxTriangles)
                return std::nullopt;
            positions.push_back(float(xyz[0]));
            positions.push_back(float(xyz[1]));
            positions.push_back(float(xyz[2]));
        }
        if (budget.exhausted())
            return std::nullopt;
        p = q;
    }
    const int triangles = int(positions.size() / 9);
    if (triangles < 1)
        return std::nullopt;
    positions.resize(std::size_t(triangles) * 9);
    return Mesh::fromTriangles(std::move(positions), triangles);
}

struct Piece {
    const char* begin;
    const char* end;
};

// The next white-space separated piece at or after `p`, or none.
inline bool nextPiece(const char*& p, const char* end, Piece& piece)
{
    while (p < end && isSpace(*p))
        ++p;
    if (p == end)
        return false;
    piece.begin = p;
    while (p < end && !isSpace(*p))
        ++p;
    piece.end = p;
    return true;
}

// A face corner: the part before the first "/" as an index into the vertices read so far.
inline bool faceIndex(const Piece& piece, std::int64_t vertexCount, std::int64_t& index)
{
    const char* slash = static_cast<const char*>(std::memchr(piece.begin, '/', std::size_t(piece.end - piece.begin)));
    std::int64_t value = 0;
    if (!parseInt(piece.begin, slash ? slash : piece.end, value))
        return false;
    index = value > 0 ? value - 1 : (value < 0 ? vertexCount + value : -1);
    return index >= 0 && index < vertexCount;
}

} // namespace

std::optional<Mesh> parseStl(const QByteArray& bytes, const ParseLimits& limits)
{
    if (bytes.size() >= 84) {
        const std::uint32_t count = qFromLittleEndian<std::uint32_t>(bytes.constData() + 80);
        if (count > 0 && std::int64_t(bytes.size()) == 84 + 50 * std::int64_t(count))
            return parseStlBinary(bytes, count, limits);
    }
    if (looksLikeAsciiStl(bytes))
        return parseStlAscii(bytes, limits);
    return std::nullopt;
}

std::optional<Mesh> parseObj(const QByteArray& bytes, const ParseLimits& limits)
{
    ParseBudget budget(limits.timeBudget);
    // Coordinates are narrowed to 32 bits as they are read; narrowing each double once gives the
    // same floats as narrowing at the end, at half the memory.
    std::vector<float> vertices;
    std::vector<float> positions;
    std::int64_t triangles = 0;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const char* next = lineEnd;
        if (next < end)
            next += (*next == '\r' && next + 1 < end && next[1] == '\n') ? 2 : 1;
        const char* b = p;
        const char* e = lineEnd;
        p = next;
        if (budget.exhausted())
            return std::nullopt;
        while (b < e && isSpace(*b))
            ++b;
        while (e > b && isSpace(e[-1]))
            --e;
        if (b == e || *b == '#')
            continue;
        const bool vertexLine = *b == 'v' && (e - b == 1 || b[1] == ' ');
        const bool faceLine = *b == 'f' && (e - b == 1 || b[1] == ' ');
        if (!vertexLine && !faceLine)
            continue;
        const char* rest = b + 1;
        if (vertexLine) {
            Piece pieces[3];
            int found = 0;
            while (found < 3 && nextPiece(rest, e, pieces[found]))
                ++found;
            if (found < 3)
                continue;
            double xyz[3];
            if (!parseDouble(pieces[0].begin, pieces[0].end, xyz[0]) || !parseDouble(pieces[1].begin, pieces[1].end, xyz[1])
                || !parseDouble(pieces[2].begin, pieces[2].end, xyz[2]))
                continue;
            vertices.push_back(float(xyz[0]));
            vertices.push_back(float(xyz[1]));
            vertices.push_back(float(xyz[2]));
            continue;
        }
        // Face: validate every corner first (one bad index drops the whole face), then emit the fan.
        const std::int64_t vertexCount = std::int64_t(vertices.size() / 3);
        std::int64_t corners = 0;
        bool valid = true;
        Piece piece;
        const char* scan = rest;
        while (nextPiece(scan, e, piece)) {
            std::int64_t index = 0;
            if (!faceIndex(piece, vertexCount, index)) {
                valid = false;
                break;
            }
            ++corners;
        }
        if (!valid || corners < 3)
            continue;
        // The cap is checked before the fan is expanded, so a huge polygon cannot grow memory.
        if (triangles + (corners - 2) > limits.maxTriangles)
            return std::nullopt;
        triangles += corners - 2;
        scan = rest;
        std::int64_t first = 0;
        std::int64_t previous = 0;
        std::int64_t n = 0;
        while (nextPiece(scan, e, piece)) {
            std::int64_t index = 0;
            faceIndex(piece, vertexCount, index);
            if (n == 0) {
                first = index;
            } else if (n >= 2) {
                for (const std::int64_t v : {first, previous, index}) {
                    const float* xyz = vertices.data() + v * 3;
                    positions.insert(positions.end(), xyz, xyz + 3);
                }
                if (budget.exhausted())
                    return std::nullopt;
            }
            previous = index;
            ++n;
        }
    }
    if (triangles < 1)
        return std::nullopt;
    return Mesh::fromTriangles(std::move(positions), int(triangles));
}

} // namespace ch
