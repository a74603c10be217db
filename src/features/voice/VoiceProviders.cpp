/*
 * Builds the voice session and two values derived from its place: the gateway client to talk
 * through and the configuration of its channel. The session builder creates the notifier, attaches
 * the wiring and registers what is reset when the user's session ends. The derived builders watch
 * activeVoiceSessionProvider, which the wiring writes with each state.
 */
#include "features/voice/VoiceProviders.h"

#include "core/auth/UserSession.h"
#include "core/media/MediaEngineProvider.h"
#include "core/servers/ServerState.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ChannelContract.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceSessionWiring.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"
#include "models/Channel.h"

namespace ch {
namespace detail {

std::unique_ptr<VoiceNotifier> buildVoiceNotifier(Ref& ref)
{
    // Server voice ends with the user's session (its room is disconnected), and the rosters of the
    // previous user's servers are forgotten.
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(45, QStringLiteral("voice"), [](ProviderContainer& c) {
            c.invalidate(voiceNotifierProvider);
            c.invalidate(voicePresenceProvider);
            c.invalidate(whisperGroupProvider);
        });
    auto notifier = std::make_unique<VoiceNotifier>(ref.read(mediaEngineProvider));
    new VoiceSessionWiring(ref, *notifier); // a child of the notifier
    return notifier;
}

std::shared_ptr<CsGatewayClient> buildVoiceGatewayClient(Ref& ref)
{
    // The wiring reads this client while the notifier is still being built, so watching
    // voiceNotifierProvider here would make the notifier depend on itself.
    const ActiveVoiceSession session = ref.watch(activeVoiceSessionProvider);
    if (!session.serverId)
        return ref.watch(activeCsGatewayClientProvider);
    const CsGatewayClientsPtr clients = ref.watch(csGatewayClientsProvider);
    const Server* server = ref.watch(serverProvider).find(*session.serverId);
    // A session whose server or client set is not known gets no client; falling back to the
    // selected server could announce the channel to the wrong one.
    if (!clients || !server)
        return nullptr;
    return clients->find(server->csUrl());
}

std::optional<ChannelVoiceConfig> buildActiveVoiceChannelConfig(Ref& ref)
{
    const ActiveVoiceSession session = ref.watch(activeVoiceSessionProvider);
    if (!session.channelId)
        return std::nullopt;
    const Channel* channel = ref.watch(sharedChannelsProvider).findChannel(*session.channelId);
    if (!channel)
        return std::nullopt;
    return ChannelVoiceConfig::fromChannel(*channel);
}

} // namespace detail

QCoro::Task<bool> setDeepFilterEnabled(media::MediaEngine& engine, bool enabled)
{
    try {
        co_return co_await engine.setDeepFilterEnabled(enabled);
    } catch (...) {
        co_return false;
    }
}

} // namespace ch
