/*
 * Converts error reports between the ClientError struct and JSON, and derives a comparison text
 * from them. There are two writers, one building a Qt object and one building text with a fixed
 * key order, and a single set of reading rules, because the text reader parses and then hands over
 * to the object reader. Reading is strict about types but fills in defaults for most absent keys.
 */
#include "core/diagnostics/ClientError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include <nlohmann/json.hpp>

namespace ch {
namespace {

// Copies a Qt JSON tree recursively into the ordered library's form. Objects nested in the context
// arrive in QJsonObject's sorted key order and keep it; the report's own key order is set by
// toJsonString.
nlohmann::ordered_json toOrdered(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: {
        // The library prints a double holding 3 as 3.0, so whole values are passed on as integers:
        // 3 is written as 3, while 2.5 stays a double.
        const double d = value.toDouble();
        if (d == double(qint64(d)) && std::abs(d) < 9e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String: return value.toString().toStdString();
    case QJsonValue::Array: {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const QJsonValue& element : value.toArray())
            out.push_back(toOrdered(element));
        return out;
    }
    case QJsonValue::Object: {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out[it.key().toStdString()] = toOrdered(it.value());
        return out;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    // Null and undefined values both end up as JSON null.
    return nullptr;
}

// Reads an optional text field; false when the key holds another type.
bool readText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent key is a success and leaves `out` as it was. An explicit JSON null is not
    // undefined, so it falls through to the string check and fails.
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

QJsonObject ClientError::toJson() const
{
    QJsonObject out{{QStringLiteral("ts"), ts},
                    {QStringLiteral("level"), level},
                    {QStringLiteral("errorType"), errorType},
                    {QStringLiteral("message"), message}};
    if (stackTrace)
        out.insert(QStringLiteral("stackTrace"), *stackTrace);
    if (context)
        out.insert(QStringLiteral("context"), *context);
    // The table points at the members, so no text is copied to build it. A field that is set but
    // empty is still written; only an unset one is skipped.
    const std::pair<const char*, const std::optional<QString>*> rest[] = {
        {"buildNumber", &buildNumber}, {"gitSha", &gitSha}, {"platform", &platform},
        {"osVersion", &osVersion}, {"appEnv", &appEnv}};
    for (const auto& [key, value] : rest) {
        if (*value)
            out.insert(QLatin1String(key), **value);
    }
    return out;
}

QByteArray ClientError::toJsonString() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["ts"] = ts.toStdString();
    out["level"] = level.toStdString();
    out["errorType"] = errorType.toStdString();
    out["message"] = message.toStdString();
    if (stackTrace)
        out["stackTrace"] = stackTrace->toStdString();
    if (context)
        out["context"] = toOrdered(*context);
    // The order of this table is the order in the text, unlike in toJson, where the object sorts
    // its keys anyway.
    const std::pair<const char*, const std::optional<QString>*> rest[] = {
        {"buildNumber", &buildNumber}, {"gitSha", &gitSha}, {"platform", &platform},
        {"osVersion", &osVersion}, {"appEnv", &appEnv}};
    for (const auto& [key, value] : rest) {
        if (*value)
            out[key] = (*value)->toStdString();
    }
    // The -1 keeps the text on one line. With `replace`, invalid UTF-8 becomes the replacement
    // character, where the library's default handler would throw.
    return QByteArray::fromStdString(out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<ClientError> ClientError::fromJson(const QJsonObject& object)
{
    const QJsonValue ts = object.value(QStringLiteral("ts"));
    if (!ts.isString())
        return std::nullopt;
    ClientError out;
    out.ts = ts.toString();
    std::optional<QString> level, errorType, message;
    if (!readText(object, "level", level) || !readText(object, "errorType", errorType)
        || !readText(object, "message", message) || !readText(object, "stackTrace", out.stackTrace)
        || !readText(object, "buildNumber", out.buildNumber) || !readText(object, "gitSha", out.gitSha)
        || !readText(object, "platform", out.platform) || !readText(object, "osVersion", out.osVersion)
        || !readText(object, "appEnv", out.appEnv)) {
        return std::nullopt;
    }
    // Defaults apply only to absent keys: a stored empty level stays empty rather than turning
    // into "error".
    out.level = level.value_or(QStringLiteral("error"));
    out.errorType = errorType.value_or(QStringLiteral("Unknown"));
    out.message = message.value_or(QString());
    const QJsonValue context = object.value(QStringLiteral("context"));
    // A context of null is present but not an object, so it rejects the whole report.
    if (!context.isUndefined()) {
        if (!context.isObject())
            return std::nullopt;
        out.context = context.toObject();
    }
    return out;
}

std::optional<ClientError> ClientError::fromJsonString(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Text that parses but has an array at the top level is refused as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

// Leaves out the time, the context and the build facts, so repeats of one failure give equal
// texts. Stacks that differ only below their first line also compare equal.
QString ClientError::fingerprint() const
{
    QString firstLine;
    if (stackTrace) {
        const qsizetype end = stackTrace->indexOf(u'\n');
        firstLine = (end < 0 ? *stackTrace : stackTrace->left(end)).trimmed();
    }
    // The separators keep field borders distinct: "ab" with "c" differs from "a" with "bc".
    // Without a stack the text still ends in the second NUL.
    return errorType + QChar(u'\0') + message + QChar(u'\0') + firstLine;
}

} // namespace ch
