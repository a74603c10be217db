/*
 * Chooses a conversion for each type at compile time in encode, decode and signature, whose
 * branches must stay in step: a type added to one needs its counterpart in the other two.
 * Containers and records recurse into their elements, records by way of visitFields, which hands
 * all the fields to one callback. The CBOR carries no field names, and decode puts default values
 * where an item has the wrong kind, so the signatures have to be compared before anything is
 * decoded.
 */
#pragma once
// Turns the world's records into CBOR and back without a field list per record: a record is an
// aggregate, so its fields are reached by a structured binding of as many names as it has fields,
// and a record gains a field without anything here changing. The values are written by position;
// `signature` describes the shape of a type, so that a file written by another shape is recognised
// and not misread.

#include <QByteArray>
#include <QCborArray>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace ch::devservice::codec {

namespace detail {

// Converts to any field type, to count the fields an aggregate can be initialised with.
struct AnyField {
    // Declared without a body, because it is used only inside a requires expression, which is
    // checked and never run.
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
constexpr bool initialisableWith(std::index_sequence<I...>)
{
    // The comma expression drops the index and yields one AnyField for each, so this asks whether
    // T{AnyField, AnyField, ...} compiles with that many initialisers.
    return requires { T{(void(I), AnyField{})...}; };
}

// Tries one more initialiser at a time and stops at the first count that does not compile. Grant
// in World.h has two fields: one and two initialisers work, three do not, and the answer is 2. A
// field that AnyField cannot initialise would end the count early.
template <class T, std::size_t N = 0>
constexpr std::size_t fieldCount()
{
    if constexpr (!initialisableWith<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return fieldCount<T, N + 1>();
}

// These traits match exact types only. QStringList is covered because in Qt 6 it is another name
// for QList<QString>; a std::vector would fall through to the record branch and fail to compile
// there. A new container needs a specialisation here and must offer the calls its branch in decode
// makes, such as push_back or insert.
template <class T>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<QList<T>> : std::true_type {};
template <class T>
struct IsSequence<std::list<T>> : std::true_type {};
template <class T>
struct IsSequence<std::deque<T>> : std::true_type {};
template <class T>
struct IsSet : std::false_type {};
template <class T>
struct IsSet<QSet<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<QHash<K, V>> : std::true_type {};
template <class K, class V>
struct IsMap<QMap<K, V>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

}  // namespace detail

// Calls `visit` with a reference to every field of the aggregate `value`, in declaration order.
template <class T, class Visit>
decltype(auto) visitFields(T& value, Visit&& visit)
{
    constexpr std::size_t n = detail::fieldCount<std::remove_const_t<T>>();
    // The upper bound must match the last row below. A record with more fields needs a new row as
    // well as a higher bound, since the chain ends in an empty block that returns nothing.
    static_assert(n >= 1 && n <= 24, "records of 1 to 24 fields");
// Each row ends in an else that the next row completes, so just the row with the right count is
// compiled. The names are bound by reference, which lets decode write straight into the record.
// The name n is skipped in the rows because it already holds the field count.
#define CH_FIELDS(count, ...)                   \
    if constexpr (n == count) {                 \
        auto& [__VA_ARGS__] = value;            \
        return visit(__VA_ARGS__);              \
    } else
    CH_FIELDS(1, a)
    CH_FIELDS(2, a, b)
    CH_FIELDS(3, a, b, c)
    CH_FIELDS(4, a, b, c, d)
    CH_FIELDS(5, a, b, c, d, e)
    CH_FIELDS(6, a, b, c, d, e, f)
    CH_FIELDS(7, a, b, c, d, e, f, g)
    CH_FIELDS(8, a, b, c, d, e, f, g, h)
    CH_FIELDS(9, a, b, c, d, e, f, g, h, i)
    CH_FIELDS(10, a, b, c, d, e, f, g, h, i, j)
    CH_FIELDS(11, a, b, c, d, e, f, g, h, i, j, k)
    CH_FIELDS(12, a, b, c, d, e, f, g, h, i, j, k, l)
    CH_FIELDS(13, a, b, c, d, e, f, g, h, i, j, k, l, m)
    CH_FIELDS(14, a, b, c, d, e, f, g, h, i, j, k, l, m, o)
    CH_FIELDS(15, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p)
    CH_FIELDS(16, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q)
    CH_FIELDS(17, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r)
    CH_FIELDS(18, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s)
    CH_FIELDS(19, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t)
    CH_FIELDS(20, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u)
    CH_FIELDS(21, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, v)
    CH_FIELDS(22, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, v, w)
    CH_FIELDS(23, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, v, w, x)
    CH_FIELDS(24, a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, v, w, x, y)
    {}
#undef CH_FIELDS
}

// Declared ahead because the array helpers below call these and are in turn called by them for
// nested records.
template <class T>
QCborValue encode(const T& value);
template <class T>
void decode(const QCborValue& cbor, T& value);
template <class T>
QString signature();

// Several values as one array, and back; `decodeAll` is false when the array has another length.
template <class... T>
QCborArray encodeAll(const T&... values)
{
    // The comma fold runs from left to right, so a value's position in the array is its position
    // in the argument list.
    QCborArray array;
    (array.append(encode(values)), ...);
    return array;
}

template <class... T>
bool decodeAll(const QCborValue& cbor, T&... values)
{
    // Anything but an array reads as an empty one. The length is compared before the first write,
    // so a false result leaves all the values as they were.
    const QCborArray array = cbor.toArray();
    if (array.size() != qsizetype(sizeof...(T)))
        return false;
    qsizetype index = 0;
    (decode(array.at(index++), values), ...);
    return true;
}

template <class... T>
QString signatureOfAll()
{
    QString text = QStringLiteral("(");
    ((text += signature<T>() + u','), ...);
    return text + u')';
}

// The bool branch comes before the integral one because bool is integral too, and toBool would not
// accept an integer on the way back. An optional becomes an array of no or one element, which
// keeps "none" apart from a set but empty value: an unset std::optional<bool> is [], one holding
// false is [false]. An invalid date becomes null, and JSON is stored as its compact text in a byte
// array.
template <class T>
QCborValue encode(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return QCborValue(value);
    else if constexpr (std::is_enum_v<T>)
        return QCborValue(qint64(value));
    else if constexpr (std::is_integral_v<T>)
        return QCborValue(qint64(value));
    else if constexpr (std::is_floating_point_v<T>)
        return QCborValue(double(value));
    else if constexpr (std::is_same_v<T, QString>)
        return QCborValue(value);
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QCborValue(value);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value.isValid() ? QCborValue(value.toString(Qt::ISODateWithMs)) : QCborValue(nullptr);
    else if constexpr (std::is_same_v<T, QJsonObject>)
        return QCborValue(QJsonDocument(value).toJson(QJsonDocument::Compact));
    else if constexpr (std::is_same_v<T, QJsonArray>)
        return QCborValue(QJsonDocument(value).toJson(QJsonDocument::Compact));
    else if constexpr (detail::IsOptional<T>::value)
        return value ? QCborValue(QCborArray{encode(*value)}) : QCborValue(QCborArray{});
    else if constexpr (detail::IsPair<T>::value)
        return QCborArray{encode(value.first), encode(value.second)};
    else if constexpr (detail::IsSequence<T>::value) {
        QCborArray array;
        for (const auto& element : value)
            array.append(encode(element));
        return array;
    } else if constexpr (detail::IsSet<T>::value || detail::IsMap<T>::value) {
        // Sorted, so that equal contents encode to equal bytes whatever order the hash iterates in.
        std::vector<QCborValue> entries;
        entries.reserve(std::size_t(value.size()));
        if constexpr (detail::IsSet<T>::value) {
            for (const auto& element : value)
                entries.push_back(encode(element));
        } else {
            for (auto it = value.cbegin(); it != value.cend(); ++it)
                entries.push_back(QCborArray{encode(it.key()), encode(it.value())});
        }
        // A map entry is a [key, value] array and keys are unique, so this order is the same for
        // the same contents. WorldFile::save relies on that when it compares bytes to find out
        // whether anything changed.
        std::sort(entries.begin(), entries.end(), [](const QCborValue& a, const QCborValue& b) { return a.compare(b) < 0; });
        QCborArray array;
        for (QCborValue& entry : entries)
            array.append(std::move(entry));
        return array;
    } else {
        static_assert(std::is_aggregate_v<T>, "a record the world keeps");
        return visitFields(value, [](const auto&... fields) { return encodeAll(fields...); });
    }
}

// Reports no errors: an item of the wrong kind or a missing element gives false, 0, an empty text
// or an empty container. Containers are cleared first, so old contents are replaced and not added
// to.
template <class T>
void decode(const QCborValue& cbor, T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        value = cbor.toBool();
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        value = T(cbor.toInteger());
    else if constexpr (std::is_floating_point_v<T>)
        value = T(cbor.toDouble());
    else if constexpr (std::is_same_v<T, QString>)
        value = cbor.toString();
    else if constexpr (std::is_same_v<T, QByteArray>)
        value = cbor.toByteArray();
    else if constexpr (std::is_same_v<T, QDateTime>)
        value = cbor.isString() ? QDateTime::fromString(cbor.toString(), Qt::ISODateWithMs) : QDateTime();
    else if constexpr (std::is_same_v<T, QJsonObject>)
        value = QJsonDocument::fromJson(cbor.toByteArray()).object();
    else if constexpr (std::is_same_v<T, QJsonArray>)
        value = QJsonDocument::fromJson(cbor.toByteArray()).array();
    else if constexpr (detail::IsOptional<T>::value) {
        const QCborArray array = cbor.toArray();
        if (array.isEmpty()) {
            value.reset();
        } else {
            // The value must exist before it can be decoded in place.
            value.emplace();
            decode(array.at(0), *value);
        }
    } else if constexpr (detail::IsPair<T>::value) {
        decode(cbor.toArray().at(0), value.first);
        decode(cbor.toArray().at(1), value.second);
    } else if constexpr (detail::IsSequence<T>::value) {
        value.clear();
        for (const QCborValue& element : cbor.toArray()) {
            // A fresh item on each pass, so nothing carries over from the element before.
            typename T::value_type item{};
            decode(element, item);
            value.push_back(std::move(item));
        }
    } else if constexpr (detail::IsSet<T>::value) {
        value.clear();
        for (const QCborValue& element : cbor.toArray()) {
            typename T::value_type item{};
            decode(element, item);
            value.insert(std::move(item));
        }
    } else if constexpr (detail::IsMap<T>::value) {
        value.clear();
        for (const QCborValue& entry : cbor.toArray()) {
            typename T::key_type key{};
            typename T::mapped_type mapped{};
            decode(entry.toArray().at(0), key);
            decode(entry.toArray().at(1), mapped);
            value.insert(std::move(key), std::move(mapped));
        }
    } else {
        // The result of decodeAll goes no further. A nested record whose array has another length
        // keeps the values it had, which for a new list item are its defaults.
        visitFields(value, [&cbor](auto&... fields) { decodeAll(cbor, fields...); });
    }
}

// Spells a type as text: a record of a QString and a QDateTime gives {(s,t,)}, and a hash from
// QByteArray to it gives <y:{(s,t,)}>. Names do not count, so renaming a field leaves the text as
// it was, and so does swapping two fields of one type, although values are stored by position. A
// record must not contain itself, even through a list, or this would recurse without end.
template <class T>
QString signature()
{
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("b");
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return QStringLiteral("i");
    else if constexpr (std::is_floating_point_v<T>)
        return QStringLiteral("f");
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("s");
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QStringLiteral("y");
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QStringLiteral("t");
    else if constexpr (std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonArray>)
        return QStringLiteral("j");
    else if constexpr (detail::IsOptional<T>::value)
        return u'?' + signature<typename T::value_type>();
    else if constexpr (detail::IsPair<T>::value)
        return signatureOfAll<typename T::first_type, typename T::second_type>();
    else if constexpr (detail::IsSequence<T>::value || detail::IsSet<T>::value)
        return u'[' + signature<typename T::value_type>() + u']';
    else if constexpr (detail::IsMap<T>::value)
        return u'<' + signature<typename T::key_type>() + u':' + signature<typename T::mapped_type>() + u'>';
    else {
        // Only the types of its fields are used; the object exists because visitFields needs
        // something to bind to.
        T probe{};
        return visitFields(probe, [](auto&... fields) {
            return u'{' + signatureOfAll<std::remove_reference_t<decltype(fields)>...>() + u'}';
        });
    }
}

}  // namespace ch::devservice::codec
