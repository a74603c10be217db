#include "shared/widgets/model_3d/ModelReaders.h"
#include "shared/widgets/model_3d/ReaderText.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace ch {

using namespace model3d_detail;

namespace {

using Transform = std::array<double, 12>;
constexpr Transform kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

QString normPath(QString path)
{
    path = path.toLower();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

// Numbers are ASCII: the trimmed text is copied into a small buffer without allocating; anything
// longer than a number can reasonably be, or not ASCII, is not a number.
template<typename Fn> bool withAscii(QStringView text, Fn fn)
{
    text = text.trimmed();
    char buffer[128];
    if (text.size() >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return false;
        buffer[i] = char(c);
    }
    return fn(buffer, buffer + text.size());
}

bool toDouble(QStringView text, double& out)
{
    return withAscii(text, [&out](const char* b, const char* e) { return parseDouble(b, e, out); });
}

bool toInt(QStringView text, int& out)
{
    return withAscii(text, [&out](const char* b, const char* e) { return parseInt(b, e, out); });
}

Transform parseTf(const std::optional<QString>& attribute)
{
    if (!attribute)
        return kIdentity;
    const QStringList pieces = attribute->trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (pieces.size() != 12)
        return kIdentity;
    Transform tf;
    for (int i = 0; i < 12; ++i)
        if (!toDouble(pieces[i], tf[std::size_t(i)]))
            return kIdentity;
    return tf;
}

// C applies A first, then B (row-vector order: m00 m01 m02 m10 … m32).
Transform composeTf(const Transform& a, const Transform& b)
{
    Transform c{};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col) {
            double v = a[r * 3 + 0] * b[0 * 3 + col] + a[r * 3 + 1] * b[1 * 3 + col] + a[r * 3 + 2] * b[2 * 3 + col];
            if (r == 3)
                v += b[9 + col];
            c[std::size_t(r * 3 + col)] = v;
        }
    return c;
}

std::uint32_t hexToArgb(const std::optional<QString>& value)
{
    if (!value)
        return 0;
    QString text = value->trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 6 && text.size() != 8)
        return 0;
    bool ok = false;
    const uint rgb = text.left(6).toUInt(&ok, 16);
    if (!ok)
        return 0;
    for (const QChar ch : text.left(6))
        if (!ch.isDigit() && !(ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f')))
            return 0;
    return 0xFF000000u | rgb;
}

std::optional<QString> attr(const QXmlStreamAttributes& attributes, QLatin1StringView localName)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName)
            return a.value().toString();
    return std::nullopt;
}

std::optional<QStringView> attrView(const QXmlStreamAttributes& attributes, QLatin1StringView localName)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName)
            return a.value();
    return std::nullopt;
}

// Corner indices are read at once (-1 for absent or unreadable); the group id is an index into the
// part's list of "pid" texts, so a triangle stays a few bytes.
struct Triangle {
    int v[3] = {-1, -1, -1};
    int pid = -1;
    int p1 = 0;
    bool hasP1 = false;
};

struct Component {
    std::optional<QString> objectId;
    std::optional<QString> path;
    Transform transform = kIdentity;
};

struct Object {
    bool hasMesh = false;     // a "mesh" child
    bool hasGeometry = false; // that mesh has both "vertices" and "triangles"
    std::vector<double> vertices;
    std::vector<Triangle> triangles;
    bool hasComponents = false;
    std::vector<Component> components;
    std::optional<QString> pid;
    std::optional<int> pindex;
};

struct Item {
    std::optional<QString> objectId;
    std::optional<QString> path;
    Transform transform = kIdentity;
};

struct ModelFile {
    std::map<QString, std::shared_ptr<const Object>> objects;
    std::vector<QString> objectOrder; // ids in the order of first appearance
    QHash<QString, std::vector<std::uint32_t>> colorGroups;
    std::vector<Item> items;
    std::vector<QString> pidNames;
};

// Streams one model part. A DOCTYPE ends the parse as an error: entities and DTDs from a
// stranger's file are never expanded or resolved.
class ModelFileParser {
public:
    explicit ModelFileParser(QIODevice* device) : xml_(device) {}

    ModelFile parse()
    {
        QHash<QString, std::vector<std::uint32_t>> baseMaterials;
        QHash<QString, std::vector<std::uint32_t>> colorGroups;
        if (nextStart()) { // the root
            bool seenResources = false;
            bool seenBuild = false;
            while (nextStart()) {
                if (xml_.name() == QLatin1StringView("resources") && !seenResources) {
                    seenResources = true;
                    readResources(baseMaterials, colorGroups);
                } else if (xml_.name() == QLatin1StringView("build") && !seenBuild) {
                    seenBuild = true;
                    readBuild();
                } else {
                    skip();
                }
            }
        }
        // A colour group wins over base materials of the same id.
        file_.colorGroups = std::move(baseMaterials);
        for (auto it = colorGroups.begin(); it != colorGroups.end(); ++it)
            file_.colorGroups.insert(it.key(), std::move(it.value()));
        return std::move(file_);
    }

private:
    bool failed() const { return xml_.hasError() || refused_; }

