/*
 * Feeds STL, OBJ and 3MF data to the model readers and checks the triangles, colours, bounds and
 * limits of the resulting meshes. Helpers build the input in memory: binaryStl() writes the binary
 * layout, while model(), triObject() and package() nest into a zipped 3MF package. PlainPass
 * recomputes box, centre and radius in the simplest way and serves as the reference for the mesh
 * code. The refusal tests run one input under two limits, so that the limit is shown to be the
 * cause.
 */
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "shared/widgets/model_3d/Mesh.h"
#include "shared/widgets/model_3d/ModelReaders.h"

using namespace ch;

namespace {

using Tri = std::array<float, 9>;

// Binary STL has an 80-byte header, a 32-bit count and 50 bytes per triangle: 12 for the normal,
// 36 for the corners and 2 for attributes. Normal and attributes stay zero here.
QByteArray binaryStl(const std::vector<Tri>& tris, const QByteArray& header = {})
{
    QByteArray out(84 + 50 * qsizetype(tris.size()), '\0');
    // Longer headers are cut at 80 bytes, so they cannot run into the count that follows.
    std::memcpy(out.data(), header.constData(), std::min<qsizetype>(header.size(), 80));
    qToLittleEndian<quint32>(quint32(tris.size()), out.data() + 80);
    for (std::size_t i = 0; i < tris.size(); ++i)
        for (int v = 0; v < 9; ++v) {
            // The bits of the float are moved through an integer, which fixes the byte order on
            // any host and keeps NaN patterns intact. Value 3 of triangle 1 lands at 84 + 50 + 12
            // + 12 = 158.
            quint32 raw;
            std::memcpy(&raw, &tris[i][std::size_t(v)], 4);
            qToLittleEndian<quint32>(raw, out.data() + 84 + 50 * i + 12 + 4 * v);
        }
    return out;
}

// One file of a test package. With stored set, the data is put in uncompressed, so its packed size
// equals its real size.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// Returns an empty array when the archive cannot be created. threeMf() checks for that, as rows
// expecting no mesh would otherwise pass for the wrong reason.
QByteArray makeZip(const std::vector<Entry>& entries)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const Entry& e : entries) {
            QuaZipFile file(&zip);
            // Method 8 is deflate and method 0 is plain storage. The last argument is the
            // compression level, 9 being the strongest.
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, e.stored ? 0 : 8, e.stored ? 0 : 9);
            file.write(e.data);
            file.close();
        }
        // Closing writes the central directory, without which the buffer is no readable zip. It
        // must happen before the buffer's data is returned.
        zip.close();
    }
    return buffer.data();
}

// Both arguments go in verbatim. The build argument is the complete element, so a test can leave
// it out by passing an empty array.
QByteArray model(const QByteArray& resources, const QByteArray& build)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<model unit=\"millimeter\" xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">"
           "<resources>" + resources + "</resources>" + build + "</model>";
}

// A one-triangle object whose corners are (0,0,0), (1,0,0), (0,1,0).
QByteArray triObject(const QByteArray& id, const QByteArray& extra = {}, const QByteArray& triAttrs = {})
{
    // The extra attributes are pasted directly behind existing ones and must bring their own
    // leading blank. Other tests replace "</mesh></object>" in this string to add components, so
    // that exact ending has to stay.
    return "<object id=\"" + id + "\" type=\"model\"" + extra + "><mesh><vertices>"
           "<vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/>"
           "</vertices><triangles><triangle v1=\"0\" v2=\"1\" v3=\"2\"" + triAttrs + "/></triangles></mesh></object>";
}

// The content types entry comes first, so the reader has to find the model part by its name and
// cannot just take the first entry.
QByteArray package(const QByteArray& modelXml, const QString& name = QStringLiteral("3D/3dmodel.model"))
{
    return makeZip({{QStringLiteral("[Content_Types].xml"), "<Types/>"}, {name, modelXml}});
}

// Corner 0's x and the low bits of the colour both hold the triangle's number, so decimation can
// be checked for which triangles it kept and whether colours moved along. The count must be at
// least 1, because fromTriangles() gives no mesh for 0 and the result is dereferenced.
Mesh meshOf(int triangles, bool colours = false)
{
    std::vector<float> positions(std::size_t(triangles) * 9);
    for (int t = 0; t < triangles; ++t)
        positions[std::size_t(t) * 9] = float(t); // corner 0's x names the triangle
    std::optional<std::vector<std::uint32_t>> c;
    if (colours) {
        c.emplace();
        for (int t = 0; t < triangles; ++t)
            c->push_back(0xFF000000u | std::uint32_t(t));
    }
    return *Mesh::fromTriangles(std::move(positions), triangles, std::move(c));
}

// A file that cannot be opened gives an empty array, which the readers turn into no mesh, so the
// calling test fails visibly.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CH_MODEL3D_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box, centre and radius of corners by one plain pass over every value, non-finite values
// and distances left out.
struct PlainPass {
    // Starting at opposite infinities lets the first finite value set both ends. An axis without a
    // finite value keeps lo above hi, which the constructor uses to set its centre to 0.
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    double center[3] = {0, 0, 0};
    double radius = 1;

