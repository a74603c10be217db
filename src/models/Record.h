#pragma once

// The field plumbing of value records. A record lists its fields once, as an X-macro of
//   F(type, member, "json_key", policy)
// with policy one of `required`, `nullable` (type is std::optional<T>), `orEmpty` (a default-built
// value: empty text, list or map) or `orValue(x)`. CH_RECORD then gives the record its members,
// accessors, equality, hash, text form, fromJson (simdjson and QJsonObject) and toJson;
// CH_RECORD_COPY adds copyWith. Two more kinds of record use the same field lists:
//   CH_VALUE_RECORD  a value record without the JSON reader and writer (equality, hash, text form,
//                    accessors), for records with no JSON form or with their own JSON rules;
//                    CH_RECORD_READER and CH_RECORD_WRITER add one of the two halves back.
//   CH_PLAIN_RECORD  a record equal only to itself: fields, accessors and the field list that the
//                    readers and writers use, but no equality, hash or text form. Plain records are
//                    held through PlainRef, which compares and hashes the object's identity.

#include "models/DataError.h"
#include "models/DateTime.h"
#include "models/Enum.h"
#include "models/JsonIn.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <type_traits>

namespace ch {

using OrderedJson = nlohmann::ordered_json;

// ---- field policies -------------------------------------------------------------------------

struct RequiredPolicy {};
struct NullablePolicy {};
struct EmptyPolicy {};
template <class T>
struct ValuePolicy { T value; };

inline constexpr RequiredPolicy required{};
inline constexpr NullablePolicy nullable{};
inline constexpr EmptyPolicy orEmpty{};
template <class T>
ValuePolicy<std::decay_t<T>> orValue(T&& v) { return {std::forward<T>(v)}; }

// ---- copyWith arguments -----------------------------------------------------------------------

// The argument of copyWith for a field that may hold no value: not given keeps the old value,
// std::nullopt clears it, a value (or an engaged optional) sets it.
template <class T>
class Patch {
public:
    Patch() = default;
    Patch(std::nullopt_t) : m_state(State::Clear) {}
    Patch(std::optional<T> v) : m_state(v ? State::Set : State::Clear), m_value(std::move(v)) {}
    template <class U>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::decay_t<U>, Patch>
                 && !std::is_same_v<std::decay_t<U>, std::nullopt_t>
                 && !std::is_same_v<std::decay_t<U>, std::optional<T>>)
    Patch(U&& v) : m_state(State::Set), m_value(std::forward<U>(v)) {}

    void applyTo(std::optional<T>& target) const {
        if (m_state != State::Keep)
            target = m_value;
    }

private:
    enum class State : std::uint8_t { Keep, Set, Clear };
    State m_state = State::Keep;
    std::optional<T> m_value;
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Inner = T; };
template <class T> struct IsQList : std::false_type {};
template <class T> struct IsQList<QList<T>> : std::true_type { using Inner = T; };

template <class T>
concept Record = requires { T::chTypeName; T::chFields(); };

// For a field that always has a value, a missing (or null) argument keeps the old value.
template <class T>
struct ChangeOf { using type = std::optional<T>; };
template <class T>
struct ChangeOf<std::optional<T>> { using type = Patch<T>; };

template <class T>
void applyChange(T& target, const std::optional<T>& change) {
    if (change)
        target = *change;
}
template <class T>
void applyChange(std::optional<T>& target, const Patch<T>& change) { change.applyTo(target); }

template <class T, class P>
T initial(const P& policy) {
    if constexpr (std::is_same_v<P, NullablePolicy>) {
        static_assert(IsOptional<T>::value, "a nullable field must have a std::optional type");
        return T{};
    } else {
        static_assert(!IsOptional<T>::value, "a std::optional field must use the nullable policy");
        if constexpr (requires { policy.value; })
            return T(policy.value);
        else
            return T{};
    }
}

template <class R, class T, class P>
struct FieldDef {
    const char* name;
    std::string_view key;
    T R::*member;
    P policy;
};

