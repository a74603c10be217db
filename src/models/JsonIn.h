#pragma once

// The two sources a record reads from: simdjson DOM values (pages from the services) and
// QJsonObject (small ad-hoc JSON). Both give the record readers the same small interface, so a
// record follows exactly the same rules whichever parser produced its input.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace ch {

namespace detail {
// Truncates toward zero; false for values no 64-bit integer can hold.
inline bool truncateToInt64(double d, std::int64_t& out) {
    if (!std::isfinite(d) || d <= -9223372036854775809.0 || d >= 9223372036854775808.0)
        return false;
    out = static_cast<std::int64_t>(d);
    return true;
}
} // namespace detail

struct SimdIn {
    using Value = simdjson::dom::element;
    using Object = simdjson::dom::object;

    static std::optional<Value> find(const Object& o, std::string_view key) {
        Value v;
        if (o.at_key(key).get(v) != simdjson::SUCCESS)
            return std::nullopt;
        return v;
    }
    static bool isNull(const Value& v) { return v.is_null(); }
    static bool string(const Value& v, QString& out) {
        std::string_view s;
        if (v.get_string().get(s) != simdjson::SUCCESS)
            return false;
        out = text(s);
        return true;
    }
    // Short texts repeat across a page (ids of servers and roles, statuses, privacy choices,
    // authors): they come from a small per-thread cache and share one QString.
    static QString text(std::string_view s);
    static bool stringView(const Value& v, std::string_view& out) {
        return v.get_string().get(out) == simdjson::SUCCESS;
    }
    static bool integer(const Value& v, std::int64_t& out) {
        switch (v.type()) {
        case simdjson::dom::element_type::INT64:
            return v.get_int64().get(out) == simdjson::SUCCESS;
        case simdjson::dom::element_type::UINT64: {
            std::uint64_t u = 0;
            if (v.get_uint64().get(u) != simdjson::SUCCESS || u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return false;
            out = static_cast<std::int64_t>(u);
            return true;
        }
        case simdjson::dom::element_type::DOUBLE: {
            double d = 0;
            return v.get_double().get(d) == simdjson::SUCCESS && detail::truncateToInt64(d, out);
        }
        default:
            return false;
        }
    }
    static bool boolean(const Value& v, bool& out) { return v.get_bool().get(out) == simdjson::SUCCESS; }
    static bool object(const Value& v, Object& out) { return v.get_object().get(out) == simdjson::SUCCESS; }
    // Calls f(element, index) for each element; false when v is not an array.
    template <class F>
    static bool forEach(const Value& v, F&& f) {
        simdjson::dom::array a;
        if (v.get_array().get(a) != simdjson::SUCCESS)
            return false;
        size_t i = 0;
        for (Value e : a)
            f(e, i++);
        return true;
    }
    static size_t arraySize(const Value& v) {
        simdjson::dom::array a;
        return v.get_array().get(a) == simdjson::SUCCESS ? a.size() : 0;
    }
    static QJsonValue toQJson(const Value& v);
};

struct QtIn {
    using Value = QJsonValue;
    using Object = QJsonObject;

    static std::optional<Value> find(const Object& o, std::string_view key) {
        const auto it = o.constFind(QLatin1StringView(key.data(), static_cast<qsizetype>(key.size())));
        if (it == o.constEnd())
            return std::nullopt;
        return it.value();
    }
    static bool isNull(const Value& v) { return v.isNull() || v.isUndefined(); }
    static bool string(const Value& v, QString& out) {
        if (!v.isString())
            return false;
        out = v.toString();
        return true;
    }
    static bool integer(const Value& v, std::int64_t& out) {
        if (!v.isDouble())
            return false;
        const QVariant var = v.toVariant(); // integers are kept exactly, only fractions are doubles
        if (var.typeId() == QMetaType::LongLong) {
            out = var.toLongLong();
            return true;
        }
        return detail::truncateToInt64(v.toDouble(), out);
    }
    static bool boolean(const Value& v, bool& out) {
        if (!v.isBool())
            return false;
        out = v.toBool();
        return true;
    }
    static bool object(const Value& v, Object& out) {
        if (!v.isObject())
            return false;
        out = v.toObject();
        return true;
    }
    template <class F>
    static bool forEach(const Value& v, F&& f) {
        if (!v.isArray())
            return false;
        const QJsonArray a = v.toArray();
        size_t i = 0;
        for (const QJsonValue& e : a)
            f(e, i++);
        return true;
    }
    static size_t arraySize(const Value& v) { return static_cast<size_t>(v.toArray().size()); }
    static QJsonValue toQJson(const Value& v) { return v; }
};

} // namespace ch
