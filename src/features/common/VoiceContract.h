#pragma once

// What other features ask of server voice, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

#include <QString>

#include <functional>

namespace ch {

// Whether the user is connected to a server voice channel; false while voice has not started
// (asking never starts it).
using ServerVoiceConnected = std::function<bool()>;

inline const Provider<ServerVoiceConnected> serverVoiceConnectedProvider{
    "serverVoiceConnectedProvider", [](Ref&) -> ServerVoiceConnected { unwiredContract("serverVoiceConnectedProvider"); }};

// Joins a server voice channel; a failed join shows its error in the voice state.
using JoinServerVoice = std::function<void(const QString& serverId, const QString& channelId)>;

inline const Provider<JoinServerVoice> joinServerVoiceProvider{
    "joinServerVoiceProvider", [](Ref&) -> JoinServerVoice { unwiredContract("joinServerVoiceProvider"); }};

} // namespace ch