// ---- hash -----------------------------------------------------------------------------------

inline size_t combine(size_t seed, size_t h) noexcept {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
size_t hashOf(const T& v, size_t seed) {
    using ::qHash; // ch::qHash(DateTime) would hide Qt's overloads
    if constexpr (IsOptional<T>::value)
        return v ? combine(seed, hashOf(*v, 1)) : combine(seed, 0x5bd1e995);
    else if constexpr (std::is_enum_v<T>)
        return combine(seed, qHash(static_cast<std::underlying_type_t<T>>(v)));
    else if constexpr (IsQList<T>::value) {
        size_t h = combine(seed, static_cast<size_t>(v.size()));
        for (const auto& e : v)
            h = combine(h, hashOf(e, 0));
        return h;
    } else
        return combine(seed, qHash(v, 0));
}

template <class R>
size_t recordHash(const R& r, size_t seed) {
    size_t h = combine(seed, qHash(QLatin1StringView(R::chTypeName)));
    std::apply([&](const auto&... f) { ((h = hashOf(r.*(f.member), h)), ...); }, R::chFields());
    return h;
}

// ---- text form ------------------------------------------------------------------------------

void appendJsonText(QString& out, const QJsonValue& v);

template <class T>
void appendText(QString& out, const T& v) {
    if constexpr (IsOptional<T>::value) {
        if (v)
            appendText(out, *v);
        else
            out += QLatin1String("null");
    } else if constexpr (std::is_same_v<T, QString>)
        out += v;
    else if constexpr (std::is_same_v<T, bool>)
        out += v ? QLatin1String("true") : QLatin1String("false");
    else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>)
        out += QString::number(v);
    else if constexpr (std::is_same_v<T, QByteArray>) {
        // A byte buffer prints as the list of its byte values.
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out += QLatin1String(", ");
            out += QString::number(static_cast<unsigned char>(v[i]));
        }
        out += QLatin1Char(']');
    } else if constexpr (std::is_enum_v<T>)
        out += enumText(v);
    else if constexpr (std::is_same_v<T, DateTime>)
        out += v.toString();
    else if constexpr (std::is_same_v<T, QJsonArray>)
        appendJsonText(out, QJsonValue(v));
    else if constexpr (std::is_same_v<T, QJsonObject>)
        appendJsonText(out, QJsonValue(v));
    else if constexpr (Record<T>)
        out += v.toString();
    else if constexpr (IsQList<T>::value) {
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out += QLatin1String(", ");
            appendText(out, v[i]);
        }
        out += QLatin1Char(']');
    } else
        static_assert(sizeof(T) == 0, "no text form for this field type");
}

template <class R>
QString recordText(const R& r) {
    QString out = QLatin1String(R::chTypeName) + QLatin1Char('(');
    bool first = true;
    std::apply(
        [&](const auto&... f) {
            ((out += first ? QLatin1String("") : QLatin1String(", "), first = false,
              out += QLatin1String(f.name), out += QLatin1String(": "), appendText(out, r.*(f.member))),
             ...);
        },
        R::chFields());
    out += QLatin1Char(')');
    return out;
}

// ---- JSON writing ---------------------------------------------------------------------------

OrderedJson jsonFromQt(const QJsonValue& v);

inline std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

template <class T>
OrderedJson toJsonValue(const T& v) {
    if constexpr (IsOptional<T>::value)
        return v ? toJsonValue(*v) : OrderedJson(nullptr);
    else if constexpr (std::is_same_v<T, QString>)
        return utf8(v);
    else if constexpr (std::is_same_v<T, bool>)
        return v;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::int64_t>(v);
    else if constexpr (std::is_enum_v<T>)
        return std::string(enumName(v));
    else if constexpr (std::is_same_v<T, DateTime>)
        return utf8(v.toIsoString());
    else if constexpr (std::is_same_v<T, QJsonArray> || std::is_same_v<T, QJsonObject>)
        return jsonFromQt(QJsonValue(v));
    else if constexpr (Record<T>)
        return v.toJson();
    else if constexpr (IsQList<T>::value) {
        OrderedJson a = OrderedJson::array();
        for (const auto& e : v)
            a.push_back(toJsonValue(e));
        return a;
    } else
        static_assert(sizeof(T) == 0, "no JSON form for this field type");
}

