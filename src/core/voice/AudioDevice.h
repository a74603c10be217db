#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ch {

struct AudioDevice {
    QString id;
    QString label;
    bool operator==(const AudioDevice&) const = default;
};

// The devices with a non-empty id, in their order.
QList<AudioDevice> usableAudioDevices(const QList<AudioDevice>& devices);

// The input device to open, or none for the system default: a stored id stands when there is
// nothing usable to check it against, and is dropped when the usable devices lack it.
std::optional<QString> resolveEffectiveInputId(const std::optional<QString>& storedId, const QList<AudioDevice>& devices);

} // namespace ch