    // The next start element among the current element's children; false at its end or on error.
    bool nextStart()
    {
        while (!failed()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                refused_ = true;
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
                return false;
        }
        return false;
    }

    void skip()
    {
        int depth = 1;
        while (depth > 0 && !failed()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                refused_ = true;
            else if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
                return;
        }
    }

    void readColorList(const char* childName, const char* colourAttr, std::vector<std::uint32_t>& out)
    {
        while (nextStart()) {
            if (xml_.name() == QLatin1StringView(childName))
                out.push_back(hexToArgb(attr(xml_.attributes(), QLatin1StringView(colourAttr))));
            skip();
        }
    }

    void readResources(QHash<QString, std::vector<std::uint32_t>>& baseMaterials,
                       QHash<QString, std::vector<std::uint32_t>>& colorGroups)
    {
        while (nextStart()) {
            const auto name = xml_.name();
            const auto id = attr(xml_.attributes(), QLatin1StringView("id"));
            if (name == QLatin1StringView("basematerials") || name == QLatin1StringView("colorgroup")) {
                const bool base = name == QLatin1StringView("basematerials");
                std::vector<std::uint32_t> colours;
                readColorList(base ? "base" : "color", base ? "displaycolor" : "color", colours);
                if (id && !failed())
                    (base ? baseMaterials : colorGroups).insert(*id, std::move(colours));
            } else if (name == QLatin1StringView("object")) {
                auto object = std::make_shared<Object>();
                object->pid = attr(xml_.attributes(), QLatin1StringView("pid"));
                int pindex = 0;
                if (const auto text = attr(xml_.attributes(), QLatin1StringView("pindex")); text && toInt(*text, pindex))
                    object->pindex = pindex;
                readObject(*object);
                if (id && !failed()) {
                    if (!file_.objects.count(*id))
                        file_.objectOrder.push_back(*id);
                    file_.objects[*id] = std::move(object);
                }
            } else {
                skip();
            }
        }
    }

    void readObject(Object& object)
    {
        while (nextStart()) {
            if (xml_.name() == QLatin1StringView("mesh") && !object.hasMesh) {
                object.hasMesh = true;
                readMesh(object);
            } else if (xml_.name() == QLatin1StringView("components") && !object.hasComponents) {
                object.hasComponents = true;
                while (nextStart()) {
                    if (xml_.name() == QLatin1StringView("component"))
                        object.components.push_back({attr(xml_.attributes(), QLatin1StringView("objectid")), attr(xml_.attributes(), QLatin1StringView("path")),
                                                     parseTf(attr(xml_.attributes(), QLatin1StringView("transform")))});
                    skip();
                }
            } else {
                skip();
            }
        }
    }

    void readMesh(Object& object)
    {
        bool seenVertices = false;
        bool seenTriangles = false;
        while (nextStart()) {
            if (xml_.name() == QLatin1StringView("vertices") && !seenVertices) {
                seenVertices = true;
                while (nextStart()) {
                    if (xml_.name() == QLatin1StringView("vertex")) {
                        const QXmlStreamAttributes attributes = xml_.attributes();
                        for (const char* axis : {"x", "y", "z"}) {
                            double v = 0;
                            const auto text = attrView(attributes, QLatin1StringView(axis));
                            if (!text || !toDouble(*text, v))
                                v = 0;
                            object.vertices.push_back(v);
                        }
                    }
                    skip();
                }
            } else if (xml_.name() == QLatin1StringView("triangles") && !seenTriangles) {
                seenTriangles = true;
                while (nextStart()) {
                    if (xml_.name() == QLatin1StringView("triangle")) {
                        Triangle t;
                        const QXmlStreamAttributes attributes = xml_.attributes();
                        const char* names[3] = {"v1", "v2", "v3"};
                        for (int c = 0; c < 3; ++c) {
                            const auto text = attrView(attributes, QLatin1StringView(names[c]));
                            if (!text || !toInt(*text, t.v[c]))
                                t.v[c] = -1;
                        }
                        if (const auto pid = attr(attributes, QLatin1StringView("pid")))
                            t.pid = internPid(*pid);
                        if (const auto p1 = attrView(attributes, QLatin1StringView("p1")))
                            t.hasP1 = toInt(*p1, t.p1);
                        object.triangles.push_back(t);
                    }
                    skip();
                }
            } else {
                skip();
            }
        }
        object.hasGeometry = seenVertices && seenTriangles;
    }