template <class R>
OrderedJson recordToJson(const R& r) {
    OrderedJson o = OrderedJson::object();
    std::apply([&](const auto&... f) { ((o[std::string(f.key)] = toJsonValue(r.*(f.member))), ...); }, R::chFields());
    return o;
}

// ---- JSON reading ---------------------------------------------------------------------------

[[noreturn]] void failField(const char* record, std::string_view key, const char* reason);
// Appends "[i]".
void appendIndex(std::string& out, size_t i);
[[noreturn]] void failValue(const char* record, std::string_view key, const char* reason, const QString& value);

template <class R, class In>
R readRecord(const typename In::Object& o);

template <class T, class In>
T readAs(const char* record, std::string_view key, const typename In::Value& v) {
    if constexpr (std::is_same_v<T, QString>) {
        QString s;
        if (!In::string(v, s))
            failField(record, key, "expected a string");
        return s;
    } else if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!In::boolean(v, b))
            failField(record, key, "expected true or false");
        return b;
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t i = 0;
        if (!In::integer(v, i))
            failField(record, key, "expected a number");
        return static_cast<T>(i);
    } else if constexpr (std::is_enum_v<T> && requires(std::string_view sv) { In::stringView(v, sv); }) {
        // Names and dates are matched on the parser's own UTF-8, without building a QString.
        std::string_view s;
        if (!In::stringView(v, s))
            failField(record, key, "expected a string");
        const auto e = enumFromName<T>(s);
        if (!e)
            failValue(record, key, "names no member of the enumeration", QString::fromUtf8(s.data(), qsizetype(s.size())));
        return *e;
    } else if constexpr (std::is_enum_v<T>) {
        QString s;
        if (!In::string(v, s))
            failField(record, key, "expected a string");
        const auto e = enumFromName<T>(s);
        if (!e)
            failValue(record, key, "names no member of the enumeration", s);
        return *e;
    } else if constexpr (std::is_same_v<T, DateTime> && requires(std::string_view sv) { In::stringView(v, sv); }) {
        std::string_view s;
        if (!In::stringView(v, s))
            failField(record, key, "expected an ISO-8601 date text");
        const auto d = DateTime::parseIso(s);
        if (!d)
            failValue(record, key, "is not an ISO-8601 date", QString::fromUtf8(s.data(), qsizetype(s.size())));
        return *d;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        QString s;
        if (!In::string(v, s))
            failField(record, key, "expected an ISO-8601 date text");
        const auto d = DateTime::parseIso(s);
        if (!d)
            failValue(record, key, "is not an ISO-8601 date", s);
        return *d;
    } else if constexpr (std::is_same_v<T, QStringList>) {
        QStringList out;
        out.reserve(static_cast<qsizetype>(In::arraySize(v)));
        const bool isArray = In::forEach(v, [&](const typename In::Value& e, size_t i) {
            QString s;
            if (!In::string(e, s))
                failField(record, std::string(key) + '[' + std::to_string(i) + ']', "expected a string");
            out.append(std::move(s));
        });
        if (!isArray)
            failField(record, key, "expected an array of strings");
        return out;
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        const QJsonValue q = In::toQJson(v);
        if (!q.isArray())
            failField(record, key, "expected an array");
        return q.toArray();
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        const QJsonValue q = In::toQJson(v);
        if (!q.isObject())
            failField(record, key, "expected an object");
        return q.toObject();
    } else if constexpr (Record<T>) {
        typename In::Object o;
        if (!In::object(v, o))
            failField(record, key, "expected an object");
        try {
            return readRecord<T, In>(o);
        } catch (const DataError& e) {
            throw e.nestedIn(QLatin1String(record), QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        }
    } else if constexpr (IsQList<T>::value) {
        using E = typename IsQList<T>::Inner;
        T out;
        out.reserve(static_cast<qsizetype>(In::arraySize(v)));
        // "key[i]" for each element, written into one buffer: no allocation per element.
        std::string at(key);
        const bool isArray = In::forEach(v, [&](const typename In::Value& e, size_t i) {
            at.resize(key.size());
            appendIndex(at, i);
            out.append(readAs<E, In>(record, at, e));
        });
        if (!isArray)
            failField(record, key, "expected an array");
        return out;
    } else {
        static_assert(sizeof(T) == 0, "no reader for this field type");
    }
}

