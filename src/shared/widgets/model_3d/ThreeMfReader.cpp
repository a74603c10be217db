#include "shared/widgets/model_3d/ModelReaders.h"
#include "shared/widgets/model_3d/ReaderText.h"
#include "shared/widgets/model_3d/XmlScanner.h"
#include "shared/widgets/model_3d/ZipArchive.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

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

using Attributes = std::vector<XmlAttribute>;

// One attribute of an element by its local name (the first of that name, whatever its prefix).
const XmlAttribute* attr(const Attributes& attributes, std::string_view localName)
{
    for (const XmlAttribute& a : attributes)
        if (a.name == localName)
            return &a;
    return nullptr;
}

std::optional<QString> attrText(const Attributes& attributes, std::string_view localName)
{
    const XmlAttribute* a = attr(attributes, localName);
    return a ? std::optional<QString>(QString::fromUtf8(a->value.data(), qsizetype(a->value.size()))) : std::nullopt;
}

// Numbers are ASCII; a value with other characters goes through the QString path, which trims
// every kind of white space.
template<typename Fn> bool withTrimmed(std::string_view value, Fn fn)
{
    const char* b = value.data();
    const char* e = b + value.size();
    for (const char* p = b; p < e; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return withAscii(QString::fromUtf8(b, e - b), fn);
    while (b < e && isSpace(*b))
        ++b;
    while (e > b && isSpace(e[-1]))
        --e;
    return fn(b, e);
}

bool toDouble(std::string_view value, double& out)
{
    return withTrimmed(value, [&out](const char* b, const char* e) { return parseDouble(b, e, out); });
}

bool toInt(std::string_view value, int& out)
{
    return withTrimmed(value, [&out](const char* b, const char* e) { return parseInt(b, e, out); });
}

// Streams one model part through the XML scanner (which refuses a DOCTYPE: entities and DTDs
// from a stranger's file are never expanded or resolved). What was read before an error is kept;
// an object or colour group is kept only when its end was reached.
class ModelFileParser final : public XmlHandler {
public:
    // Feeds the next piece of the part; false once the parse has stopped.
    bool feed(const char* data, qsizetype size, bool last) { return scanner_.feed(data, std::size_t(size), last); }

    ModelFile finish()
    {
        // A colour group wins over base materials of the same id.
        file_.colorGroups = std::move(baseMaterials_);
        for (auto it = colorGroups_.begin(); it != colorGroups_.end(); ++it)
            file_.colorGroups.insert(it.key(), std::move(it.value()));
        return std::move(file_);
    }

private:
    // What an open element is to the reader; its children are read by this.
    enum class Context : std::uint8_t {
        Document, Root, Resources, BaseMaterials, ColorGroup, Object, Components, Mesh, Vertices, Triangles, Build, Skip
    };
    struct Open {
        Context context;
        std::optional<QString> id; // of a colour group or an object
    };

    Context parentContext() const { return open_.empty() ? Context::Document : open_.back().context; }

    void startElement(std::string_view name, const Attributes& attributes) override
    {
        Open next{Context::Skip, std::nullopt};
        switch (parentContext()) {
        case Context::Document:
            next.context = Context::Root;
            break;
        case Context::Root:
            if (name == "resources" && !seenResources_) {
                seenResources_ = true;
                next.context = Context::Resources;
            } else if (name == "build" && !seenBuild_) {
                seenBuild_ = true;
                next.context = Context::Build;
            }
            break;
        case Context::Resources:
            next.id = attrText(attributes, "id");
            if (name == "basematerials" || name == "colorgroup") {
                next.context = name == "basematerials" ? Context::BaseMaterials : Context::ColorGroup;
                colours_.clear();
            } else if (name == "object") {
                next.context = Context::Object;
                object_ = std::make_shared<Object>();
                object_->pid = attrText(attributes, "pid");
                int pindex = 0;
                if (const XmlAttribute* text = attr(attributes, "pindex"); text && toInt(text->value, pindex))
                    object_->pindex = pindex;
            }
            break;
        case Context::BaseMaterials:
            if (name == "base")
                colours_.push_back(hexToArgb(attrText(attributes, "displaycolor")));
            break;
        case Context::ColorGroup:
            if (name == "color")
                colours_.push_back(hexToArgb(attrText(attributes, "color")));
            break;
        case Context::Object:
            if (name == "mesh" && !object_->hasMesh) {
                object_->hasMesh = true;
                seenVertices_ = seenTriangles_ = false;
                next.context = Context::Mesh;
            } else if (name == "components" && !object_->hasComponents) {
                object_->hasComponents = true;
                next.context = Context::Components;
            }
            break;
        case Context::Components:
            if (name == "component")
                object_->components.push_back({attrText(attributes, "objectid"), attrText(attributes, "path"),
                                               parseTf(attrText(attributes, "transform"))});
            break;
        case Context::Mesh:
            if (name == "vertices" && !seenVertices_) {
                seenVertices_ = true;
                next.context = Context::Vertices;
            } else if (name == "triangles" && !seenTriangles_) {
                seenTriangles_ = true;
                next.context = Context::Triangles;
            }
            break;
        case Context::Vertices:
            if (name == "vertex")
                readVertex(attributes);
            break;
        case Context::Triangles:
            if (name == "triangle")
                readTriangle(attributes);
            break;
        case Context::Build:
            if (name == "item")
                file_.items.push_back({attrText(attributes, "objectid"), attrText(attributes, "path"),
                                       parseTf(attrText(attributes, "transform"))});
            break;
        case Context::Skip:
            break;
        }
        open_.push_back(std::move(next));
    }

    void endElement() override
    {
        Open closed = std::move(open_.back());
        open_.pop_back();
        switch (closed.context) {
        case Context::BaseMaterials:
        case Context::ColorGroup:
            if (closed.id)
                (closed.context == Context::BaseMaterials ? baseMaterials_ : colorGroups_).insert(*closed.id, std::move(colours_));
            break;
        case Context::Mesh:
            object_->hasGeometry = seenVertices_ && seenTriangles_;
            break;
        case Context::Object:
            if (closed.id) {
                if (!file_.objects.count(*closed.id))
                    file_.objectOrder.push_back(*closed.id);
                file_.objects[*closed.id] = std::move(object_);
            }
            object_.reset();
            break;
        default:
            break;
        }
    }

    void readVertex(const Attributes& attributes)
    {
        double xyz[3] = {0, 0, 0};
        int seen = 0;
        for (const XmlAttribute& a : attributes) {
            const int axis = a.name == "x" ? 0 : a.name == "y" ? 1 : a.name == "z" ? 2 : -1;
            // The first attribute of a name counts; an unreadable number is 0.
            if (axis >= 0 && !(seen & (1 << axis))) {
                seen |= 1 << axis;
                if (!toDouble(a.value, xyz[axis]))
                    xyz[axis] = 0;
            }
        }
        object_->vertices.insert(object_->vertices.end(), xyz, xyz + 3);
    }

    void readTriangle(const Attributes& attributes)
    {
        Triangle t;
        static constexpr std::string_view corners[3] = {"v1", "v2", "v3"};
        for (int c = 0; c < 3; ++c) {
            const XmlAttribute* text = attr(attributes, corners[c]);
            if (!text || !toInt(text->value, t.v[c]))
                t.v[c] = -1;
        }
        if (const XmlAttribute* pid = attr(attributes, "pid"))
            t.pid = internPid(QString::fromUtf8(pid->value.data(), qsizetype(pid->value.size())));
        if (const XmlAttribute* p1 = attr(attributes, "p1"))
            t.hasP1 = toInt(p1->value, t.p1);
        object_->triangles.push_back(t);
    }

    int internPid(const QString& pid)
    {
        const auto it = pidIndex_.constFind(pid);
        if (it != pidIndex_.constEnd())
            return *it;
        file_.pidNames.push_back(pid);
        return *pidIndex_.insert(pid, int(file_.pidNames.size()) - 1);
    }

    XmlScanner scanner_{*this};
    std::vector<Open> open_;
    bool seenResources_ = false;
    bool seenBuild_ = false;
    bool seenVertices_ = false;
    bool seenTriangles_ = false;
    std::shared_ptr<Object> object_;
    std::vector<std::uint32_t> colours_;
    QHash<QString, std::vector<std::uint32_t>> baseMaterials_;
    QHash<QString, std::vector<std::uint32_t>> colorGroups_;
    QHash<QString, int> pidIndex_;
    ModelFile file_;
};

// Hands one zip entry to the XML reader as UTF-8 with every malformed sequence replaced (so one
// bad byte in a name does not end the part), and stops it once the package has inflated past its
// ceiling or the entry past the allowed compression ratio.
class CappedEntry {
public:
    CappedEntry(QIODevice* source, std::int64_t compressed, std::int64_t& total, const ParseLimits& limits)
        : source_(source), compressed_(std::max<std::int64_t>(1, compressed)), total_(total), limits_(limits)
    {
    }
    bool refused() const { return refused_; }
    bool broken() const { return broken_; }
    bool ended() const { return ended_; }

    // The next piece of repaired text (empty at the end); false when the entry is broken or refused.
    bool next(QByteArrayView& text)
    {
        const qint64 got = source_->read(raw_.data(), raw_.size());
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
        const QByteArrayView chunk(raw_.constData(), got);
        // Plain ASCII needs no repair, unless the decoder still holds a sequence cut by the last
        // chunk's end (it can only when that chunk ended on a byte above 0x7F).
        if (!midSequence_ && isAscii(chunk)) {
            text = chunk;
            return true;
        }
        pending_ = encoder_.encode(decoder_.decode(chunk));
        midSequence_ = got > 0 && static_cast<unsigned char>(chunk.back()) >= 0x80;
        text = pending_;
        return true;
    }

private:
    static bool isAscii(QByteArrayView bytes)
    {
        unsigned char any = 0;
        for (const char c : bytes)
            any |= static_cast<unsigned char>(c);
        return any < 0x80;
    }

    QIODevice* source_;
    std::int64_t compressed_;
    std::int64_t& total_;
    const ParseLimits& limits_;
    std::int64_t read_ = 0;
    QByteArray raw_{64 * 1024, Qt::Uninitialized};
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray pending_;
    bool midSequence_ = false;
    bool ended_ = false;
    bool refused_ = false;
    bool broken_ = false;
};

// Parses one entry as it streams out of the archive, so that no inflated text is held whole.
// None when the entry was refused or broken.
std::optional<ModelFile> parseEntry(QIODevice* entry, std::int64_t compressed, std::int64_t& total, const ParseLimits& limits)
{
    CappedEntry capped(entry, compressed, total, limits);
    ModelFileParser parser;
    QByteArrayView text;
    bool parsing = true;
    while (parsing && !capped.ended()) {
        if (!capped.next(text))
            return std::nullopt;
        parsing = parser.feed(text.data(), text.size(), capped.ended());
    }
    return parser.finish();
}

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
    const std::unique_ptr<ZipArchive> zip = openZipArchive(&buffer);
    if (!zip)
        return std::nullopt;

    // Parts are parsed as they stream out of the archive, so no inflated text is held whole.
    std::map<QString, ModelFile> parts;
    std::vector<QString> order;
    std::int64_t inflatedTotal = 0;
    ZipEntry info;
    while (zip->next(info)) {
        if (info.name.endsWith(QLatin1Char('/')) || !info.name.toLower().endsWith(QLatin1String(".model")))
            continue;
        // What the entry claims is checked first, then what it really inflates to.
        if (std::int64_t(info.uncompressedSize) > limits.maxInflatedBytes - inflatedTotal)
            return std::nullopt;
        ModelFile file;
        if (const std::unique_ptr<QIODevice> entry = zip->openCurrent()) {
            auto parsed = parseEntry(entry.get(), std::int64_t(info.compressedSize), inflatedTotal, limits);
            if (!parsed)
                return std::nullopt;
            file = std::move(*parsed);
        }
        const QString path = normPath(info.name);
        if (!parts.count(path))
            order.push_back(path);
        parts[path] = std::move(file);
    }
    if (zip->failed() || parts.empty())
        return std::nullopt;
    const QString rootPath = parts.count(QStringLiteral("/3d/3dmodel.model")) ? QStringLiteral("/3d/3dmodel.model") : order.front();
    return Builder(parts, limits).build(rootPath);
}

} // namespace ch
