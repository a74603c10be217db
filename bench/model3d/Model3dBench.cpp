// The model readers and the renderer against their floors, side by side in one run:
//   binary STL (25 MB, 500,000 triangles): faster than Assimp in a fresh process and in a warm
//     loop, and at most 3x a plain read of the file;
//   3MF (75 MB of model XML): faster than Assimp in both, peak memory at most 2x the inflated
//     model part;
//   frames of 60,000 triangles at 800x600, solid and wireframe: at most 8 ms at the median.
// Exits non-zero when a goal is missed.
// Run: bench_model3d [rounds]
//      bench_model3d --make <stl|obj|3mf> <file>     (a file at the 30 MiB download cap)
//      bench_model3d --peak <stl|obj|3mf> <file>     (peak resident memory while parsing it)
//      bench_model3d --once <ours|assimp> <file>     (one read in this process, in ms)
//      bench_model3d --frames [rounds]               (the frame goals alone)

#include "../SideBySide.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "shared/widgets/model_3d/Model3dPainter.h"
#include "shared/widgets/model_3d/ModelReaders.h"

#ifdef CH_BENCH_WITH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

using namespace ch;

namespace {

// 25 MiB, or 26,214,400 bytes. The STL and OBJ files are made to about this size, and the XML
// inside the 3MF to three times it, before compression.
constexpr qint64 kTarget = 25LL * 1024 * 1024;

// A bumpy sphere-like triangle soup, so that numbers have varied digits.
void corner(std::mt19937& rng, float* out)
{
    // Each axis is drawn on its own from -50 to 50, so points fill a cube and neighbouring
    // triangles share no corners. The three draws are separate statements, which fixes their order
    // for a given seed.
    std::uniform_real_distribution<float> d(-50.f, 50.f);
    out[0] = d(rng);
    out[1] = d(rng);
    out[2] = d(rng);
}

// Builds a binary STL no larger than `bytes`, which must be at least 84 for the header and the
// count. The rest is cut to whole 50-byte records: 26,214,400 gives 524,286 triangles and a file
// of 26,214,384 bytes.
QByteArray makeBinaryStl(qint64 bytes)
{
    const quint32 count = quint32((bytes - 84) / 50);
    // The zero fill is part of the format here: it supplies the 80-byte header, each record's
    // normal and its two attribute bytes. Only the count and the corners are written afterwards.
    QByteArray out(84 + 50 * qsizetype(count), '\0');
    qToLittleEndian<quint32>(count, out.data() + 80);
    // A fixed seed gives the same triangles on each run, so timings from different runs are of the
    // same input.
    std::mt19937 rng(1);
    for (quint32 i = 0; i < count; ++i) {
        float v[9];
        for (int c = 0; c < 3; ++c)
            corner(rng, v + 3 * c);
        // A record is 12 bytes of normal, 36 of corners and 2 of attributes, so the nine floats go
        // in at offset 12. Records are not aligned for floats, hence the copy instead of a cast.
        std::memcpy(out.data() + 84 + 50 * qsizetype(i) + 12, v, sizeof v);
    }
    return out;
}

QByteArray makeObj(qint64 bytes)
{
    QByteArray out;
    // The loop tests the size before adding a whole triangle, so the text can end a little past
    // `bytes`. The spare 1024 bytes hold that last group without another allocation.
    out.reserve(bytes + 1024);
    std::mt19937 rng(2);
    int vertices = 0;
    char line[128];
    while (out.size() < bytes) {
        for (int k = 0; k < 3; ++k) {
            float v[3];
            corner(rng, v);
            // snprintf returns the length it wrote, which gives the array its size without a
            // search for the terminator. The buffer must stay longer than the longest line, or
            // that length would pass its end.
            out += QByteArray(line, std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v[0], v[1], v[2]));
        }
        vertices += 3;
        // OBJ indices start at 1 and run through the whole file. After the first three vertices
        // the counter is 3 and the face is 1 2 3; the next is 4 5 6.
        out += QByteArray(line, std::snprintf(line, sizeof line, "f %d %d %d\n", vertices - 2, vertices - 1, vertices));
    }
    return out;
}