template <class In, class R, class T, class P>
void readField(R& r, const typename In::Value* v, const FieldDef<R, T, P>& f) {
    if (!v || In::isNull(*v)) {
        // Absent and null mean the same. Defaults were put in when the record was built.
        if constexpr (std::is_same_v<P, RequiredPolicy>)
            failField(R::chTypeName, f.key, "required key is missing");
        return;
    }
    if constexpr (IsOptional<T>::value)
        r.*(f.member) = readAs<typename IsOptional<T>::Inner, In>(R::chTypeName, f.key, *v);
    else
        r.*(f.member) = readAs<T, In>(R::chTypeName, f.key, *v);
}

template <class R>
constexpr size_t fieldCount = std::tuple_size_v<std::decay_t<decltype(R::chFields())>>;

// Index of <key> among the record's keys, fieldCount<R> for keys the record does not read.
// The services send keys in table order, so the key after the previous one is tried first.
template <class R>
size_t keyIndex(std::string_view key, size_t hint) {
    static const auto keys = std::apply(
        [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; }, R::chFields());
    if (hint < keys.size() && keys[hint] == key)
        return hint;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return i;
    return keys.size();
}

template <class R, class In>
R readRecord(const typename In::Object& o) {
    R r;
    const auto& fields = R::chFields();
    if constexpr (std::is_same_v<In, SimdIn>) {
        // One pass over the object instead of one key search per field; the values are then read
        // in declaration order, like the QJsonObject path, so both fail on the same key.
        constexpr size_t n = fieldCount<R>;
        static_assert(n <= 64, "a record reads at most 64 keys");
        std::array<typename In::Value, n> values;
        std::uint64_t seen = 0;
        size_t hint = 0;
        for (const auto member : o) {
            const size_t index = keyIndex<R>(member.key, hint);
            if (index == n)
                continue; // a key the record does not read
            values[index] = member.value; // of a repeated key the last counts, as with QJsonObject
            seen |= std::uint64_t(1) << index;
            hint = index + 1;
        }
        [&]<size_t... I>(std::index_sequence<I...>) {
            (readField<In>(r, seen >> I & 1 ? &values[I] : nullptr, std::get<I>(fields)), ...);
        }(std::make_index_sequence<n>{});
    } else {
        std::apply(
            [&](const auto&... f) {
                ((
                     [&] {
                         const std::optional<typename In::Value> v = In::find(o, f.key);
                         readField<In>(r, v ? &*v : nullptr, f);
                     }()),
                 ...);
            },
            fields);
    }
    return r;
}

[[noreturn]] void failDocument(const char* record, const char* reason);
simdjson::dom::element parseDocument(const char* record, QByteArrayView bytes);

} // namespace detail

// Reads one record from JSON bytes (an object) or a list of records (an array) with simdjson.
template <detail::Record R>
R parseRecord(QByteArrayView bytes) {
    simdjson::dom::object o;
    if (detail::parseDocument(R::chTypeName, bytes).get_object().get(o) != simdjson::SUCCESS)
        detail::failDocument(R::chTypeName, "expected a JSON object");
    return detail::readRecord<R, SimdIn>(o);
}

