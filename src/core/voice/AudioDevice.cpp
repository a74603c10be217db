#include "core/voice/AudioDevice.h"

#include <algorithm>

namespace ch {

QList<AudioDevice> usableAudioDevices(const QList<AudioDevice>& devices)
{
    QList<AudioDevice> out;
    std::copy_if(devices.begin(), devices.end(), std::back_inserter(out), [](const AudioDevice& d) { return !d.id.isEmpty(); });
    return out;
}

std::optional<QString> resolveEffectiveInputId(const std::optional<QString>& storedId, const QList<AudioDevice>& devices)
{
    if (!storedId)
        return std::nullopt;
    const QList<AudioDevice> usable = usableAudioDevices(devices);
    if (usable.isEmpty())
        return storedId;
    const bool present = std::any_of(usable.begin(), usable.end(), [&](const AudioDevice& d) { return d.id == *storedId; });
    return present ? storedId : std::nullopt;
}

} // namespace ch
