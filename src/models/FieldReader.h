#pragma once

// Key-by-key reading of answer objects whose rules do not fit a field list: every getter treats
// an absent key and null alike and throws DataError when the value has another JSON type. The
// values themselves are taken as the records take them (QtIn in JsonIn.h).

#include "models/DataError.h"
#include "models/DateTime.h"
#include "models/JsonIn.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

namespace ch::detail {

class FieldReader {
public:
    FieldReader(QString record, const QJsonObject& object) : m_record(std::move(record)), m_object(object) {}

    bool has(const QString& key) const { return !isNull(m_object.value(key)); }

    std::optional<QString> textOrNone(const QString& key) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!v.isString())
            fail(key, QStringLiteral("expected a string"));
        return v.toString();
    }
    QString text(const QString& key) const {
        const std::optional<QString> v = textOrNone(key);
        if (!v)
            fail(key, QStringLiteral("required key is missing"));
        return *v;
    }
    QString textOr(const QString& key, const QString& fallback) const { return textOrNone(key).value_or(fallback); }

    std::optional<bool> boolOrNone(const QString& key) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!v.isBool())
            fail(key, QStringLiteral("expected true or false"));
        return v.toBool();
    }

    // A number by the records' own rule: integers exactly, fractions truncated toward zero, and
    // a number no 64-bit integer holds fails like a value of another type.
    std::optional<qint64> wholeOrNone(const QString& key) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return std::nullopt;
        std::int64_t out = 0;
        if (!QtIn::integer(v, out))
            fail(key, QStringLiteral("expected a number"));
        return qint64(out);
    }

    std::optional<QJsonArray> arrayOrNone(const QString& key) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!v.isArray())
            fail(key, QStringLiteral("expected an array"));
        return v.toArray();
    }
    std::optional<QJsonObject> objectOrNone(const QString& key) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return std::nullopt;
        if (!v.isObject())
            fail(key, QStringLiteral("expected an object"));
        return v.toObject();
    }

    // A date text; none when absent, null or not a valid date (a value that is no text throws).
    std::optional<DateTime> lenientDate(const QString& key) const {
        const std::optional<QString> t = textOrNone(key);
        return t ? DateTime::parseIso(*t) : std::nullopt;
    }
    // A date text that must be present and valid.
    DateTime date(const QString& key) const {
        const QString t = text(key);
        const std::optional<DateTime> d = DateTime::parseIso(t);
        if (!d)
            fail(key, QStringLiteral("is not an ISO-8601 date"));
        return *d;
    }

    [[noreturn]] void fail(const QString& key, const QString& reason) const { throw DataError(m_record, key, reason); }

private:
    static bool isNull(const QJsonValue& v) { return v.isNull() || v.isUndefined(); }

    QString m_record;
    const QJsonObject& m_object;
};

} // namespace ch::detail