template <detail::Record R>
QList<R> parseRecordList(QByteArrayView bytes) {
    const simdjson::dom::element doc = detail::parseDocument(R::chTypeName, bytes);
    if (!doc.is_array())
        detail::failDocument(R::chTypeName, "expected a JSON array");
    return detail::readAs<QList<R>, SimdIn>(R::chTypeName, "", doc);
}

// Reads JSON bytes (an object) with simdjson and hands the object to <read>: for records whose
// reader is not the usual one (plain records, a second reader).
template <class R, class Reader>
auto parseWith(QByteArrayView bytes, Reader&& read) {
    simdjson::dom::object o;
    if (detail::parseDocument(R::chTypeName, bytes).get_object().get(o) != simdjson::SUCCESS)
        detail::failDocument(R::chTypeName, "expected a JSON object");
    return read(o);
}

namespace detail {
// The text elements of a JSON array in their order; every other element is dropped.
QStringList textsOf(const QJsonArray& a);
} // namespace detail

// A shared, immutable plain record. Two handles are equal only when they point at the same object,
// so records that hold plain records stay equal to their copies but not to a separate read of the
// same JSON. Inside records it reads, writes and prints like a nested record.
template <class P>
class PlainRef {
public:
    static constexpr const char* chTypeName = P::chTypeName;
    static const std::tuple<>& chFields() {
        static const std::tuple<> none;
        return none;
    }

    PlainRef() = default;
    explicit PlainRef(P value) : m_p(std::make_shared<const P>(std::move(value))) {}

    const P& operator*() const noexcept { return *m_p; }
    const P* operator->() const noexcept { return m_p.get(); }
    const P* get() const noexcept { return m_p.get(); }

    bool operator==(const PlainRef& other) const noexcept { return m_p == other.m_p; }
    friend size_t qHash(const PlainRef& r, size_t seed = 0) noexcept {
        return ::qHash(reinterpret_cast<quintptr>(r.m_p.get()), seed);
    }
    // For logs only: the fields of the record, like a value record's text.
    QString toString() const {
        return m_p ? detail::recordText(*m_p) : QStringLiteral("null");
    }
    OrderedJson toJson() const { return m_p ? m_p->toJson() : OrderedJson(nullptr); }

private:
    std::shared_ptr<const P> m_p;
};

// An optional nested value record kept behind a shared pointer: what std::optional<R> is to a
// record, at the size of one pointer pair. Large nested records (a message's author) would
// otherwise make every holder as large as all of them together. Equal and hashed by content.
template <class R>
class SharedOptional {
public:
    static constexpr const char* chTypeName = R::chTypeName;
    static const std::tuple<>& chFields() {
        static const std::tuple<> none;
        return none;
    }

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(R value) : m_p(std::make_shared<const R>(std::move(value))) {}
    SharedOptional(const std::optional<R>& value) {
        if (value)
            m_p = std::make_shared<const R>(*value);
    }

    bool has_value() const noexcept { return bool(m_p); }
    explicit operator bool() const noexcept { return bool(m_p); }
    const R& operator*() const noexcept { return *m_p; }
    const R* operator->() const noexcept { return m_p.get(); }
    std::optional<R> toOptional() const { return m_p ? std::optional<R>(*m_p) : std::nullopt; }

    bool operator==(const SharedOptional& o) const {
        return m_p == o.m_p || (m_p && o.m_p && *m_p == *o.m_p);
    }
    friend size_t qHash(const SharedOptional& v, size_t seed = 0) {
        return v.m_p ? detail::combine(seed, qHash(*v.m_p, 1)) : detail::combine(seed, 0x5bd1e995);
    }
    QString toString() const { return m_p ? m_p->toString() : QStringLiteral("null"); }
    OrderedJson toJson() const { return m_p ? m_p->toJson() : OrderedJson(nullptr); }

private:
    std::shared_ptr<const R> m_p;
};

