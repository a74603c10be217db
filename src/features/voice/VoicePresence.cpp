/*
 * Keeps the map of who is in which voice channel by folding gateway events into it. Every client
 * in the current set is listened to, and each event passes through applyVoicePresence, which
 * builds a new map from the old one.
 */
#include "features/voice/VoicePresence.h"

#include "core/websocket/GatewayProviders.h"
#include "features/voice/VoiceLog.h"

namespace ch {

VoicePresence applyVoicePresence(const VoicePresence& presence, const VoiceStateUpdateEvent& event)
{
    QList<VoiceParticipant> list;
    list.reserve(event.participants.size());
    for (const QJsonValue& value : event.participants) {
        try {
            list.append(VoiceParticipant::fromJson(value.toObject()));
        } catch (const std::exception& e) {
            qCDebug(lcVoiceSession) << "[voice] a participant of the voice presence could not be read:" << e.what();
        }
    }
    VoicePresence next = presence;
    // This tests the parsed list, so an event whose participants are all unreadable also removes
    // the channel.
    if (list.isEmpty())
        next.remove(event.channelId);
    else
        next.insert(event.channelId, std::move(list));
    return next;
}

VoicePresenceNotifier::VoicePresenceNotifier(Ref& ref) : Notifier(VoicePresence{})
{
    ref.listen(csGatewayClientsProvider, [this](const auto*, const CsGatewayClientsPtr& clients) { follow(clients); });
    follow(ref.read(csGatewayClientsProvider));
    QObject::connect(this, &NotifierBase::disposed, this, [this] { subs_.clear(); });
}

void VoicePresenceNotifier::follow(const CsGatewayClientsPtr& clients)
{
    // The old subscriptions go first, also when there are no clients now; otherwise a client in
    // both sets would deliver each event twice.
    subs_.clear();
    if (!clients)
        return;
    for (const auto& entry : clients->entries)
        subs_.push_back(entry.second->voiceStates().listen([this](const VoiceStateUpdateEvent& e) { apply(e); }));
}

} // namespace ch
