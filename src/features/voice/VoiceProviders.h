#pragma once

#include "core/state/Providers.h"
#include "core/voice/VoiceSettings.h"
#include "core/websocket/CsGatewayClient.h"
#include "features/voice/VoiceNotifier.h"

#include <functional>
#include <memory>
#include <optional>

namespace ch {

// Where server voice is: the channel and server of the voice state, both none when idle.
struct ActiveVoiceSession {
    std::optional<QString> channelId;
    std::optional<QString> serverId;
    bool operator==(const ActiveVoiceSession&) const = default;
};

namespace detail {
std::unique_ptr<VoiceNotifier> buildVoiceNotifier(Ref& ref);
std::shared_ptr<CsGatewayClient> buildVoiceGatewayClient(Ref& ref);
std::optional<ChannelVoiceConfig> buildActiveVoiceChannelConfig(Ref& ref);
} // namespace detail

// The server voice session, with its room, wired to REST, the gateway, sounds, settings and
// hotkeys. Lives as long as the container.
inline const NotifierProvider<VoiceNotifier> voiceNotifierProvider{"voiceNotifierProvider", &detail::buildVoiceNotifier};

inline const Provider<bool> voiceConnectedProvider{
    "voiceConnectedProvider", [](Ref& ref) { return ref.watch(voiceNotifierProvider).connected; }};

// Written by the voice wiring with every voice state.
inline const StateProvider<ActiveVoiceSession> activeVoiceSessionProvider{"activeVoiceSessionProvider",
                                                                          ActiveVoiceSession{}};

// The voice configuration of the channel of the active session, from the channel list; none
// without a session channel or when the list does not hold it.
inline const Provider<std::optional<ChannelVoiceConfig>> activeVoiceChannelConfigProvider{
    "activeVoiceChannelConfigProvider", &detail::buildActiveVoiceChannelConfig};

// The gateway client server voice talks through: the one of the voice session's own server while
// there is a session, so that announcements and moves stay with the server that owns the channel
// when the user selects another server; the selected server's client otherwise.
inline const Provider<std::shared_ptr<CsGatewayClient>> voiceGatewayClientProvider{"voiceGatewayClientProvider",
                                                                                   &detail::buildVoiceGatewayClient};

// Invokes the engine's "setDeepFilterEnabled" with {"enabled": enabled}; false on any failure.
QCoro::Task<bool> setDeepFilterEnabled(media::MediaEngine& engine, bool enabled);

} // namespace ch