namespace detail {
// copyWith: like a std::optional field, an explicit null clears and a missing argument keeps.
template <class R>
struct ChangeOf<SharedOptional<R>> { using type = Patch<R>; };
template <class R>
void applyChange(SharedOptional<R>& target, const Patch<R>& change) {
    std::optional<R> value = target.toOptional();
    change.applyTo(value);
    target = SharedOptional<R>(value);
}
} // namespace detail

} // namespace ch

// Reading a PlainRef<P> inside a record reads P by its own rules (P::read<In>). Use at namespace
// scope inside namespace ch, after P is complete.
#define CH_PLAIN_REF_READER(P)                                                                          \
    template <>                                                                                         \
    inline PlainRef<P> detail::readRecord<PlainRef<P>, SimdIn>(const SimdIn::Object& o) {               \
        return PlainRef<P>(P::template read<SimdIn>(o));                                                \
    }                                                                                                   \
    template <>                                                                                         \
    inline PlainRef<P> detail::readRecord<PlainRef<P>, QtIn>(const QtIn::Object& o) {                   \
        return PlainRef<P>(P::template read<QtIn>(o));                                                  \
    }

namespace ch::detail {

// An unambiguous byte form of a small JSON object; false once it grows past <limit>.
bool encodeSmallObject(const simdjson::dom::object& o, std::string& out, size_t limit);

// Reads a nested record that repeats across a page (a message's author) once per distinct object:
// equal bytes give the one shared record. Only for records that hold no plain record, whose
// separate reads must stay unequal. The cache is per thread and per record type.
template <class R>
SharedOptional<R> readShared(const simdjson::dom::object& o) {
    constexpr size_t kSlots = 64;
    constexpr size_t kLimit = 512;
    struct Slot {
        std::string key;
        SharedOptional<R> value;
    };
    thread_local std::unique_ptr<Slot[]> cache(new Slot[kSlots]);
    thread_local std::string key;
    key.clear();
    if (!encodeSmallObject(o, key, kLimit))
        return SharedOptional<R>(readRecord<R, SimdIn>(o));
    Slot& slot = cache[qHash(QByteArrayView(key.data(), static_cast<qsizetype>(key.size()))) % kSlots];
    if (slot.value && slot.key == key)
        return slot.value;
    SharedOptional<R> value(readRecord<R, SimdIn>(o));
    slot.key = key;
    slot.value = value;
    return value;
}

} // namespace ch::detail

// Reading a SharedOptional<R> field: null or absent is no value (use the orEmpty policy), an object
// is read by R's reader. Use at namespace scope inside namespace ch, after R is complete.
#define CH_SHARED_OPTIONAL_READER(R)                                                                    \
    template <>                                                                                         \
    inline SharedOptional<R> detail::readRecord<SharedOptional<R>, SimdIn>(const SimdIn::Object& o) {   \
        return SharedOptional<R>(detail::readRecord<R, SimdIn>(o));                                     \
    }                                                                                                   \
    CH_SHARED_OPTIONAL_QT_READER_(R)

// Like CH_SHARED_OPTIONAL_READER, for a record that repeats across a page and holds no plain
// record: equal objects of one page share one record (detail::readShared).
#define CH_SHARED_OPTIONAL_READER_REUSED(R)                                                             \
    template <>                                                                                         \
    inline SharedOptional<R> detail::readRecord<SharedOptional<R>, SimdIn>(const SimdIn::Object& o) {   \
        return detail::readShared<R>(o);                                                                \
    }                                                                                                   \
    CH_SHARED_OPTIONAL_QT_READER_(R)

#define CH_SHARED_OPTIONAL_QT_READER_(R)                                                                \
    template <>                                                                                         \
    inline SharedOptional<R> detail::readRecord<SharedOptional<R>, QtIn>(const QtIn::Object& o) {       \
        return SharedOptional<R>(detail::readRecord<R, QtIn>(o));                                       \
    }


// ---- the record macros ------------------------------------------------------------------------

