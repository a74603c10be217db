#pragma once

#include "models/Soundboard.h"

#include <QMap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ch {

// What the soundboard store holds: the library loaded last, a soundboard volume per sender, and
// the badge and animation of every sender whose clip is playing (null once it ended).
struct SoundboardState {
    std::optional<SoundboardLibrary> library;
    bool isLoading = false;
    QMap<QString, double> userVolumes;  // a sender without entry counts 1.0
    QMap<QString, std::optional<SoundboardAnimation>> activeAnimations;
    QMap<QString, std::optional<QString>> activeEmojis;
    // The number of each sender's latest play that carried an animation: it tells a new play of
    // the same animation from the same play seen again.
    QMap<QString, quint64> animationPlays;

    bool operator==(const SoundboardState&) const = default;

    double volumeOf(const QString& userId) const { return userVolumes.value(userId, 1.0); }
};

// A volume held within 0..1; a value that is no number counts as silence.
inline double clampVolume(double volume)
{
    return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

} // namespace ch
