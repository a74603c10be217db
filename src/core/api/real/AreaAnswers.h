#pragma once

// Reading answers and writing bodies for the server and channel areas: a required array or
// string of the answer fails the call with DataError when it is missing or of the wrong type,
// and bodies whose key order the wire fixes are written in that order.

#include "core/api/Transport.h"
#include "models/DataError.h"
#include "models/Record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ch::answers {

// A JSON body written as ordered.
inline HttpBody orderedBody(const OrderedJson& json)
{
    return HttpBody::rawJson(QByteArray::fromStdString(json.dump()));
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The whole answer as an object; a missing, null or non-object body fails.
inline QJsonObject objectOf(const HttpResponse& response, const QString& operation)
{
    if (!response.data.isObject())
        throw DataError(operation, QString(), QStringLiteral("the answer is not a JSON object"));
    return response.data.toObject();
}

// The whole answer as an array; a missing, null or non-array body fails.
inline QJsonArray arrayOf(const HttpResponse& response, const QString& operation)
{
    if (!response.data.isArray())
        throw DataError(operation, QString(), QStringLiteral("the answer is not a JSON array"));
    return response.data.toArray();
}

// The array under `key` of an object answer; anything else fails.
inline QJsonArray arrayUnder(const HttpResponse& response, const QString& operation, const QString& key)
{
    const QJsonValue value = objectOf(response, operation).value(key);
    if (!value.isArray())
        throw DataError(operation, key, QStringLiteral("must be a JSON array"));
    return value.toArray();
}

// The array under `key`, or an empty one when the body is absent or null or lacks the key (or
// holds null there); any other value fails.
inline QJsonArray optionalArrayUnder(const HttpResponse& response, const QString& operation, const QString& key)
{
    if (response.data.isUndefined() || response.data.isNull())
        return {};
    const QJsonValue value = objectOf(response, operation).value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw DataError(operation, key, QStringLiteral("must be a JSON array"));
    return value.toArray();
}

inline QString requiredString(const QJsonObject& object, const QString& operation, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw DataError(operation, key, QStringLiteral("must be a string"));
    return value.toString();
}

// The object at `index` of a list; any other element fails.
inline QJsonObject elementObject(const QJsonArray& array, qsizetype index, const QString& operation,
                                 const QString& key)
{
    const QJsonValue value = array.at(index);
    if (!value.isObject())
        throw DataError(operation, QStringLiteral("%1[%2]").arg(key).arg(index), QStringLiteral("must be a JSON object"));
    return value.toObject();
}

// Every element read with `read(object)`; the first element that is no object, or that the
// reader rejects, fails the whole list.
template <class R, class Read>
QList<R> readEach(const QJsonArray& array, const QString& operation, const QString& key, Read read)
{
    QList<R> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = elementObject(array, i, operation, key);
        try {
            out.append(read(object));
        } catch (const DataError& error) {
            throw error.nestedIn(operation, QStringLiteral("%1[%2]").arg(key).arg(i));
        }
    }
    return out;
}

} // namespace ch::answers
