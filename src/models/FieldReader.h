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
#include <QList>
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

    qint64 whole(const QString& key) const {
        const std::optional<qint64> v = wholeOrNone(key);
        if (!v)
            fail(key, QStringLiteral("required key is missing"));
        return *v;
    }

    double realOr(const QString& key, double fallback) const {
        const QJsonValue v = m_object.value(key);
        if (isNull(v))
            return fallback;
        if (!v.isDouble())
            fail(key, QStringLiteral("expected a number"));
        return v.toDouble();
    }
    // A list of numbers; empty when absent and not required.
    QList<double> reals(const QString& key, bool required) const {
        const std::optional<QJsonArray> a = arrayOrNone(key);
        if (!a) {
            if (required)
                fail(key, QStringLiteral("required key is missing"));
            return {};
        }
        QList<double> out;
        out.reserve(a->size());
        for (qsizetype i = 0; i < a->size(); ++i) {
            if (!a->at(i).isDouble())
                fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), QStringLiteral("expected a number"));
            out.append(a->at(i).toDouble());
        }
        return out;
    }

    // A list of records; empty when absent. An element's own fault names its place in the list.
    template <class R>
    QList<R> records(const QString& key) const {
        QList<R> out;
        const std::optional<QJsonArray> a = arrayOrNone(key);
        if (!a)
            return out;
        out.reserve(a->size());
        for (qsizetype i = 0; i < a->size(); ++i) {
            const QString at = key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (!a->at(i).isObject())
                fail(at, QStringLiteral("expected an object"));
            try {
                out.append(R::fromJson(a->at(i).toObject()));
            } catch (const DataError& e) {
                throw e.nestedIn(m_record, at);
            }
        }
        return out;
    }
    template <class R>
    std::optional<R> recordOrNone(const QString& key) const {
        const std::optional<QJsonObject> o = objectOrNone(key);
        if (!o)
            return std::nullopt;
        try {
            return R::fromJson(*o);
        } catch (const DataError& e) {
            throw e.nestedIn(m_record, key);
        }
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
        const std::optional<DateTime> d = dateOrNone(key);
        if (!d)
            fail(key, QStringLiteral("required key is missing"));
        return *d;
    }
    // A date text; none when absent or null, but a text that is no valid date throws.
    std::optional<DateTime> dateOrNone(const QString& key) const {
        const std::optional<QString> t = textOrNone(key);
        if (!t)
            return std::nullopt;
        const std::optional<DateTime> d = DateTime::parseIso(*t);
        if (!d)
            fail(key, QStringLiteral("is not an ISO-8601 date"));
        return d;
    }

    [[noreturn]] void fail(const QString& key, const QString& reason) const { throw DataError(m_record, key, reason); }

private:
    static bool isNull(const QJsonValue& v) { return v.isNull() || v.isUndefined(); }

    QString m_record;
    const QJsonObject& m_object;
};

} // namespace ch::detail
