// Run: bench_model3d                                (parse speed, frame time)
//      bench_model3d --make <stl|obj|3mf> <file>     (a file at the 30 MiB download cap)
//      bench_model3d --peak <stl|obj|3mf> <file>     (peak resident memory while parsing it)

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <sys/resource.h>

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

constexpr qint64 kTarget = 25LL * 1024 * 1024;

// A bumpy sphere-like triangle soup, so that numbers have varied digits.
void corner(std::mt19937& rng, float* out)
{
    std::uniform_real_distribution<float> d(-50.f, 50.f);
    out[0] = d(rng);
    out[1] = d(rng);
    out[2] = d(rng);
}

QByteArray makeBinaryStl(qint64 bytes)
{
    const quint32 count = quint32((bytes - 84) / 50);
    QByteArray out(84 + 50 * qsizetype(count), '\0');
    qToLittleEndian<quint32>(count, out.data() + 80);
    std::mt19937 rng(1);
    for (quint32 i = 0; i < count; ++i) {
        float v[9];
        for (int c = 0; c < 3; ++c)
            corner(rng, v + 3 * c);
        std::memcpy(out.data() + 84 + 50 * qsizetype(i) + 12, v, sizeof v);
    }
    return out;
}

QByteArray makeObj(qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + 1024);
    std::mt19937 rng(2);
    int vertices = 0;
    char line[128];
    while (out.size() < bytes) {
        for (int k = 0; k < 3; ++k) {
            float v[3];
            corner(rng, v);
            out += QByteArray(line, std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v[0], v[1], v[2]));
        }
        vertices += 3;
        out += QByteArray(line, std::snprintf(line, sizeof line, "f %d %d %d\n", vertices - 2, vertices - 1, vertices));
    }
    return out;
}

QByteArray make3mf(qint64 xmlBytes)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
                     "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"><resources><object id=\"1\" "
                     "type=\"model\"><mesh><vertices>\n";
    std::mt19937 rng(3);
    char line[160];
    const int vertexCount = int(xmlBytes / 2 / 60);
    for (int i = 0; i < vertexCount; ++i) {
        float v[3];
        corner(rng, v);
        xml += QByteArray(line, std::snprintf(line, sizeof line, "<vertex x=\"%.5f\" y=\"%.5f\" z=\"%.5f\"/>\n", v[0], v[1], v[2]));
    }
    xml += "</vertices><triangles>\n";
    std::uniform_int_distribution<int> pick(0, vertexCount - 1);
    while (xml.size() < xmlBytes)
        xml += QByteArray(line, std::snprintf(line, sizeof line, "<triangle v1=\"%d\" v2=\"%d\" v3=\"%d\"/>\n", pick(rng), pick(rng), pick(rng)));
    xml += "</triangles></mesh></object></resources><build><item objectid=\"1\"/></build></model>";
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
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
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)), nullptr, 0, 8, 6);
            file.write(data);
            file.close();
        }
        zip.close();
    }
    return buffer.data();
}