// Builds a 3MF package in memory around one mesh of random vertices and triangles. `xmlBytes` is
// the target for the XML before compression, not for the package, and must be at least 120 so that
// there is a vertex to pick.
QByteArray make3mf(qint64 xmlBytes)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
                     "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"><resources><object id=\"1\" "
                     "type=\"model\"><mesh><vertices>\n";
    std::mt19937 rng(3);
    char line[160];
    // Allows 60 bytes for each vertex line in the first half of the XML: 78,643,200 bytes give
    // 655,360 vertices. The lines come out somewhat shorter, and the triangles fill whatever is
    // left.
    const int vertexCount = int(xmlBytes / 2 / 60);
    for (int i = 0; i < vertexCount; ++i) {
        float v[3];
        corner(rng, v);
        xml += QByteArray(line, std::snprintf(line, sizeof line, "<vertex x=\"%.5f\" y=\"%.5f\" z=\"%.5f\"/>\n", v[0], v[1], v[2]));
    }
    xml += "</vertices><triangles>\n";
    std::uniform_int_distribution<int> pick(0, vertexCount - 1);
    // Runs until the XML reaches its target, so the number of triangles follows from the text
    // size. Corners are picked independently, so a triangle may name the same vertex twice.
    while (xml.size() < xmlBytes)
        xml += QByteArray(line, std::snprintf(line, sizeof line, "<triangle v1=\"%d\" v2=\"%d\" v3=\"%d\"/>\n", pick(rng), pick(rng), pick(rng)));
    xml += "</triangles></mesh></object></resources><build><item objectid=\"1\"/></build></model>";
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner scope ends the archive's use of the buffer before its bytes are returned.
        // Closing the archive writes the zip directory, without which the package cannot be
        // opened.
        QuaZip zip(&buffer);
        zip.open(QuaZip::mdCreate);
        // The package parts other readers need to find the model.
        const std::pair<const char*, QByteArray> entries[] = {
            {"[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/></Types>"},
            {"_rels/.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
             "</Relationships>"},
            {"3D/3dmodel.model", xml}};
        for (const auto& [name, data] : entries) {
            QuaZipFile file(&zip);
            // Method 8 is deflate, at level 6. An archive takes one open entry at a time, so each
            // is closed before the next is opened.
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0, 8, 6);
            file.write(data);
            file.close();
        }
        zip.close();
    }
    return buffer.data();
}

// Writes the three input files into a temporary directory that is deleted together with this
// object, so the paths are good only while it lives.
struct Files {
    QTemporaryDir dir;
    QString stl, obj, threeMf;
    Files()
    {
        auto write = [this](const char* name, const QByteArray& data) {
            const QString path = dir.filePath(QLatin1String(name));
            // The local file object closes and flushes on return, so the whole file is on disk
            // before a reader opens its path.
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(data);
            return path;
        };
        stl = write("bench.stl", makeBinaryStl(kTarget));
        obj = write("bench.obj", makeObj(kTarget));
        // 75 MB of model XML; random coordinates compress to roughly a third of that.
        threeMf = write("bench.3mf", make3mf(3 * kTarget));
    }
};

// The files are made on the first call and kept until the process exits. The child modes never
// call this, so a child neither spends time nor raises its peak memory on making them.
Files& files()
{
    static Files f;
    return f;
}

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, which then goes to the parser like any
    // other content.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Picks the parser by the case-sensitive end of the path; anything but .stl and .obj is taken as
// 3MF. The read is included because Assimp also reads the file itself.
std::optional<Mesh> parseFile(const QString& path)
{
    const QByteArray bytes = readAll(path);
    return path.endsWith(QLatin1String(".stl")) ? parseStl(bytes) : path.endsWith(QLatin1String(".obj")) ? parseObj(bytes) : parse3mf(bytes);
}

