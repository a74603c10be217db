#pragma once

// Reading REST answers and writing request bodies, the same way in every area.
//
// Reading: a broken answer fails with the data model's DataError, naming what was read (`what`,
// usually the operation or record) and the key path inside it. Absent and null mean the same
// everywhere. The "OrEmpty" forms read an absent or null part as {} or []; any other part of the
// wrong JSON type still fails.
//
// Writing: bodies whose key order the services read are built as OrderedJson and sent with
// `body`; values go in with `utf8` (a text) or `json` (lists, optionals, records, Qt JSON), the
// same conversions the records use for their own JSON.

#include "core/api/Transport.h"
#include "models/DataError.h"
#include "models/JsonIn.h"
#include "models/Record.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace ch::answers {

inline bool isAbsent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

// ---- the answer body ------------------------------------------------------------------------

namespace internal {

// The body as a QJsonObject or QJsonArray; with `orEmpty`, an absent or null body gives an
// empty one.
template <class T>
T bodyAs(const HttpResponse& response, const QString& what, bool orEmpty)
{
    constexpr bool isObject = std::is_same_v<T, QJsonObject>;
    const QJsonValue& data = response.data;
    if (orEmpty && isAbsent(data))
        return T();
    if (isObject ? !data.isObject() : !data.isArray())
        throw DataError(what, QString(),
                        isAbsent(data) ? QStringLiteral("the answer has no body")
                        : isObject     ? QStringLiteral("expected a JSON object")
                                       : QStringLiteral("expected a JSON array"));
    if constexpr (isObject)
        return data.toObject();
    else
        return data.toArray();
}

} // namespace internal

// The body as an object; an absent, null or non-object body fails.
inline QJsonObject object(const HttpResponse& response, const QString& what)
{
    return internal::bodyAs<QJsonObject>(response, what, false);
}

// The body as an object, {} when there is none; any other value fails.
inline QJsonObject objectOrEmpty(const HttpResponse& response, const QString& what)
{
    return internal::bodyAs<QJsonObject>(response, what, true);
}

// The body as an array; an absent, null or non-array body fails.
inline QJsonArray array(const HttpResponse& response, const QString& what)
{
    return internal::bodyAs<QJsonArray>(response, what, false);
}

// The body as an array, [] when there is none; any other value fails.
inline QJsonArray arrayOrEmpty(const HttpResponse& response, const QString& what)
{
    return internal::bodyAs<QJsonArray>(response, what, true);
}

// ---- records --------------------------------------------------------------------------------

namespace internal {

template <class R>
R fromObject(const QJsonObject& o)
{
    if constexpr (std::is_same_v<R, QJsonObject>)
        return o;
    else
        return R::fromJson(o);
}

// "key[i]", or "[i]" for the elements of the body itself.
inline QString elementKey(const QString& key, qsizetype index)
{
    return key + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

} // namespace internal

// `value` (found under `key`) read with `read`; a value that is no object, or that the reader
// rejects, fails with the key path from `what`.
template <class R, class Read>
R readObject(const QJsonValue& value, const QString& what, const QString& key, Read&& read)
{
    if (!value.isObject())
        throw DataError(what, key, QStringLiteral("expected an object"));
    try {
        return read(value.toObject());
    } catch (const DataError& e) {
        throw e.nestedIn(what, key);
    }
}

// Every element of `list` read with `read`; the first element that is no object, or that the
// reader rejects, fails the whole list.
template <class R, class Read>
QList<R> readEach(const QJsonArray& list, const QString& what, const QString& key, Read&& read)
{
    QList<R> out;
    out.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(readObject<R>(list[i], what, internal::elementKey(key, i), read));
    return out;
}

// The same with R's own reader (R::fromJson; QJsonObject keeps the objects as they are).
template <class R>
QList<R> readEach(const QJsonArray& list, const QString& what, const QString& key)
{
    return readEach<R>(list, what, key, &internal::fromObject<R>);
}

// The record read from the whole body (an absent or null body fails).
template <class R>
R record(const HttpResponse& response, const QString& what)
{
    return readObject<R>(QJsonValue(object(response, what)), what, QString(), &internal::fromObject<R>);
}

// The record under `key` of an object; absent or null fails.
template <class R>
R recordUnder(const QJsonObject& o, const QString& key, const QString& what)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v))
        throw DataError(what, key, QStringLiteral("required key is missing"));
    return readObject<R>(v, what, key, &internal::fromObject<R>);
}

// ---- lists under a key ----------------------------------------------------------------------

// The list under `key` of an object; absent or null fails, as does any element `read` rejects.
template <class R, class Read>
QList<R> listUnder(const QJsonObject& o, const QString& key, const QString& what, Read&& read)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v))
        throw DataError(what, key, QStringLiteral("required key is missing"));
    if (!v.isArray())
        throw DataError(what, key, QStringLiteral("expected an array"));
    return readEach<R>(v.toArray(), what, key, read);
}

template <class R>
QList<R> listUnder(const QJsonObject& o, const QString& key, const QString& what)
{
    return listUnder<R>(o, key, what, &internal::fromObject<R>);
}

// The list under `key`, [] when it is absent or null; any other value fails.
template <class R, class Read>
QList<R> listUnderOrEmpty(const QJsonObject& o, const QString& key, const QString& what, Read&& read)
{
    if (isAbsent(o.value(key)))
        return {};
    return listUnder<R>(o, key, what, read);
}

template <class R>
QList<R> listUnderOrEmpty(const QJsonObject& o, const QString& key, const QString& what)
{
    return listUnderOrEmpty<R>(o, key, what, &internal::fromObject<R>);
}

// ---- single values --------------------------------------------------------------------------

// A string that must be there; absent, null or another type fails.
inline QString requiredString(const QJsonObject& o, const QString& key, const QString& what)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        throw DataError(what, key, isAbsent(v) ? QStringLiteral("required key is missing")
                                               : QStringLiteral("expected a string"));
    return v.toString();
}

// A string that may be absent or null (none); another type fails.
inline std::optional<QString> optionalString(const QJsonObject& o, const QString& key, const QString& what)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v))
        return std::nullopt;
    if (!v.isString())
        throw DataError(what, key, QStringLiteral("expected a string"));
    return v.toString();
}

// A whole number by the records' rule (integers exactly, fractions truncated toward zero); none
// when absent or null; another type, or a number no 64-bit integer holds, fails.
inline std::optional<qint64> optionalInteger(const QJsonObject& o, const QString& key, const QString& what)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v))
        return std::nullopt;
    std::int64_t out = 0;
    if (!QtIn::integer(v, out))
        throw DataError(what, key, QStringLiteral("expected a number"));
    return qint64(out);
}

// The same number read leniently: `fallback` for anything that gives none.
inline qint64 integerOr(const QJsonObject& o, const QString& key, qint64 fallback)
{
    std::int64_t out = 0;
    return QtIn::integer(o.value(key), out) ? qint64(out) : fallback;
}

// ---- request bodies -------------------------------------------------------------------------

// An ordered JSON body, sent as written (the services read some keys in order).
inline HttpBody body(const OrderedJson& json)
{
    return HttpBody::rawJson(QByteArray::fromStdString(json.dump()));
}

// A text as the UTF-8 that an OrderedJson string holds.
using ::ch::detail::utf8;

// A list, an optional (null when empty), a record or Qt JSON as OrderedJson, converted the way
// the records write their fields.
template <class T>
OrderedJson json(const T& value)
{
    return ::ch::detail::toJsonValue(value);
}

// "true" or "false", for query values.
inline QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace ch::answers