struct Files {
    QTemporaryDir dir;
    QString stl, obj, threeMf;
    Files()
    {
        auto write = [this](const char* name, const QByteArray& data) {
            const QString path = dir.filePath(QLatin1String(name));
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

Files& files()
{
    static Files f;
    return f;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void setBytes(benchmark::State& state, qint64 bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void plainRead(benchmark::State& state, const QString& path)
{
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = readAll(path);
        benchmark::DoNotOptimize(bytes.constData());
        size = bytes.size();
    }
    setBytes(state, size);
}

template<typename Parse> void ourParse(benchmark::State& state, const QString& path, Parse parse)
{
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = readAll(path);
        auto mesh = parse(bytes, ParseLimits{});
        if (!mesh)
            state.SkipWithError("no mesh");
        benchmark::DoNotOptimize(mesh);
        size = bytes.size();
    }
    setBytes(state, size);
}

#ifdef CH_BENCH_WITH_ASSIMP
void assimpParse(benchmark::State& state, const QString& path)
{
    qint64 size = QFile(path).size();
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.toStdString(), aiProcess_Triangulate);
        if (!scene)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
    setBytes(state, size);
}
#endif

// The files are made on first use, so that running only the frame benchmarks makes none.
QString pathOf(int which)
{
    return which == 0 ? files().stl : which == 1 ? files().obj : files().threeMf;
}

void registerParsers()
{
    struct Format {
        const char* name;
        int which;
        std::optional<Mesh> (*parse)(const QByteArray&, const ParseLimits&);
    };
    for (const Format& f : {Format{"stl_binary", 0, &parseStl}, Format{"obj", 1, &parseObj}, Format{"3mf", 2, &parse3mf}}) {
        const int w = f.which;
        benchmark::RegisterBenchmark((std::string("read/") + f.name).c_str(), [w](benchmark::State& s) { plainRead(s, pathOf(w)); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ours/") + f.name).c_str(),
                                     [w, parse = f.parse](benchmark::State& s) { ourParse(s, pathOf(w), parse); })
            ->Unit(benchmark::kMillisecond);
#ifdef CH_BENCH_WITH_ASSIMP
        benchmark::RegisterBenchmark((std::string("assimp/") + f.name).c_str(), [w](benchmark::State& s) { assimpParse(s, pathOf(w)); })
            ->Unit(benchmark::kMillisecond);
#endif
    }
}

// 60,000 triangles of a closed, finely divided sphere: about half face the viewer.
MeshPtr sphere()
{
    std::vector<float> p;
    const int rings = 100, segments = 150;
    auto at = [](int r, int s, float* out) {
        const double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
        out[0] = float(std::sin(th) * std::cos(ph));
        out[1] = float(std::cos(th));
        out[2] = float(std::sin(th) * std::sin(ph));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            float a[3], b[3], c[3], d[3];
            at(r, s, a), at(r + 1, s, b), at(r + 1, s + 1, c), at(r, s + 1, d);
            p.insert(p.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
            p.insert(p.end(), {a[0], a[1], a[2], c[0], c[1], c[2], b[0], b[1], b[2], a[0], a[1], a[2], d[0], d[1], d[2], c[0], c[1], c[2]});
        }
    const int n = int(p.size() / 9);
    return std::make_shared<const Mesh>(*Mesh::fromTriangles(std::move(p), n));
}

void frame(benchmark::State& state, bool wireframe)
{
    static const MeshPtr mesh = sphere();
    Model3dFrameInputs in;
    in.mesh = mesh;
    in.wireframe = wireframe;
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        in.yaw += 0.01;
        Model3dPainter(in).paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["triangles"] = mesh->triangleCount;
}

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray makeAtCap(const QString& format)
{
    const qint64 cap = 31'457'280;
    if (format == QLatin1String("stl"))
        return makeBinaryStl(cap);
    if (format == QLatin1String("obj"))
        return makeObj(cap - 64);
    return make3mf(3 * cap); // compresses to a little under the cap
}

// Peak growth of the resident set while one file is parsed, in a process that did nothing else
// before: the file is made by an earlier run ("--make").
int peak(const QString& format, const QString& path)
{
    const QByteArray bytes = readAll(path);
    const long before = maxRssKb();
    const auto mesh = format == QLatin1String("stl") ? parseStl(bytes) : format == QLatin1String("obj") ? parseObj(bytes) : parse3mf(bytes);
    const long after = maxRssKb();
    std::printf("%s: file %.1f MB, %d triangles, peak growth while parsing %.1f MB (%.2f x file)\n", qPrintable(format),
                bytes.size() / 1048576.0, mesh ? mesh->triangleCount : 0, (after - before) / 1024.0,
                (after - before) * 1024.0 / double(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        QFile out(QString::fromLocal8Bit(argv[3]));
        return out.open(QIODevice::WriteOnly) && out.write(makeAtCap(QString::fromLatin1(argv[2]))) > 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return peak(QString::fromLatin1(argv[2]), QString::fromLocal8Bit(argv[3]));
    registerParsers();
    benchmark::RegisterBenchmark("frame/solid_60k_800x600", [](benchmark::State& s) { frame(s, false); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/wire_60k_800x600", [](benchmark::State& s) { frame(s, true); })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
