#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"
#include "core/websocket/GatewayProviders.h"
#include "features/voice/VoiceChannelState.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

namespace ch {

// Voice channel id -> its participants (never empty), from the VOICE_STATE_UPDATE events of the
// community gateways; the roster under each voice channel reads one channel's list.
using VoicePresence = QHash<QString, QList<VoiceParticipant>>;

// The folding rule: the event's list replaces the channel's entry, an empty list removes it.
// Participant objects that cannot be read are left out (the rest of the list stands).
VoicePresence applyVoicePresence(const VoicePresence& presence, const VoiceStateUpdateEvent& event);

// Follows the gateway clients of all the user's servers (made anew when the clients are), so that
// a server's rosters are known when it is selected: a server sends who is in voice when its
// gateway session begins and then only changes. The map is kept across clients.
class VoicePresenceNotifier final : public Notifier<VoicePresence> {
    Q_OBJECT
public:
    explicit VoicePresenceNotifier(Ref& ref);
    void apply(const VoiceStateUpdateEvent& event) { setState(applyVoicePresence(state(), event)); }

private:
    void follow(const CsGatewayClientsPtr& clients);
    std::vector<Subscription> subs_;
};

inline const NotifierProvider<VoicePresenceNotifier> voicePresenceProvider{
    "voicePresenceProvider", [](Ref& ref) { return std::make_unique<VoicePresenceNotifier>(ref); }};

// One channel's participants (empty when nobody is in it); rebuilt only when that list changes.
inline const ProviderFamily<QList<VoiceParticipant>, QString> channelVoicePresenceProvider{
    "channelVoicePresenceProvider",
    [](Ref& ref, const QString& channelId) { return ref.watch(voicePresenceProvider).value(channelId); }, KeepAlive};

} // namespace ch
