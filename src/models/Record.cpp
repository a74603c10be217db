/*
 * Does the record plumbing that needs no templates: it parses bytes, turns parsed elements into Qt
 * values, raises DataError and renders JSON as log text or OrderedJson. The record readers start
 * from parseDocument's element and come back here for nested JSON values and for failures. Small
 * containers and short texts pass through caches that, like the parser, exist once per thread, so
 * they need no lock.
 */
#include "models/Record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace ch {

namespace {

// A text as its length and bytes.
void appendSized(std::string& out, std::string_view s) {
    // The length in front keeps neighbouring texts apart: "ab","c" and "a","bc" would otherwise
    // give the same bytes.
    const std::uint32_t n = static_cast<std::uint32_t>(s.size());
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(s.data(), s.size());
}

// An unambiguous byte encoding of a small JSON value (false when it grows past <limit>): the key of
// the cache below, so that equal small objects (account limits, empty layouts) convert once.
bool encodeSmall(const simdjson::dom::element& v, std::string& out, size_t limit) {
    using T = simdjson::dom::element_type;
    // Numbers go in as raw memory in the machine's own byte order, which is enough for a key
    // compared only inside this process.
    auto bytes = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    switch (v.type()) {
    case T::ARRAY:
        out += 'a';
        for (simdjson::dom::element e : simdjson::dom::array(v))
            if (!encodeSmall(e, out, limit))
                return false;
        out += ']';
        break;
    case T::OBJECT:
        return detail::encodeSmallObject(simdjson::dom::object(v), out, limit);
    case T::INT64: { out += 'i'; const std::int64_t i(v); bytes(&i, sizeof i); break; }
    case T::UINT64: { out += 'u'; const std::uint64_t u(v); bytes(&u, sizeof u); break; }
    case T::DOUBLE: { out += 'd'; const double d(v); bytes(&d, sizeof d); break; }
    case T::STRING: out += 's'; appendSized(out, std::string_view(v)); break;
    case T::BOOL: out += bool(v) ? 't' : 'f'; break;
    case T::NULL_VALUE: out += 'n'; break;
    }
    // The size is checked after appending, so the buffer can overshoot the limit by one long text.
    // After false it holds a partial encoding that must not serve as a key.
    return out.size() <= limit;
}

QJsonValue convert(const simdjson::dom::element& v);

} // namespace

QJsonValue SimdIn::toQJson(const Value& v) {
    // Single values are cheap to convert, so only arrays and objects go through the cache.
    if (!v.is_array() && !v.is_object())
        return convert(v);
    constexpr size_t kSlots = 64;
    struct Slot {
        std::string key;
        QJsonValue value;
    };
    thread_local std::unique_ptr<Slot[]> cache(new Slot[kSlots]);
    thread_local std::string key;
    key.clear();
    if (!encodeSmall(v, key, 256))
        return convert(v);
    // Each key has exactly one possible slot; two keys that share it simply replace each other.
    Slot& slot = cache[qHash(QByteArrayView(key.data(), static_cast<qsizetype>(key.size()))) % kSlots];
    // The whole key is compared because different keys can hash to one slot. An unused slot has an
    // empty key and cannot match, since an encoding starts with at least 'a' or 'o'.
    if (slot.key != key) {
        slot.key = key;
        slot.value = convert(v);
    }
    return slot.value;
}