    explicit PlainPass(const std::vector<float>& flat)
    {
        for (std::size_t i = 0; i < flat.size(); ++i)
            if (std::isfinite(flat[i])) {
                // The index modulo 3 names the axis. Values are judged one by one, so a corner
                // with an infinite x still adds its finite y and z to the box.
                lo[i % 3] = std::min(lo[i % 3], double(flat[i]));
                hi[i % 3] = std::max(hi[i % 3], double(flat[i]));
            }
        for (int a = 0; a < 3; ++a)
            center[a] = lo[a] <= hi[a] ? (lo[a] + hi[a]) / 2 : 0.0;
        double farthest = 0;
        for (std::size_t i = 0; i < flat.size(); i += 3) {
            // For the radius a corner counts as a whole: one non-finite coordinate makes the
            // distance non-finite, and the corner is skipped.
            const double dx = flat[i] - center[0], dy = flat[i + 1] - center[1], dz = flat[i + 2] - center[2];
            const double d = dx * dx + dy * dy + dz * dz;
            if (std::isfinite(d))
                farthest = std::max(farthest, d);
        }
        // With all corners on one spot the radius stays at its initial 1, which avoids a mesh of
        // size zero.
        if (farthest > 0)
            radius = std::sqrt(farthest);
    }
};

// `count` triangles of corners in [-10, 10].
std::vector<Tri> randomTriangles(std::size_t count, uint32_t seed)
{
    // The generator is seeded by the caller, so a failing run can be repeated with the same
    // triangles.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-10.f, 10.f);
    std::vector<Tri> tris(count);
    for (Tri& t : tris)
        for (float& v : t)
            v = coordinate(rng);
    return tris;
}

std::vector<float> flatten(const std::vector<Tri>& tris)
{
    std::vector<float> flat;
    for (const Tri& t : tris)
        flat.insert(flat.end(), t.begin(), t.end());
    return flat;
}

// The mesh's centre and radius are those of the plain pass.
void comparePlainPass(const Mesh& mesh, const PlainPass& plain)
{
    // QCOMPARE on doubles allows a tiny relative difference, about one part in 10^12. The mesh may
    // therefore sum in another order than the plain pass, but not lose a corner that matters.
    QCOMPARE(mesh.centerX, plain.center[0]);
    QCOMPARE(mesh.centerY, plain.center[1]);
    QCOMPARE(mesh.centerZ, plain.center[2]);
    QCOMPARE(mesh.radius, plain.radius);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<float>)