    void readBuild()
    {
        while (nextStart()) {
            if (xml_.name() == QLatin1StringView("item"))
                file_.items.push_back({attr(xml_.attributes(), QLatin1StringView("objectid")), attr(xml_.attributes(), QLatin1StringView("path")),
                                       parseTf(attr(xml_.attributes(), QLatin1StringView("transform")))});
            skip();
        }
    }

    int internPid(const QString& pid)
    {
        const auto it = pidIndex_.constFind(pid);
        if (it != pidIndex_.constEnd())
            return *it;
        file_.pidNames.push_back(pid);
        return *pidIndex_.insert(pid, int(file_.pidNames.size()) - 1);
    }

    QXmlStreamReader xml_;
    QHash<QString, int> pidIndex_;
    bool refused_ = false;
    ModelFile file_;
};

// Hands one zip entry to the XML reader as UTF-8 with every malformed sequence replaced (so one
// bad byte in a name does not end the part), and stops it (as a read error) once the package has
// inflated past its ceiling or the entry past the allowed compression ratio.
class CappedEntry : public QIODevice {
public:
    CappedEntry(QIODevice* source, std::int64_t compressed, std::int64_t& total, const ParseLimits& limits)
        : source_(source), compressed_(std::max<std::int64_t>(1, compressed)), total_(total), limits_(limits)
    {
    }
    bool refused() const { return refused_; }
    bool broken() const { return broken_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (refused_ || broken_)
            return -1;
        while (pending_.size() - served_ == 0 && !ended_) {
            if (!inflateChunk())
                return -1;
        }
        const qint64 n = std::min<qint64>(maxSize, pending_.size() - served_);
        std::memcpy(data, pending_.constData() + served_, std::size_t(n));
        served_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Inflates one chunk into the repaired text; false when the entry is broken or refused.
    bool inflateChunk()
    {
        QByteArray raw(64 * 1024, Qt::Uninitialized);
        const qint64 got = source_->read(raw.data(), raw.size());
        if (got < 0) {
            broken_ = true;
            return false;
        }
        total_ += got;
        read_ += got;
        if (total_ > limits_.maxInflatedBytes
            || (read_ > limits_.ratioFloorBytes && double(read_) > limits_.maxCompressionRatio * double(compressed_))) {
            refused_ = true;
            return false;
        }
        ended_ = got == 0;
        // The decoder keeps a sequence cut by the chunk's end for the next chunk.
        const QString text = decoder_.decode(QByteArrayView(raw.constData(), got));
        pending_ = encoder_.encode(text);
        served_ = 0;
        return true;
    }

    QIODevice* source_;
    std::int64_t compressed_;
    std::int64_t& total_;
    const ParseLimits& limits_;
    std::int64_t read_ = 0;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray pending_;
    qsizetype served_ = 0;
    bool ended_ = false;
    bool refused_ = false;
    bool broken_ = false;
};

class Builder {
public:
    Builder(const std::map<QString, ModelFile>& parts, const ParseLimits& limits)
        : parts_(parts), limits_(limits), budget_(limits.timeBudget)
    {
    }

    std::optional<Mesh> build(const QString& rootPath)
    {
        // A counting walk first, so that the output arrays are allocated once at their final
        // size; it stops at the same ceilings as the real walk.
        counting_ = true;
        if (!walk(rootPath))
            return std::nullopt;
        positions_.reserve(std::size_t(counted_) * 9);
        colours_.reserve(std::size_t(counted_));
        counting_ = false;
        emits_ = 0;
        if (!walk(rootPath))
            return std::nullopt;
        const int triangles = int(positions_.size() / 9);
        if (triangles < 1)
            return std::nullopt;
        std::optional<std::vector<std::uint32_t>> colours;
        if (anyColour_)
            colours = std::move(colours_);
        return Mesh::fromTriangles(std::move(positions_), triangles, std::move(colours));
    }

private:
    bool walk(const QString& rootPath)
    {
        const ModelFile* root = fileFor(rootPath);
        if (!root)
            return false;
        if (!root->items.empty()) {
            for (const Item& item : root->items) {
                if (!item.objectId)
                    continue;
                const QString path = item.path ? normPath(*item.path) : rootPath;
                const ModelFile* file = fileFor(path);
                if (!file)
                    continue;
                const auto it = file->objects.find(*item.objectId);
                if (it == file->objects.end())
                    continue;
                if (!place(path, *it->second, item.transform, 0))
                    return false;
            }
        } else {
            for (const QString& id : root->objectOrder) {
                const Object& object = *root->objects.at(id);
                if (object.hasMesh && !place(rootPath, object, kIdentity, 0))
                    return false;
            }
        }
        return true;
    }