namespace {
QJsonValue convert(const simdjson::dom::element& v) {
    using T = simdjson::dom::element_type;
    switch (v.type()) {
    case T::ARRAY: {
        QJsonArray a;
        for (simdjson::dom::element e : simdjson::dom::array(v))
            a.append(convert(e));
        return a;
    }
    case T::OBJECT: {
        QJsonObject o;
        // Inserting a repeated key replaces the earlier value, so the last one counts.
        for (auto field : simdjson::dom::object(v))
            o.insert(SimdIn::text(field.key), convert(field.value));
        return o;
    }
    case T::INT64:
        return QJsonValue(static_cast<qint64>(std::int64_t(v)));
    case T::UINT64:
        // simdjson reports this type only for numbers above the signed 64-bit range, so a double
        // has to hold them, rounded: 18446744073709551615 becomes 18446744073709551616.
        return QJsonValue(static_cast<double>(std::uint64_t(v)));
    case T::DOUBLE:
        return QJsonValue(double(v));
    case T::STRING:
        return QJsonValue(SimdIn::text(std::string_view(v)));
    case T::BOOL:
        return QJsonValue(bool(v));
    case T::NULL_VALUE:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}
} // namespace

QString SimdIn::text(std::string_view s) {
    // Must stay below 0xff, both to fit the one-byte length and to keep the empty mark distinct
    // from a real length.
    constexpr size_t kMaxLength = 46;
    constexpr size_t kSlots = 2048;
    struct Slot {
        QString value;
        unsigned char length = 0xff; // 0xff: empty
        char bytes[kMaxLength];
    };
    if (s.size() > kMaxLength || s.empty())
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    thread_local std::unique_ptr<Slot[]> cache(new Slot[kSlots]);
    Slot& slot = cache[qHash(QByteArrayView(s.data(), static_cast<qsizetype>(s.size()))) % kSlots];
    if (slot.length == s.size() && std::memcmp(slot.bytes, s.data(), s.size()) == 0) {
        // A null value marks a text seen once. Empty texts were handled above, so the string built
        // here is not null and later hits share it.
        if (slot.value.isNull())
            slot.value = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        return slot.value;
    }
    // A text seen for the first time is only remembered: unique texts (ids) are most of a page,
    // and the sharing starts with a text's second sighting.
    slot.value = QString();
    // Length and bytes now describe the new text; had the old value stayed, the next hit would
    // return the text that used this slot before.
    slot.length = static_cast<unsigned char>(s.size());
    std::memcpy(slot.bytes, s.data(), s.size());
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

namespace detail {

bool encodeSmallObject(const simdjson::dom::object& o, std::string& out, size_t limit) {
    // Fields are encoded in document order, so {"a":1,"b":2} and {"b":2,"a":1} get different keys.
    // That costs a second conversion but never mixes up two objects.
    out += 'o';
    for (auto field : o) {
        appendSized(out, field.key);
        if (!encodeSmall(field.value, out, limit))
            return false;
    }
    out += '}';
    return out.size() <= limit;
}

void appendIndex(std::string& out, size_t i) {
    // The largest 64-bit index has 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    out += '[';
    out.append(digits, static_cast<size_t>(end - digits));
    out += ']';
}

namespace {
QString keyText(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

// The bound is 2^53. Below it the cast to qint64 is exact and in range; infinities and NaN are
// turned away first.
bool integral(double d) { return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15; }
} // namespace

void failField(const char* record, std::string_view key, const char* reason) {
    throw DataError(QLatin1String(record), keyText(key), QLatin1String(reason));
}

void failValue(const char* record, std::string_view key, const char* reason, const QString& value) {
    // Puts the offending value in quotes before the reason, as in: "red" names no member of the
    // enumeration.
    throw DataError(QLatin1String(record), keyText(key),
                    QLatin1Char('"') + value + QLatin1String("\" ") + QLatin1String(reason));
}

void failDocument(const char* record, const char* reason) {
    // The key stays empty because the failure concerns the document as a whole.
    throw DataError(QLatin1String(record), QString(), QLatin1String(reason));
}

simdjson::dom::element parseDocument(const char* record, QByteArrayView bytes) {
    // The parser owns the memory behind the element it returns. The next parse on the same thread
    // overwrites it, so a caller must finish reading one document before parsing another.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element doc;
    const auto error = parser.parse(bytes.data(), static_cast<size_t>(bytes.size())).get(doc);
    if (error != simdjson::SUCCESS)
        failDocument(record, simdjson::error_message(error));
    return doc;
}

void appendJsonText(QString& out, const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += QLatin1String("null");
        break;
    case QJsonValue::Bool:
        out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers take the integer route because the default double format keeps six digits:
        // 1500000 would print as 1.5e+06.
        out += integral(d) ? QString::number(static_cast<qint64>(d)) : QString::number(d);
        break;
    }
    case QJsonValue::String:
        // Texts and keys are written without quotes or escapes, so {"a":[1,"x"]} prints as {a: [1,
        // x]}. The result is for reading, not for parsing back.
        out += v.toString();
        break;
    case QJsonValue::Array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const QJsonValue& e : v.toArray()) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            appendJsonText(out, e);
        }
        out += QLatin1Char(']');
        break;
    }
    case QJsonValue::Object: {
        out += QLatin1Char('{');
        const QJsonObject o = v.toObject();
        bool first = true;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += it.key();
            out += QLatin1String(": ");
            appendJsonText(out, it.value());
        }
        out += QLatin1Char('}');
        break;
    }
    }
}

OrderedJson jsonFromQt(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return nullptr;
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        // Qt has one type for all JSON numbers; the variant shows whether this one is held as an
        // integer. Keeping that makes 5 come out as 5 and not 5.0.
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong)
            return static_cast<std::int64_t>(var.toLongLong());
        return v.toDouble();
    }
    case QJsonValue::String:
        return utf8(v.toString());
    case QJsonValue::Array: {
        // Built explicitly as an array, since a default OrderedJson is null and an empty list
        // would be written as null instead of [].
        OrderedJson a = OrderedJson::array();
        for (const QJsonValue& e : v.toArray())
            a.push_back(jsonFromQt(e));
        return a;
    }
    case QJsonValue::Object: {
        OrderedJson o = OrderedJson::object();
        const QJsonObject obj = v.toObject();
        // QJsonObject iterates in key order and OrderedJson keeps insertion order, so the members
        // come out sorted by key.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            o[utf8(it.key())] = jsonFromQt(it.value());
        return o;
    }
    }
    return nullptr;
}

QStringList textsOf(const QJsonArray& a) {
    QStringList out;
    // An upper bound: ["a", 1, "b"] reserves three places and fills two.
    out.reserve(a.size());
    for (const QJsonValue& v : a)
        if (v.isString())
            out.append(v.toString());
    return out;
}

} // namespace detail

} // namespace ch