#define CH_RECORD_ACCESSOR_(T, name, key, policy) \
    const T& name() const noexcept { return m_##name; }
#define CH_RECORD_MEMBER_(T, name, key, policy) T m_##name = ::ch::detail::initial<T>(policy);
#define CH_RECORD_FIELD_(T, name, key, policy) \
    , std::make_tuple(::ch::detail::FieldDef<Self, T, std::decay_t<decltype(policy)>>{#name, key, &Self::m_##name, policy})
#define CH_RECORD_CHANGE_(T, name, key, policy) typename ::ch::detail::ChangeOf<T>::type name{};
#define CH_RECORD_APPLY_(T, name, key, policy) ::ch::detail::applyChange(out.m_##name, changes.name);

// The part every kind of record shares: the type name, accessors, field list and members.
#define CH_RECORD_FIELDS_(Name, FIELDS)                                                                 \
public:                                                                                                 \
    using Self = Name;                                                                                  \
    static constexpr const char* chTypeName = #Name;                                                    \
    FIELDS(CH_RECORD_ACCESSOR_)                                                                         \
    static const auto& chFields() {                                                                     \
        static const auto fields = std::tuple_cat(std::tuple<>{} FIELDS(CH_RECORD_FIELD_));             \
        return fields;                                                                                  \
    }                                                                                                   \
                                                                                                        \
private:                                                                                                \
    FIELDS(CH_RECORD_MEMBER_)                                                                           \
public:

// Inside the record's class body (after Q_GADGET where there is one). Leaves the access at public.
#define CH_VALUE_RECORD(Name, FIELDS)                                                                   \
    CH_RECORD_FIELDS_(Name, FIELDS)                                                                     \
    bool operator==(const Name&) const = default;                                                       \
    friend size_t qHash(const Name& r, size_t seed = 0) { return ::ch::detail::recordHash(r, seed); }  \
    QString toString() const { return ::ch::detail::recordText(*this); }

// The JSON halves of CH_RECORD, for value records that have only one of the two forms.
#define CH_RECORD_READER(Name)                                                                          \
    static Name fromJson(const QJsonObject& o) { return ::ch::detail::readRecord<Name, ::ch::QtIn>(o); } \
    static Name fromJson(const ::simdjson::dom::object& o) {                                            \
        return ::ch::detail::readRecord<Name, ::ch::SimdIn>(o);                                         \
    }

#define CH_RECORD_WRITER(Name) \
    ::ch::OrderedJson toJson() const { return ::ch::detail::recordToJson(*this); }

// Inside the record's class body (after Q_GADGET where there is one). Leaves the access at public.
#define CH_RECORD(Name, FIELDS)                                                                         \
    CH_VALUE_RECORD(Name, FIELDS)                                                                       \
    CH_RECORD_READER(Name)                                                                              \
    CH_RECORD_WRITER(Name)

// Inside the plain record's class body. readFields<In> reads the fields by the table's policies.
#define CH_PLAIN_RECORD(Name, FIELDS)                                                                   \
    CH_RECORD_FIELDS_(Name, FIELDS)                                                                     \
    bool operator==(const Name&) const = delete;                                                        \
    template <class In>                                                                                 \
    static Name readFields(const typename In::Object& o) {                                              \
        return ::ch::detail::readRecord<Name, In>(o);                                                   \
    }

// copyWith({.displayName = u"New"_s, .avatarUrl = std::nullopt}): named fields in declaration order.
#define CH_RECORD_COPY(Name, FIELDS)                                                                    \
    struct Changes {                                                                                    \
        FIELDS(CH_RECORD_CHANGE_)                                                                       \
    };                                                                                                  \
    Name copyWith() const { return *this; }                                                             \
    Name copyWith(const Changes& changes) const {                                                       \
        Name out = *this;                                                                               \
        FIELDS(CH_RECORD_APPLY_)                                                                        \
        return out;                                                                                     \
    }
