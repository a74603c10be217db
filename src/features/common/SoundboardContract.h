#pragma once

// What other features hand to the soundboard, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// One soundboard gateway operation heard where the user is (channelId: the channel or call the
// user is in now, none when in none), played as the soundboard plays its own.
using SoundboardEventSink =
    std::function<void(const QString& name, const QJsonObject& data, const std::optional<QString>& channelId)>;

inline const Provider<SoundboardEventSink> soundboardEventSinkProvider{
    "soundboardEventSinkProvider", [](Ref&) -> SoundboardEventSink { unwiredContract("soundboardEventSinkProvider"); }};

} // namespace ch