#ifdef CH_BENCH_WITH_ASSIMP
bool assimpRead(const QString& path)
{
    // The importer owns the scene and frees it on return, so the measured time covers the release
    // as well as the read. The mesh from parseFile is likewise freed within its timed call.
    Assimp::Importer importer;
    return importer.ReadFile(path.toStdString(), aiProcess_Triangulate) != nullptr;
}
#endif

// One read of the file in a fresh process: the time from before the read to the mesh.
double freshProcessMs(const char* reader, const QString& path)
{
    // The child times itself and prints the result, so process start and exit are left out of the
    // figure. One that does not start, runs past 120 seconds or exits non-zero counts as 1e9 ms.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), QLatin1String(reader), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return 1e9;
    return child.readAllStandardOutput().trimmed().toDouble();
}

// 60,000 triangles of a closed, finely divided sphere: about half face the viewer.
MeshPtr sphere()
{
    std::vector<float> p;
    const int rings = 100, segments = 150;
    auto at = [](int r, int s, float* out) {
        // Ring 0 is the pole at y = 1, ring 50 the equator and ring 100 the other pole. Segment
        // 150 lands on segment 0 again, up to rounding, which closes the seam.
        const double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
        out[0] = float(std::sin(th) * std::cos(ph));
        out[1] = float(std::cos(th));
        out[2] = float(std::sin(th) * std::sin(ph));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            float a[3], b[3], c[3], d[3];
            at(r, s, a), at(r + 1, s, b), at(r + 1, s + 1, c), at(r, s + 1, d);
            // Each cell gives two triangles here and the same two with reversed winding below: 100
            // x 150 cells x 4 = 60,000. In the cells at the poles two corners coincide, so some
            // triangles there have no area to speak of.
            p.insert(p.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
            p.insert(p.end(), {a[0], a[1], a[2], c[0], c[1], c[2], b[0], b[1], b[2], a[0], a[1], a[2], d[0], d[1], d[2], c[0], c[1], c[2]});
        }
    // Nine floats make a triangle. The count is taken in its own statement because the vector is
    // moved away in the next one.
    const int n = int(p.size() / 9);
    return std::make_shared<const Mesh>(*Mesh::fromTriangles(std::move(p), n));
}

void frame(bool wireframe)
{
    // Mesh, angle and image outlive the call, so after the first frame neither building the sphere
    // nor allocating the picture is part of the time.
    static const MeshPtr mesh = sphere();
    static double yaw = 0;
    Model3dFrameInputs in;
    in.mesh = mesh;
    in.wireframe = wireframe;
    // Solid and wireframe frames advance the same angle, so each frame shows the mesh from a
    // slightly different side than the one before.
    in.yaw = (yaw += 0.01);
    static QImage image(800, 600, QImage::Format_RGB32);
    Model3dPainter(in).paint(image);
}

// The high-water mark of this process's resident set (VmHWM: unlike ru_maxrss it starts anew
// with exec, so a child of a large process measures itself).
long maxRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line holds the label, padding, a number and "kB"; cutting six characters and trimming
    // leaves the number first. Without such a line the result is -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Any format other than stl and obj gives a 3MF. The cap is 30 x 1024 x 1024 bytes; for STL that
// makes 629,143 triangles and a file 46 bytes below it.
QByteArray makeAtCap(const QString& format)
{
    const qint64 cap = 31'457'280;
    if (format == QLatin1String("stl"))
        return makeBinaryStl(cap);
    if (format == QLatin1String("obj"))
        return makeObj(cap - 64);
    return make3mf(3 * cap); // compresses to a little under the cap
}

// The size of the model part inside a 3MF package.
qint64 inflatedModelBytes(const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    // The size comes from the archive's directory, so nothing is inflated. The first entry ending
    // in .model counts; -1 means there is none or the archive did not open.
    for (const QuaZipFileInfo64& info : zip.getFileInfoList64())
        if (info.name.endsWith(QLatin1String(".model")))
            return qint64(info.uncompressedSize);
    return -1;
}

// Peak growth of the resident set while one file is parsed, in a process that did nothing else
// before: the file is made by an earlier run ("--make"). Prints the growth in MB last.
int peak(const QString& format, const QString& path)
{
    // The file is read before the first mark is taken, so its bytes belong to the baseline and the
    // growth is what parsing adds on top.
    const QByteArray bytes = readAll(path);
    const long before = maxRssKb();
    const auto mesh = format == QLatin1String("stl") ? parseStl(bytes) : format == QLatin1String("obj") ? parseObj(bytes) : parse3mf(bytes);
    const long after = maxRssKb();
    std::printf("%s: file %.1f MB, %d triangles, peak growth while parsing %.1f MB (%.2f x file)\n", qPrintable(format),
                bytes.size() / 1048576.0, mesh ? mesh->triangleCount : 0, (after - before) / 1024.0,
                (after - before) * 1024.0 / double(bytes.size()));
    // peakMb reads this last line as a bare number, so nothing may be printed after it.
    std::printf("%.3f\n", (after - before) / 1024.0);
    return mesh ? 0 : 1;
}

// The peak growth of a fresh process parsing the file, in MB.
double peakMb(const char* format, const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QLatin1String(format), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return 1e9;
    // Without the trim, the final line break would leave an empty last element, which converts to
    // 0. The first line is the readable summary and is passed on to the report.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    std::printf("  %s\n", lines.first().constData());
    return lines.last().toDouble();
}

void checkFrames(chbench::Goals& goals, int rounds)
{
    chbench::SideBySide frames("frames of 60,000 triangles at 800x600");
    // The references are kept across the next add and read after the run, so this relies on
    // SideBySide not moving its entries.
    const auto& solid = frames.add("solid", [] { frame(false); });
    const auto& wire = frames.add("wireframe", [] { frame(true); });
    frames.run(rounds);
    goals.atMost("solid frame median (ms)", solid.median(), 8.0);
    goals.atMost("wireframe frame median (ms)", wire.median(), 8.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any mode runs, since the child processes are started from the application's
    // own path.
    QCoreApplication app(argc, argv);
    // The special modes are handled before files() is first called. The names must match the
    // arguments that freshProcessMs and peakMb pass.
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        QFile out(QString::fromLocal8Bit(argv[3]));
        return out.open(QIODevice::WriteOnly) && out.write(makeAtCap(QString::fromLatin1(argv[2]))) > 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return peak(QString::fromLatin1(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const QString path = QString::fromLocal8Bit(argv[3]);
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        // Without Assimp in the build, any other reader name leaves `ok` false and the exit code
        // is 1.
        if (std::strcmp(argv[2], "ours") == 0)
            ok = parseFile(path).has_value();
#ifdef CH_BENCH_WITH_ASSIMP
        else
            ok = assimpRead(path);
#endif
        // The parent converts the whole output to a number, so this must stay the only thing this
        // mode prints.
        std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
        return ok ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--frames") == 0) {
        chbench::Goals goals;
        // The default of 135 equals the 15 x 9 frame rounds of a full run. Text that is not a
        // number reads as 0 and is raised to 3.
        checkFrames(goals, argc > 2 ? std::max(3, std::atoi(argv[2])) : 135);
        return goals.exitCode();
    }
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
#ifndef CH_BENCH_WITH_ASSIMP
    // Fails rather than passes, because goals that were not measured cannot count as met.
    std::printf("Assimp is missing: the reader goals cannot be checked\n");
    return 1;
#else
    chbench::Goals goals;
    // The first call here makes all three files, before any timing starts.
    const QString stl = files().stl, obj = files().obj, threeMf = files().threeMf;
    const auto mustParse = [](const QString& path) {
        if (!parseFile(path))
            std::printf("no mesh from %s\n", qPrintable(path));
    };

    chbench::SideBySide warmStl("binary STL, 25 MB, warm loop");
    const auto& stlRead = warmStl.add("plain read", [&] { readAll(stl); });
    const auto& stlOurs = warmStl.add("ours (read + parse)", [&] { mustParse(stl); });
    const auto& stlAssimp = warmStl.add("assimp", [&] { assimpRead(stl); });
    warmStl.run(rounds);
    // "Faster" is put as an upper limit just under 1: equal medians give 1.0 and miss the goal.
    goals.atMost("stl warm: ours / assimp", stlOurs.median() / stlAssimp.median(), 0.999);
    // Our time includes its own read, so if a plain read takes 10 ms, about 20 ms remain for
    // parsing.
    goals.atMost("stl warm: ours / plain read", stlOurs.median() / stlRead.median(), 3.0);

    chbench::SideBySide freshStl("binary STL, 25 MB, fresh process (time inside it)");
    std::vector<double> freshOurs, freshAssimp;
    // The harness times the whole child, start included; the goal uses the times collected in
    // these vectors instead.
    freshStl.add("ours", [&] { freshOurs.push_back(freshProcessMs("ours", stl)); });
    freshStl.add("assimp", [&] { freshAssimp.push_back(freshProcessMs("assimp", stl)); });
    freshStl.run(rounds);
    std::printf("  in the child: ours min %.3f median %.3f ms, assimp min %.3f median %.3f ms\n", chbench::minOf(freshOurs),
                chbench::medianOf(freshOurs), chbench::minOf(freshAssimp), chbench::medianOf(freshAssimp));
    goals.atMost("stl fresh: ours / assimp", chbench::medianOf(freshOurs) / chbench::medianOf(freshAssimp), 0.999);

    chbench::SideBySide warm3mf("3MF, 75 MB of model XML, warm loop");
    warm3mf.add("plain read", [&] { readAll(threeMf); });
    const auto& mfOurs = warm3mf.add("ours (read + parse)", [&] { mustParse(threeMf); });
    const auto& mfAssimp = warm3mf.add("assimp", [&] { assimpRead(threeMf); });
    warm3mf.run(rounds);
    goals.atMost("3mf warm: ours / assimp", mfOurs.median() / mfAssimp.median(), 0.999);

    chbench::SideBySide fresh3mf("3MF, fresh process (time inside it)");
    std::vector<double> mfFreshOurs, mfFreshAssimp;
    fresh3mf.add("ours", [&] { mfFreshOurs.push_back(freshProcessMs("ours", threeMf)); });
    fresh3mf.add("assimp", [&] { mfFreshAssimp.push_back(freshProcessMs("assimp", threeMf)); });
    // Starting processes is slow, so this runs half the rounds but at least three: 9 gives 4.
    fresh3mf.run(std::max(3, rounds / 2));
    std::printf("  in the child: ours min %.3f median %.3f ms, assimp min %.3f median %.3f ms\n", chbench::minOf(mfFreshOurs),
                chbench::medianOf(mfFreshOurs), chbench::minOf(mfFreshAssimp), chbench::medianOf(mfFreshAssimp));
    goals.atMost("3mf fresh: ours / assimp", chbench::medianOf(mfFreshOurs) / chbench::medianOf(mfFreshAssimp), 0.999);

    const double inflated = double(inflatedModelBytes(threeMf)) / 1048576.0;
    std::vector<double> peaks;
    // A process's high-water mark does not fall when memory is freed, so each sample needs its own
    // process.
    for (int i = 0; i < 3; ++i)
        peaks.push_back(peakMb("3mf", threeMf));
    std::printf("  3MF peak growth: min %.1f median %.1f MB for a model part of %.1f MB\n", chbench::minOf(peaks),
                chbench::medianOf(peaks), inflated);
    // The base is the XML after inflation, not the package size: a part of 75 MB allows a growth
    // of 150 MB.
    goals.atMost("3mf peak memory / inflated model part", chbench::medianOf(peaks) / inflated, 2.0);

    chbench::SideBySide others("OBJ, 25 MB (no goal)");
    others.add("plain read", [&] { readAll(obj); });
    others.add("ours (read + parse)", [&] { mustParse(obj); });
    others.add("assimp", [&] { assimpRead(obj); });
    others.run(std::max(3, rounds / 2));

    checkFrames(goals, 15 * rounds);
    return goals.exitCode();
#endif
}
