#pragma once

// The shape rules the REST areas apply to answers before records are read from them: a required
// object, an object that may be absent (read as {}), a list under a key, an array body. A broken
// shape fails with a DataError naming what was read ("answer" for the body itself).

#include "core/api/Transport.h"
#include "models/DataError.h"
#include "models/Record.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

namespace ch::answers {

inline bool isAbsent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

// The body as an object; a null, empty or non-object body fails.
inline QJsonObject object(const HttpResponse& response, const QString& what)
{
    if (!response.data.isObject())
        throw DataError(what, QString(), isAbsent(response.data) ? QStringLiteral("the answer has no body")
                                                                 : QStringLiteral("expected a JSON object"));
    return response.data.toObject();
}

// The body as an object, an empty object when there is none; any other value fails.
inline QJsonObject objectOrEmpty(const HttpResponse& response, const QString& what)
{
    if (isAbsent(response.data))
        return {};
    return object(response, what);
}

template <class R>
R readAt(const QJsonValue& value, const QString& what, const QString& key)
{
    if (!value.isObject())
        throw DataError(what, key, QStringLiteral("expected an object"));
    if constexpr (std::is_same_v<R, QJsonObject>) {
        return value.toObject();
    } else {
        try {
            return R::fromJson(value.toObject());
        } catch (const DataError& e) {
            throw e.nestedIn(what, key);
        }
    }
}

// The record read from the whole body (a null body fails).
template <class R>
R record(const HttpResponse& response, const QString& what)
{
    return readAt<R>(QJsonValue(object(response, what)), what, QString());
}

template <class R>
QList<R> elements(const QJsonValue& list, const QString& what, const QString& key)
{
    if (!list.isArray())
        throw DataError(what, key, QStringLiteral("expected an array"));
    const QJsonArray array = list.toArray();
    QList<R> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = (key.isEmpty() ? QString() : key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
        out.append(readAt<R>(array[i], what, at));
    }
    return out;
}

// The list under `key` of an object; absent or null fails when `required`, else gives [].
template <class R>
QList<R> listUnder(const QJsonObject& o, const QString& key, const QString& what, bool required)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v)) {
        if (required)
            throw DataError(what, key, QStringLiteral("required key is missing"));
        return {};
    }
    return elements<R>(v, what, key);
}

// A JSON array body; a null or empty body gives [].
template <class R>
QList<R> arrayBody(const HttpResponse& response, const QString& what)
{
    if (isAbsent(response.data))
        return {};
    return elements<R>(response.data, what, QString());
}

// An optional string of an object: absent or null gives none, another type fails.
inline std::optional<QString> optionalString(const QJsonObject& o, const QString& key, const QString& what)
{
    const QJsonValue v = o.value(key);
    if (isAbsent(v))
        return std::nullopt;
    if (!v.isString())
        throw DataError(what, key, QStringLiteral("expected a string"));
    return v.toString();
}

// A number truncated to an integer, `fallback` when it is no number.
inline qint64 integerOr(const QJsonObject& o, const QString& key, qint64 fallback)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || !(std::abs(v.toDouble()) < 9.2e18))
        return fallback;
    const QVariant exact = v.toVariant();
    return exact.typeId() == QMetaType::LongLong ? exact.toLongLong() : static_cast<qint64>(v.toDouble());
}

// An ordered JSON body (the services read keys in the order the endpoints give them).
inline HttpBody body(const OrderedJson& json)
{
    return HttpBody::rawJson(QByteArray::fromStdString(json.dump()));
}

inline OrderedJson text(const QString& s) { return detail::utf8(s); }

inline OrderedJson texts(const QStringList& list)
{
    OrderedJson a = OrderedJson::array();
    for (const QString& s : list)
        a.push_back(text(s));
    return a;
}

inline OrderedJson textOrNull(const std::optional<QString>& s) { return s ? text(*s) : OrderedJson(nullptr); }

inline QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace ch::answers
