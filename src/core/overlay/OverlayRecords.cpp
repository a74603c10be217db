/*
 * Turns the overlay's records into JSON text and reads them, and the process's events, from
 * decoded JSON objects. Writing uses an ordered JSON type, so keys come out in the order they are
 * assigned; reading uses Qt's JSON values. The readers share one rule: a missing or null optional
 * field keeps its default, while a value of the wrong type rejects the whole record with nullopt.
 * Two fields are exempt and simply ignored when their type is wrong: the older "speaking" flag and
 * "monitor_count".
 */
#include "core/overlay/OverlayRecords.h"

#include <QJsonValue>

#include <nlohmann/json.hpp>

#include <cmath>

namespace ch {

namespace {

using Json = nlohmann::ordered_json;

// OverlaySpeaker::fromJson compares with these same names, so both must change together. speaking
// is the fallback here, as it is there for an unknown name.
const char* stateName(OverlayEntryState s)
{
    switch (s) {
    case OverlayEntryState::recent: return "recent";
    case OverlayEntryState::silent: return "silent";
    case OverlayEntryState::speaking: break;
    }
    return "speaking";
}

// An absent text becomes null and an empty one stays an empty string, so the two remain distinct
// when read back.
Json optionalText(const std::optional<QString>& s)
{
    return s ? Json(s->toStdString()) : Json(nullptr);
}

// A number or null (null: none); false when the value is of another type.
bool readNumber(const QJsonObject& json, const char* key, std::optional<double>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble())
        return false;
    out = v.toDouble();
    return true;
}

// Same contract as readNumber: for a missing or null key it returns true and leaves out untouched,
// so the caller's default stands.
bool readOptionalText(const QJsonObject& json, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

} // namespace

QByteArray OverlaySpeaker::toJsonText() const
{
    Json j;
    j["userId"] = userId.toStdString();
    j["name"] = name.toStdString();
    j["avatarUrl"] = optionalText(avatarUrl);
    j["state"] = stateName(state);
    return QByteArray::fromStdString(j.dump());
}

std::optional<OverlaySpeaker> OverlaySpeaker::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QStringLiteral("userId"));
    const QJsonValue name = json.value(QStringLiteral("name"));
    if (!id.isString() || !name.isString())
        return std::nullopt;
    OverlaySpeaker s{id.toString(), name.toString(), std::nullopt, OverlayEntryState::speaking};
    if (!readOptionalText(json, "avatarUrl", s.avatarUrl))
        return std::nullopt;
    const QJsonValue state = json.value(QStringLiteral("state"));
    // Only an absent or null state falls back to the older flag: "silent" together with a speaking
    // of true gives silent, and a state of 5 rejects the entry.
    if (!state.isUndefined() && !state.isNull()) {
        if (!state.isString())
            return std::nullopt;
        const QString n = state.toString();
        s.state = n == QLatin1String("recent") ? OverlayEntryState::recent
                  : n == QLatin1String("silent") ? OverlayEntryState::silent
                                                  : OverlayEntryState::speaking;
    } else {
        const QJsonValue speaking = json.value(QStringLiteral("speaking"));
        if (speaking.isBool() && !speaking.toBool())
            s.state = OverlayEntryState::silent;
    }
    return s;
}

QByteArray OverlayVideoCue::toJsonText() const
{
    Json j;
    j["userId"] = userId.toStdString();
    j["path"] = path.toStdString();
    j["durationMs"] = durationMs;
    j["width"] = width ? Json(*width) : Json(nullptr);
    j["height"] = height ? Json(*height) : Json(nullptr);
    j["displayWidth"] = displayWidth ? Json(*displayWidth) : Json(nullptr);
    return QByteArray::fromStdString(j.dump());
}

std::optional<OverlayVideoCue> OverlayVideoCue::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QStringLiteral("userId"));
    const QJsonValue path = json.value(QStringLiteral("path"));
    if (!id.isString() || !path.isString())
        return std::nullopt;
    OverlayVideoCue c{id.toString(), path.toString(), 7000, std::nullopt, std::nullopt, std::nullopt};
    // These three are read as doubles first because the record stores ints; displayWidth stays a
    // double and is read straight into the record.
    std::optional<double> duration, width, height;
    if (!readNumber(json, "durationMs", duration) || !readNumber(json, "width", width) || !readNumber(json, "height", height) ||
        !readNumber(json, "displayWidth", c.displayWidth))
        return std::nullopt;
    // Drops the fraction toward zero: 1999.9 becomes 1999.
    auto truncated = [](double d) { return int(std::trunc(d)); };
    if (duration)
        c.durationMs = truncated(*duration);
    if (width)
        c.width = truncated(*width);
    if (height)
        c.height = truncated(*height);
    return c;
}

std::optional<OverlayEvent> tryParseOverlayEvent(const QJsonObject& json)
{
    const QJsonValue type = json.value(QStringLiteral("type"));
    if (!type.isString())
        return std::nullopt; // missing, null or of the wrong type
    if (type.toString() == QLatin1String("ready"))
        return OverlayReadyEvent{};
    if (type.toString() != QLatin1String("capability"))
        return std::nullopt;
    const QJsonValue supported = json.value(QStringLiteral("supported"));
    if (!supported.isBool())
        return std::nullopt;
    OverlayCapabilityEvent e;
    e.supported = supported.toBool();
    const QJsonValue monitors = json.value(QStringLiteral("monitor_count"));
    // The test comes before the truncation: 0.9 keeps the default 1, and 2.9 gives 2. A count that
    // is not a number also keeps 1.
    if (monitors.isDouble() && monitors.toDouble() >= 1)
        e.monitorCount = int(std::trunc(monitors.toDouble()));
    if (!readOptionalText(json, "reason", e.reason))
        return std::nullopt;
    return e;
}

} // namespace ch