class ReaderTest : public QObject {
    Q_OBJECT

private slots:
    void fromTrianglesBoundsAndRadius()
    {
        // The box spans 0 to 2 in x and 0 to 4 in y, so the centre is (1, 2) and each corner lies
        // √(1 + 4) away. Two colours are passed for one triangle, which does not fit.
        auto mesh = Mesh::fromTriangles({0, 0, 0, 2, 0, 0, 0, 4, 0}, 1, std::vector<std::uint32_t>{1, 2});
        QVERIFY(mesh);
        QCOMPARE(mesh->centerX, 1.0);
        QCOMPARE(mesh->centerY, 2.0);
        QCOMPARE(mesh->radius, std::sqrt(5.0));
        QVERIFY(!mesh->triColors); // wrong length is dropped
        // The given count decides, not the length of the positions: nine values with a count of 0
        // give no mesh.
        QVERIFY(!Mesh::fromTriangles({0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
        // Coinciding corners give radius 1.
        QCOMPARE(Mesh::fromTriangles({3, 3, 3, 3, 3, 3, 3, 3, 3}, 1)->radius, 1.0);
        // Non-finite corners stay out of the box: the centre stays finite.
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The middle corner has an infinite x and a NaN y. The box comes from (0,0,0) and (2,2,2)
        // alone, so the centre is at 1.
        auto odd = Mesh::fromTriangles({0, 0, 0, inf, nan, 0, 2, 2, 2}, 1);
        QCOMPARE(odd->centerX, 1.0);
        QCOMPARE(odd->centerY, 1.0);
        QVERIFY(std::isfinite(odd->radius) && odd->radius > 0);
    }

    // A binary file of several blocks of triangles, whose extreme corners sit in the last
    // triangle, at a block's edge and in every corner position: every value is kept in order, and
    // the box and the radius are those of a plain pass over all corners (non-finite ones left out).
    void largeBinaryStlKeepsEveryCorner()
    {
        // The random values stay within [-10, 10], so the values planted below are certain to be
        // the extremes. 1100 triangles fill two blocks of 512 and part of a third.
        std::vector<Tri> tris = randomTriangles(1100, 7);
        tris[1099][8] = 50.f;    // z of corner 2 of the last triangle
        tris[511][3] = -40.f;    // x of corner 1, last triangle of the first block
        tris[512][1] = 30.f;     // y of corner 0, first triangle of the second block
        // The three non-finite values sit in the second block, each on another axis and in another
        // corner: x of corner 2, y of corner 1 and z of corner 0.
        tris[700][6] = std::numeric_limits<float>::infinity();
        tris[701][4] = std::numeric_limits<float>::quiet_NaN();
        tris[702][2] = -std::numeric_limits<float>::infinity();
        const auto mesh = parseStl(binaryStl(tris));
        QVERIFY(mesh);
        const std::vector<float> flat = flatten(tris);
        QCOMPARE(mesh->positions.size(), flat.size());
        // Bits are compared because NaN is not equal to itself; comparing with == would fail even
        // on a perfect copy.
        QVERIFY(std::equal(flat.begin(), flat.end(), mesh->positions.begin(), [](float a, float b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
        }));

        const PlainPass plain(flat);
        // Confirms that the planted values really are the extremes of the reference. Otherwise the
        // comparison below could pass without testing the block edges.
        QCOMPARE(plain.hi[2], 50.0);
        QCOMPARE(plain.lo[0], -40.0);
        QCOMPARE(plain.hi[1], 30.0);
        comparePlainPass(*mesh, plain);
    }

    // Few triangles and counts that leave corners over after the passes that take several at a
    // time, with non-finite values in every position: the box and the radius are still those of
    // the plain pass.
    void boxAndRadiusOfAnyCount_data()
    {
        QTest::addColumn<int>("triangles");
        QTest::addColumn<int>("oddValueEvery");
        // The small and odd counts leave different remainders after vectorised passes, down to a
        // single triangle.
        for (const int n : {1, 2, 3, 4, 5, 7, 13})
            for (const int every : {0, 2, 5}) // 0: all finite
                QTest::addRow("%d triangles, non-finite every %d", n, every) << n << every;
    }
    void boxAndRadiusOfAnyCount()
    {
        QFETCH(int, triangles);
        QFETCH(int, oddValueEvery);
        // The seed depends on both columns, so each row has its own reproducible values.
        std::mt19937 rng(uint32_t(triangles * 31 + oddValueEvery));
        std::uniform_real_distribution<float> coordinate(-10.f, 10.f);
        const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
        std::vector<float> flat(std::size_t(triangles) * 9);
        // The first test keeps the modulo from dividing by zero in the all-finite rows. A step of
        // 2 hits values 1, 3, 5 and so on, a step of 5 hits 1, 6, 11. Since the axis picks the
        // kind, x gets +infinity, y gets -infinity and z gets NaN.
        for (std::size_t i = 0; i < flat.size(); ++i)
            flat[i] = oddValueEvery && i % std::size_t(oddValueEvery) == 1 ? odd[i % 3] : coordinate(rng);
        const PlainPass plain(flat);
        const auto mesh = Mesh::fromTriangles(flat, triangles);
        QVERIFY(mesh);
        comparePlainPass(*mesh, plain);
    }

    // Meshes large enough to be read and measured in parts, with extreme and non-finite corners at
    // the edges of the parts: every value is kept in order and the box and the radius are still
    // those of the plain pass.
    void largeMeshesInParts_data()
    {
        QTest::addColumn<int>("triangles");
        QTest::addColumn<bool>("fromFile");
        QTest::addRow("binary STL, 70001") << 70001 << true;
        QTest::addRow("binary STL, 65536") << 65536 << true;
        QTest::addRow("triangles, 70001") << 70001 << false;
    }
    void largeMeshesInParts()
    {
        QFETCH(int, triangles);
        QFETCH(bool, fromFile);
        std::vector<Tri> tris = randomTriangles(std::size_t(triangles), uint32_t(triangles));
        // At least two ranges are used, so there is an inner edge to test even where
        // meshPartCount() gives one.
        const int parts = std::max(2, meshPartCount(std::size_t(triangles)));
        float extreme = 20.f;
        for (int part = 0; part < parts; ++part) {
            const TriangleRange range = meshPart(std::size_t(triangles), part, parts);
            // Each planted value goes beyond all earlier ones: 21, -22, 23, -24 and so on. A part
            // left out of the merged result therefore tends to change the box. The range is half
            // open, so its final triangle is last - 1.
            tris[range.first][std::size_t(part % 9)] = (extreme += 1.f);
            tris[range.last - 1][std::size_t((part + 4) % 9)] = -(extreme += 1.f);
            // The non-finite values go into the neighbouring triangles, so they do not overwrite
            // the extremes.
            tris[range.first + 1][std::size_t(part % 3)] = std::numeric_limits<float>::infinity();
            tris[range.last - 2][std::size_t(part % 3 + 3)] = std::numeric_limits<float>::quiet_NaN();
        }
        const std::vector<float> flat = flatten(tris);
        // Both ways into a mesh are held to the same reference: reading the file's bytes, and
        // taking over a ready list of positions.
        const auto mesh = fromFile ? parseStl(binaryStl(tris)) : Mesh::fromTriangles(flat, triangles);
        QVERIFY(mesh);
        QCOMPARE(mesh->triangleCount, triangles);
        // The form with four iterators also fails when the lengths differ.
        QVERIFY(std::equal(flat.begin(), flat.end(), mesh->positions.begin(), mesh->positions.end(),
                           [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
        const PlainPass plain(flat);
        comparePlainPass(*mesh, plain);
    }

    void decimation_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("stride");
        // Up to 60000 triangles stay untouched. Above that, every n-th is kept, with the smallest
        // step that gets below the limit: 60001 needs step 2 and keeps 30001, 120001 needs step 3
        // and keeps 40001, both rounded up.
        QTest::newRow("60000 unchanged") << 60000 << 60000 << 1;
        QTest::newRow("60001") << 60001 << 30001 << 2;
        QTest::newRow("90000") << 90000 << 45000 << 2;
        QTest::newRow("120000") << 120000 << 60000 << 2;
        QTest::newRow("120001") << 120001 << 40001 << 3;
    }
    void decimation()
    {
        QFETCH(int, n);
        QFETCH(int, expected);
        QFETCH(int, stride);
        const Mesh input = meshOf(n, true);
        const Mesh out = decimateMesh(input);
        QCOMPARE(out.triangleCount, expected);
        QCOMPARE(out.triColors->size(), std::size_t(expected));
        // The first two and the last kept triangle fix the step. For 60001 triangles, output 30000
        // must be input 60000, the very last one.
        for (int i : {0, 1, expected - 1}) {
            QCOMPARE(out.positions[std::size_t(i) * 9], float(i * stride));
            QCOMPARE((*out.triColors)[std::size_t(i)], 0xFF000000u | std::uint32_t(i * stride));
        }
    }

    void stl_data()
    {
        // The number of triangles is -1 when the reader is expected to give no mesh at all.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("triangles");
        const Tri a{0, 0, 0, 1, 0, 0, 0, 1, 0};
        const Tri b{0, 0, 1, 1, 0, 1, 0, 1, 1};
        QTest::newRow("binary") << binaryStl({a, b}) << 2;
        // Binary files may begin with "solid" too. The size matches the count, 84 + 50 bytes, so
        // the file is read as binary in spite of its header.
        QTest::newRow("binary with solid header") << binaryStl({a}, "solid looks like text") << 1;
        QByteArray zeroCount(84, '\0');
        QTest::newRow("binary count 0") << zeroCount << -1;
        QByteArray zeroCountSolid = zeroCount;
        // Five bytes are replaced by five, so the length stays 84 and the count bytes stay zero.
        zeroCountSolid.replace(0, 5, "solid");
        QTest::newRow("count 0, solid header, no vertices") << zeroCountSolid << -1;
        // With one byte too many the size no longer matches the count, so "solid" sends the file
        // to the text reader, which finds no vertices. The next row lacks that word and is refused
        // outright.
        QTest::newRow("binary one byte long, solid") << binaryStl({a}, "solid x") + "\n" << -1;
        QTest::newRow("binary one byte long") << binaryStl({a}, "binary") + "\n" << -1;
        // The header promises two triangles, 184 bytes, but 154 are there. The complete first
        // triangle is not returned on its own.
        QTest::newRow("truncated binary") << binaryStl({a, b}, "bin").left(84 + 70) << -1;
        QTest::newRow("ascii fixture") << fixture("tetra_ascii.stl") << 4;
        // Corners are taken in threes and the seventh is dropped. Facet lines are not required,
        // and blanks before "solid" are allowed.
        QTest::newRow("seven corners") << QByteArray("  SOLID x\n" + QByteArray("vertex 1 2 3\n").repeated(7)) << 2;
        // The corner with "abc" is skipped and the following ones move up, so (0,0,0), (1,0,0) and
        // (0,1,0) form the triangle and (5,5,5) is left over. The upper-case keyword counts as
        // well.
        QTest::newRow("bad corner shifts")
            << QByteArray("solid\nvertex 0 0 0\nvertex 1 2 abc\nVERTEX 1 0 0\nvertex 0 1 0\nvertex 5 5 5\n") << 1;
        // The keyword is searched for as plain characters, so "xvertex" matches, and several
        // corners may share one line.
        QTest::newRow("vertex inside a word") << QByteArray("solid\nxvertex\t1 2 3 vertex 4 5 6 vertex 7 8 9") << 1;
        // The third capture swallows "6vertex", which is not a number, so only one corner is left.
        QTest::newRow("capture runs into the next word") << QByteArray("solid\nvertex 1 2 3 vertex 4 5 6vertex 7 8 9") << -1;
        QTest::newRow("not solid") << QByteArray("soli vertex 1 2 3") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        // General number parsers often accept "inf", "nan" and hexadecimal. Here all three corners
        // must be rejected.
        QTest::newRow("words are not numbers") << QByteArray("solid\nvertex inf 0 0\nvertex nan 0 0\nvertex 0x1 0 0") << -1;
    }
    void stl()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, triangles);
        const auto mesh = parseStl(bytes);
        QCOMPARE(mesh ? mesh->triangleCount : -1, triangles);
        // STL meshes are expected to carry no triangle colours.
        QVERIFY(!mesh || !mesh->triColors);
    }

    void stlValues()
    {
        auto bin = parseStl(binaryStl({{1.5f, -2, 3, 4, 5, 6, 7, 8, 9.25f}}));
        QCOMPARE(bin->positions, (std::vector<float>{1.5f, -2, 3, 4, 5, 6, 7, 8, 9.25f}));
        // The same input shape as in the table, now with its values, to show which corner was
        // skipped and not just how many remain.
        auto ascii = parseStl("solid\nvertex 0 0 0\nvertex 1 2 abc\nvertex 1 0 0\nvertex 0 1 0\nvertex 5 5 5\n");
        QCOMPARE(ascii->positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
        // Covers an exponent, an explicit plus sign, and a missing digit before or after the
        // point: "-1.5e2" is -150, ".5" is 0.5 and "1." is 1.
        auto exp = parseStl("solid\nvertex -1.5e2 +2 .5\nvertex 1. 0 0\nvertex 0 1E1 0\n");
        QCOMPARE(exp->positions, (std::vector<float>{-150, 2, 0.5f, 1, 0, 0, 0, 10, 0}));
    }

    void obj_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::vector<float>>("positions");
        const QByteArray four = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
        // A face with more than three corners is split into a fan around its first corner: 1 2 3 4
        // becomes 1 2 3 and 1 3 4.
        QTest::newRow("quad fan") << four + "f 1 2 3 4\n"
                                  << std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
        // Negative indices count back from the latest vertex, so with three vertices -3 is the
        // first.
        QTest::newRow("negative indices") << QByteArray("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf -3 -2 -1\r\n")
                                          << std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0};
        // Just the number before the first slash selects the vertex; texture and normal indices
        // are ignored. A lone carriage return also ends a line.
        QTest::newRow("slashes, lone CR") << QByteArray("v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1/5/7 2//8 3\r")
                                          << std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0};
        // Indices start at 1, so 0 is invalid. It costs the whole face, and reading goes on with
        // the next line.
        QTest::newRow("index 0 drops face") << four + "f 0 1 2\nf 1 2 3\n"
                                            << std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0};
        // A face can use just the vertices read before it. The first face is dropped because
        // vertex 3 comes later; the second one is kept, with its corners in reversed order.
        QTest::newRow("forward reference drops face")
            << QByteArray("v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\nf 3 2 1\n") << std::vector<float>{0, 1, 0, 1, 0, 0, 0, 0, 0};
        // Vertex lines that fail to parse take no index, so the third line is vertex 1. Values
        // after x, y and z are ignored.
        QTest::newRow("bad vertex lines shift indices")
            << QByteArray("v 9 9\nv 9 9 x\nv 0 0 0\nv 1 0 0\nv 0 1 0 1 0.5 0.5\nf 1 2 3\n")
            << std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The letter must be followed by a blank. With a tab, the line is skipped and takes no
        // index, while blanks before the letter are allowed.
        QTest::newRow("tab after letter is ignored")
            << QByteArray("v 0 0 0\nv\t5 5 5\nv 1 0 0\nv 0 1 0\nf\t1 2 3\n  f 1 2 3  \n# f 3 2 1\nvn 0 0 1\nvt 0 0\n")
            << std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0};
        QTest::newRow("no faces") << four << std::vector<float>{};
        // The explicit length is needed because the text starts with a zero byte, at which a plain
        // C string would end.
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage f", 12) << std::vector<float>{};
        // One plus sign is accepted as part of an index, whereas a word drops the face.
        QTest::newRow("bad index word") << four + "f 1 2 x\nf 1 2 +3\n" << std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0};
        QTest::newRow("doubled signs are no index")
            << four + "f --1 2 3\nf +-1 2 3\nf -+1 2 3\nf ++1 2 3\nf - 2 3\nf 1 2 3\n" << std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0};
    }
    void obj()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::vector<float>, positions);
        const auto mesh = parseObj(bytes);
        // No mesh is compared as an empty list, so rows without expected positions stand for a
        // refused or empty file.
        QCOMPARE(mesh ? mesh->positions : std::vector<float>{}, positions);
        if (mesh)
            QCOMPARE(mesh->triangleCount, int(positions.size() / 9));
    }

    void objFixture()
    {
        const auto mesh = parseObj(fixture("cube_quads.obj"));
        QVERIFY(mesh);
        // Six quads give two triangles each. The radius √0.75 is the distance from the centre of a
        // unit cube to its corners.
        QCOMPARE(mesh->triangleCount, 12);
        QCOMPARE(mesh->centerX, 0.5);
        QCOMPARE(mesh->radius, std::sqrt(0.75));
    }

    // A polygon of millions of repeated indices must be refused before the fan is expanded.
    void objTriangleCapWhileParsing()
    {
        QByteArray face = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
        face += QByteArray(" 1 2 3").repeated(200);
        ParseLimits limits;
        // 600 corners give 598 triangles.
        limits.maxTriangles = 597;
        QVERIFY(!parseObj(face, limits));
        // The limit is inclusive: exactly as many triangles as allowed are accepted, and one fewer
        // allowed refuses the file.
        limits.maxTriangles = 598;
        QCOMPARE(parseObj(face, limits)->triangleCount, 598);
    }

    void threeMf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::vector<float>>("positions");
        QTest::addColumn<std::vector<std::uint32_t>>("colours"); // empty: none
        const std::vector<float> tri{0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::vector<std::uint32_t> none;

        // The root part is found despite backslashes and different case, and it wins over the
        // model listed first. That other model is moved by 5, so choosing it would show in the
        // positions.
        QTest::newRow("item, backslash root")
            << makeZip({{QStringLiteral("Other/first.model"), model(triObject("9"), "<build><item objectid=\"9\" transform=\"1 0 0 0 1 0 0 0 1 5 5 5\"/></build>")},
                        {QStringLiteral("3D\\3DModel.model"), model(triObject("1"), "<build><item objectid=\"1\"/></build>")}})
            << tri << none;
        QTest::newRow("first model part when no root")
            << package(model(triObject("1"), "<build><item objectid=\"1\"/></build>"), QStringLiteral("a/b.MODEL")) << tri << none;
        // A transform has twelve numbers: nine for the 3×3 part, then the translation. Here x
        // moves by 10, so corner (1,0,0) ends at (11,0,0).
        QTest::newRow("item transform moves +10 x")
            << package(model(triObject("1"), "<build><item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 10 0 0\"/></build>"))
            << std::vector<float>{10, 0, 0, 11, 0, 0, 10, 1, 0} << none;
        // A transform with a wrong count or a bad word is ignored as a whole. The leading numbers
        // are not applied, although the 10 among them could be read.
        QTest::newRow("11 numbers is identity")
            << package(model(triObject("1"), "<build><item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 10 0\"/></build>")) << tri << none;
        QTest::newRow("word is identity")
            << package(model(triObject("1"), "<build><item objectid=\"1\" transform=\"1 0 0 0 1 0 0 0 1 10 0 x\"/></build>")) << tri << none;
        // Component scales x by 2, then the item moves by +10 x: (1,0,0) -> (12,0,0).
        QTest::newRow("component then item")
            << package(model(triObject("1") + "<object id=\"2\"><components><component objectid=\"1\" transform=\"2 0 0 0 1 0 0 0 1 0 0 0\"/></components></object>",
                             "<build><item objectid=\"2\" transform=\"1 0 0 0 1 0 0 0 1 10 0 0\"/></build>"))
            << std::vector<float>{10, 0, 0, 12, 0, 0, 10, 1, 0} << none;
        // Rotation of 90° about z as the component, then a move: the order of composition shows.
        QTest::newRow("rotation then move")
            << package(model(triObject("1") + "<object id=\"2\"><components><component objectid=\"1\" transform=\"0 1 0 -1 0 0 0 0 1 0 0 0\"/></components></object>",
                             "<build><item objectid=\"2\" transform=\"1 0 0 0 1 0 0 0 1 0 0 7\"/></build>"))
            << std::vector<float>{0, 0, 7, 0, 1, 7, -1, 0, 7} << none;
        // Triangle 1 takes colour 0 of group 4, its alpha replaced by FF. Triangle 2 asks for
        // index 2 of two colours and gets 0, no colour. Triangle 3 inherits the object's index 1,
        // and triangle 4 switches to the base material. Triangle 5 names a fourth vertex that does
        // not exist and is dropped. The missing z of the first vertex reads as 0.
        QTest::newRow("colours: group, base materials, bad index")
            << package(model("<basematerials id=\"5\"><base name=\"a\" displaycolor=\"#00FF00\"/></basematerials>"
                             "<colorgroup id=\"4\"><color color=\"#FF000080\"/><color color=\"0000FF\"/></colorgroup>"
                             "<object id=\"1\" pid=\"4\" pindex=\"1\"><mesh><vertices><vertex x=\"0\" y=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></vertices>"
                             "<triangles><triangle v1=\"0\" v2=\"1\" v3=\"2\" p1=\"0\"/><triangle v1=\"0\" v2=\"1\" v3=\"2\" p1=\"2\"/>"
                             "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/><triangle v1=\"0\" v2=\"1\" v3=\"2\" pid=\"5\" p1=\"0\"/>"
                             "<triangle v1=\"0\" v2=\"1\" v3=\"3\"/></triangles></mesh></object>",
                             "<build><item objectid=\"1\"/></build>"))
            << std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}
            << std::vector<std::uint32_t>{0xFFFF0000u, 0, 0xFF0000FFu, 0xFF00FF00u};
        // The three-digit form is not expanded. As no triangle has a colour then, the mesh has no
        // colour list at all.
        QTest::newRow("short colour is none")
            << package(model("<colorgroup id=\"4\"><color color=\"#F00\"/></colorgroup>" + triObject("1", " pid=\"4\" pindex=\"0\""),
                             "<build><item objectid=\"1\"/></build>"))
            << tri << none;
        // Without build items each object's own mesh is drawn once. Components are not followed,
        // or the triangle would appear twice.
        QTest::newRow("no build draws root meshes")
            << package(model(triObject("1") + "<object id=\"2\"><components><component objectid=\"1\"/></components></object>", ""))
            << tri << none;
        // A build whose items lead nowhere gives no mesh. It does not fall back to drawing all
        // objects as a model without items does.
        QTest::newRow("missing objects only")
            << package(model(triObject("1"), "<build><item objectid=\"7\"/><item/></build>")) << std::vector<float>{} << none;
        // The path starts with a slash and differs in case from the entry's name, yet it must find
        // the part.
        QTest::newRow("other part by path")
            << makeZip({{QStringLiteral("3D/3dmodel.model"), model("", "<build><item objectid=\"3\" path=\"/3D/Parts/P.model\"/></build>")},
                        {QStringLiteral("3D/parts/p.model"), model(triObject("3"), "")}})
            << tri << none;
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 not really a zip") << std::vector<float>{} << none;
        QTest::newRow("no model part") << makeZip({{QStringLiteral("a.txt"), "x"}}) << std::vector<float>{} << none;
        // A zip's directory sits at its end, so cutting off 30 bytes makes the archive unreadable
        // although the model data is still there.
        QTest::newRow("truncated zip")
            << package(model(triObject("1"), "<build><item objectid=\"1\"/></build>")).chopped(30) << std::vector<float>{} << none;
        // The cut falls inside "</build>", after the item was read, so the item still counts.
        QTest::newRow("broken xml keeps what came before")
            << package(model(triObject("1"), "<build><item objectid=\"1\"/></build>").chopped(12)) << tri << none;
        QTest::newRow("doctype is refused")
            << package("<?xml version=\"1.0\"?><!DOCTYPE model [<!ENTITY a \"1\">]><model><resources>" + triObject("1")
                       + "</resources><build><item objectid=\"1\"/></build></model>")
            << std::vector<float>{} << none;
        // Object 2 loses both triangles, since "--0" and "+-0" are no indices, and so adds
        // nothing. The bad p1 of object 1 costs at most its colour, not the triangle.
        QTest::newRow("doubled sign in an index")
            << package(model(triObject("1", {}, " p1=\"+-0\"") + "<object id=\"2\"><mesh><vertices><vertex x=\"0\" y=\"0\" z=\"0\"/>"
                             "<vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"1\" z=\"0\"/></vertices>"
                             "<triangles><triangle v1=\"--0\" v2=\"1\" v3=\"2\"/><triangle v1=\"+-0\" v2=\"1\" v3=\"2\"/></triangles></mesh></object>",
                             "<build><item objectid=\"1\"/><item objectid=\"2\"/></build>"))
            << tri << none;
        // One 0xFF byte in a name: decoded with a replacement character, the mesh still comes.
        QTest::newRow("malformed UTF-8 in a name")
            << package(model(triObject("1", " name=\"part \xff one\""), "<build><item objectid=\"1\"/></build>")) << tri << none;
        // The 5000 letters push the bad bytes further into the stream, where a sequence may be cut
        // by a read. It holds a three-byte start broken off by 0xFF and a lone lead byte before
        // the quote.
        QTest::newRow("malformed UTF-8 split by the stream")
            << package(model(triObject("1", " name=\"" + QByteArray(5000, 'a') + "\xe2\x82\xff\xc3\""), "<build><item objectid=\"1\"/></build>")) << tri << none;
        // What the XML scanner must read as an XML parser would.
        QTest::newRow("references in attribute values")
            << package(model(triObject("a&amp;b&#x41;") + "<!-- a comment --><?pi x?>",
                             "<build><item objectid='a&amp;bA'/></build>"))
            << tri << none;
        // Elements are recognised by their local name, whatever the prefix. Blanks and line breaks
        // inside tags, and a blank before the number in x, are accepted.
        QTest::newRow("prefixed names, white space in tags")
            << package("<?xml version=\"1.0\"?><m:model xmlns:m=\"urn:x\"><m:resources><m:object id=\"1\"><m:mesh><m:vertices>"
                       "<m:vertex x=\" 0\" y=\"0\" z=\"0\" /><m:vertex\n x=\"1\"\ty=\"0\" z=\"0\"/><m:vertex x=\"0\" y=\"1\" z=\"0\"/>"
                       "</m:vertices><m:triangles><m:triangle v1=\"0\" v2=\"1\" v3=\"2\"/></m:triangles></m:mesh></m:object>"
                       "</m:resources><m:build><m:item objectid=\"1\"/></m:build></m:model >")
            << tri << none;
        QTest::newRow("mismatched end tag keeps what came before")
            << package(model(triObject("1"), "<build><item objectid=\"1\"/></build>").replace("</resources>", "</resource>"))
            << tri << none; // the object ended before the error; no build, so root meshes are drawn
        // The error lies in the object's own start tag, so nothing was complete before it and no
        // mesh results. The same holds for the "<" in an attribute value below.
        QTest::newRow("duplicate attribute ends the part")
            << package(model(triObject("1", " id=\"2\""), "<build><item objectid=\"1\"/></build>")) << std::vector<float>{} << none;
        QTest::newRow("markup in an attribute value ends the part")
            << package(model(triObject("1", " name=\"a<b\""), "<build><item objectid=\"1\"/></build>")) << std::vector<float>{} << none;
        QTest::newRow("undefined entity in text")
            << package(model("&nbsp;" + triObject("1"), "<build><item objectid=\"1\"/></build>")) << std::vector<float>{} << none;
        // The first root element was complete when the error came, so its triangle is kept.
        QTest::newRow("second root element")
            << package(model(triObject("1"), "<build><item objectid=\"1\"/></build>") + "<model/>") << tri << none;
        QTest::newRow("undeclared entity")
            << package(model(triObject("1", " name=\"&lol;\""), "<build><item objectid=\"1\"/></build>")) << std::vector<float>{} << none;
    }
    void threeMf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::vector<float>, positions);
        QFETCH(std::vector<std::uint32_t>, colours);
        // An empty package means that building it failed, and a row that expects no mesh would
        // then pass without testing the reader.
        QVERIFY(!bytes.isEmpty());
        const auto mesh = parse3mf(bytes);
        QCOMPARE(mesh ? mesh->positions : std::vector<float>{}, positions);
        if (mesh) {
            QCOMPARE(bool(mesh->triColors), !colours.empty());
            if (mesh->triColors)
                QCOMPARE(*mesh->triColors, colours);
        }
    }

    // A chain of components: depths 0..12 are drawn, deeper ones are not; a self-reference ends.
    void componentDepth()
    {
        QByteArray objects;
        // Object i holds one triangle and refers to object i + 1. Drawing depths 0 to 12 gives 13
        // triangles, though the chain offers 20; the last link points to an object that does not
        // exist.
        for (int i = 0; i < 20; ++i)
            objects += triObject(QByteArray::number(i), {}, {}).replace("</mesh></object>",
                "</mesh><components><component objectid=\"" + QByteArray::number(i + 1) + "\"/></components></object>");
        const auto chain = parse3mf(package(model(objects, "<build><item objectid=\"0\"/></build>")));
        QCOMPARE(chain->triangleCount, 13);
        const QByteArray self = triObject("1").replace("</mesh></object>", "</mesh><components><component objectid=\"1\"/></components></object>");
        QCOMPARE(parse3mf(package(model(self, "<build><item objectid=\"1\"/></build>")))->triangleCount, 13);
    }

    // An object naming itself ten times would be placed 10^12 times; the emit ceiling stops it.
    void componentFanOutIsRefused()
    {
        QByteArray comps;
        for (int i = 0; i < 10; ++i)
            comps += "<component objectid=\"1\"/>";
        // Each level has ten times the placements of the one before. The depth limit alone would
        // still allow 10^12 at depth 12, so a separate ceiling on placements is needed.
        const QByteArray fan = triObject("1").replace("</mesh></object>", "</mesh><components>" + comps + "</components></object>");
        QVERIFY(!parse3mf(package(model(fan, "<build><item objectid=\"1\"/></build>"))));
        // Within the ceiling the same shape is drawn: 1 + 10 + 100 placements at depth 2.
        ParseLimits limits;
        QByteArray shallow;
        // Object 0 has no mesh of its own. Its ten components give 10 triangles, and their ten
        // components each give 100 more, 110 in all.
        shallow += "<object id=\"0\"><components>" + QByteArray("<component objectid=\"1\"/>").repeated(10) + "</components></object>";
        shallow += triObject("1").replace("</mesh></object>", "</mesh><components>" + QByteArray("<component objectid=\"2\"/>").repeated(10) + "</components></object>");
        shallow += triObject("2");
        QCOMPARE(parse3mf(package(model(shallow, "<build><item objectid=\"0\"/></build>")), limits)->triangleCount, 110);
        // 100 is below the 111 placements of this model, so the same package is now refused as a
        // whole and not drawn in part.
        limits.maxEmits = 100;
        QVERIFY(!parse3mf(package(model(shallow, "<build><item objectid=\"0\"/></build>")), limits));
    }

    void triangleCapIn3mf()
    {
        // One triangle of its own and 50 placed copies make 51. Copies count towards the limit,
        // although the file holds just two triangles.
        QByteArray many = triObject("1").replace("</mesh></object>",
            "</mesh><components>" + QByteArray("<component objectid=\"2\"/>").repeated(50) + "</components></object>");
        many += triObject("2");
        const QByteArray bytes = package(model(many, "<build><item objectid=\"1\"/></build>"));
        ParseLimits limits;
        limits.maxTriangles = 51;
        QCOMPARE(parse3mf(bytes, limits)->triangleCount, 51);
        limits.maxTriangles = 50;
        QVERIFY(!parse3mf(bytes, limits));
    }

    // A model entry of zeros-and-blanks inflating at about 1000:1 is refused while streaming;
    // the package total is capped as well, whatever the entries claim.
    void zipBombIsRefused()
    {
        // The blanks stand between elements where XML ignores them, so apart from its size the
        // model is an ordinary one.
        const QByteArray padded = model(triObject("1"), "<build><item objectid=\"1\"/></build>").replace("<resources>",
            "<resources>" + QByteArray(8 * 1024 * 1024, ' '));
        const QByteArray bomb = package(padded);
        // Makes sure the package really is extreme: 8 MiB from less than 64 KiB is a ratio above
        // 128.
        QVERIFY(bomb.size() < 64 * 1024);
        QVERIFY(!parse3mf(bomb));
        ParseLimits lenient;
        lenient.maxCompressionRatio = 1e9;
        QVERIFY(parse3mf(bomb, lenient)); // the same package is fine without the ratio rule
        // With the ratio rule out of the way, the 8 MiB part has to fail on the total of 4 MiB.
        lenient.maxInflatedBytes = 4 * 1024 * 1024;
        QVERIFY(!parse3mf(bomb, lenient));
        // Stored entries count against the total too.
        const QByteArray stored = makeZip({{QStringLiteral("3D/3dmodel.model"), padded, true}});
        // A stored entry has a ratio of 1, so the total is what refuses it. Raising that total to
        // 16 MiB lets the same bytes through.
        QVERIFY(!parse3mf(stored, lenient));
        lenient.maxInflatedBytes = 16 * 1024 * 1024;
        QVERIFY(parse3mf(stored, lenient));
    }

    void timeBudgetStopsParsing()
    {
        QByteArray big = "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + QByteArray("f 1 2 3\n").repeated(400000);
        ParseLimits limits;
        // A budget of zero is used up at once, so the refusal does not depend on the machine's
        // speed. The same input is then parsed with the default limits, which shows that it is
        // valid.
        limits.timeBudget = std::chrono::milliseconds(0);
        QVERIFY(!parseObj(big, limits));
        QVERIFY(parseObj(big));
    }
};

QTEST_GUILESS_MAIN(ReaderTest)
#include "ReaderTest.moc"
