#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

namespace ch {

enum class OverlayEntryState { speaking, recent, silent };

// One person shown by the speaker overlay.
struct OverlaySpeaker {
    QString userId;
    QString name;
    std::optional<QString> avatarUrl;
    OverlayEntryState state = OverlayEntryState::speaking;
    bool operator==(const OverlaySpeaker&) const = default;

    // {"userId", "name", "avatarUrl", "state"} in this order (write with toJsonText to keep it).
    QByteArray toJsonText() const;
    // "state" wins when present (an unknown name is speaking); without it the older truth value
    // "speaking" decides (missing or true: speaking, false: silent).
    static std::optional<OverlaySpeaker> fromJson(const QJsonObject& json);
};

// A soundboard video to be played beside a speaker's entry.
struct OverlayVideoCue {
    QString userId;
    QString path;
    int durationMs = 7000;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<double> displayWidth;
    bool operator==(const OverlayVideoCue&) const = default;

    QByteArray toJsonText() const;
    static std::optional<OverlayVideoCue> fromJson(const QJsonObject& json);
};

struct OverlayReadyEvent {
    bool operator==(const OverlayReadyEvent&) const = default;
};
struct OverlayCapabilityEvent {
    bool supported = true;
    std::optional<QString> reason;
    int monitorCount = 1;
    bool operator==(const OverlayCapabilityEvent&) const = default;
};

// A message of the overlay process.
using OverlayEvent = std::variant<OverlayReadyEvent, OverlayCapabilityEvent>;

// One decoded JSON object of the overlay process; none for an unknown type or a value of the
// wrong type.
std::optional<OverlayEvent> tryParseOverlayEvent(const QJsonObject& json);

// Whether the overlay can be shown here.
struct OverlayCapability {
    bool supported = true;
    std::optional<QString> reason;
    int monitorCount = 1;
    bool operator==(const OverlayCapability&) const = default;
};

} // namespace ch