    // Every part was parsed once while the package was read.
    const ModelFile* fileFor(const QString& path) const
    {
        const auto it = parts_.find(path);
        return it == parts_.end() ? nullptr : &it->second;
    }

    // Places one object (its mesh, then its components). False when a ceiling was crossed: the whole package is then refused.
    bool place(const QString& path, const Object& object, const Transform& tf, int depth)
    {
        if (depth > 12)
            return true;
        if (++emits_ > limits_.maxEmits || budget_.exhausted())
            return false;
        const ModelFile* file = fileFor(path);
        if (object.hasGeometry) {
            const std::size_t vertexCount = object.vertices.size() / 3;
            for (const Triangle& t : object.triangles) {
                bool ok = true;
                for (int c = 0; c < 3 && ok; ++c)
                    ok = t.v[c] >= 0 && std::size_t(t.v[c]) < vertexCount;
                if (!ok)
                    continue;
                if (counting_) {
                    if (++counted_ > limits_.maxTriangles || budget_.exhausted())
                        return false;
                    continue;
                }
                if (budget_.exhausted())
                    return false;
                for (const int v : t.v) {
                    const double* p = object.vertices.data() + std::size_t(v) * 3;
                    positions_.push_back(float(tf[0] * p[0] + tf[3] * p[1] + tf[6] * p[2] + tf[9]));
                    positions_.push_back(float(tf[1] * p[0] + tf[4] * p[1] + tf[7] * p[2] + tf[10]));
                    positions_.push_back(float(tf[2] * p[0] + tf[5] * p[1] + tf[8] * p[2] + tf[11]));
                }
                colours_.push_back(colourOf(file, object, t));
            }
        }
        for (const Component& component : object.components) {
            if (!component.objectId)
                continue;
            const QString componentPath = component.path ? normPath(*component.path) : path;
            const ModelFile* componentFile = fileFor(componentPath);
            if (!componentFile)
                continue;
            const auto it = componentFile->objects.find(*component.objectId);
            if (it == componentFile->objects.end())
                continue;
            if (!place(componentPath, *it->second, composeTf(component.transform, tf), depth + 1))
                return false;
        }
        return true;
    }

    std::uint32_t colourOf(const ModelFile* file, const Object& object, const Triangle& t)
    {
        std::optional<QString> group = object.pid;
        if (t.pid >= 0 && file)
            group = file->pidNames[std::size_t(t.pid)];
        const std::optional<int> p1 = t.hasP1 ? std::optional<int>(t.p1) : object.pindex;
        if (!group || !p1 || !file)
            return 0;
        const auto it = file->colorGroups.constFind(*group);
        if (it == file->colorGroups.constEnd() || *p1 < 0 || std::size_t(*p1) >= it->size())
            return 0;
        const std::uint32_t colour = (*it)[std::size_t(*p1)];
        if (colour != 0)
            anyColour_ = true;
        return colour;
    }

    const std::map<QString, ModelFile>& parts_;
    const ParseLimits& limits_;
    ParseBudget budget_;
    std::vector<float> positions_;
    std::vector<std::uint32_t> colours_;
    bool anyColour_ = false;
    bool counting_ = false;
    std::int64_t counted_ = 0;
    std::int64_t emits_ = 0;
};

} // namespace

std::optional<Mesh> parse3mf(const QByteArray& bytes, const ParseLimits& limits)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;

    // Parts are parsed as they stream out of the archive, so no inflated text is held whole.
    std::map<QString, ModelFile> parts;
    std::vector<QString> order;
    std::int64_t inflatedTotal = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return std::nullopt;
        if (info.name.endsWith(QLatin1Char('/')) || !info.name.toLower().endsWith(QLatin1String(".model")))
            continue;
        // What the entry claims is checked first, then what it really inflates to.
        if (std::int64_t(info.uncompressedSize) > limits.maxInflatedBytes - inflatedTotal)
            return std::nullopt;
        ModelFile file;
        QuaZipFile entry(&zip);
        if (entry.open(QIODevice::ReadOnly)) {
            CappedEntry capped(&entry, std::int64_t(info.compressedSize), inflatedTotal, limits);
            capped.open(QIODevice::ReadOnly);
            file = ModelFileParser(&capped).parse();
            if (capped.refused() || capped.broken())
                return std::nullopt;
            entry.close();
        }
        const QString path = normPath(info.name);
        if (!parts.count(path))
            order.push_back(path);
        parts[path] = std::move(file);
    }
    if (zip.getZipError() != UNZ_OK || parts.empty())
        return std::nullopt;
    const QString rootPath = parts.count(QStringLiteral("/3d/3dmodel.model")) ? QStringLiteral("/3d/3dmodel.model") : order.front();
    return Builder(parts, limits).build(rootPath);
}

} // namespace ch
