#include "app/SoundboardVoiceLink.h"

#include "core/state/DetachedTask.h"
#include "features/soundboard/SoundboardGatewayFeed.h"
#include "features/soundboard/SoundboardIgnoreNotifier.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/users/UserActions.h"
#include "features/voice/VoiceProviders.h"

#include <memory>

namespace ch {

std::vector<Subscription> linkSoundboardToVoice(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    std::vector<Subscription> kept;
    kept.push_back(c->listen(voiceNotifierProvider, [c](const VoiceChannelState* previous, const VoiceChannelState& next) {
        const bool wasConnected = previous && previous->connected;
        const bool wasDeafened = previous && previous->selfDeafened;
        SoundboardNotifier& store = c->read(soundboardNotifierProvider.notifier());
        if (!wasConnected && next.connected && next.serverId)
            startDetached(store.loadLibrary(*next.serverId));
        if ((wasConnected && !next.connected) || (!wasDeafened && next.selfDeafened))
            store.stopAll();
    }));
    auto feed = std::make_shared<Subscription>();
    kept.push_back(c->listen(
        voiceGatewayClientProvider,
        [c, feed](const std::shared_ptr<CsGatewayClient>*, const std::shared_ptr<CsGatewayClient>& client) {
            feed->cancel();
            if (!client)
                return;
            *feed = feedSoundboard(
                client->events(), [c] { return &c->read(soundboardNotifierProvider.notifier()); },
                [c]() -> std::optional<QString> {
                    const VoiceChannelState& voice = c->read(voiceNotifierProvider);
                    if (!voice.connected || voice.selfDeafened)
                        return std::nullopt;
                    return voice.channelId;
                });
        },
        FireImmediately));
    kept.push_back(Subscription([feed] { feed->cancel(); }));
    return kept;
}

namespace {

class SoundboardIgnoreAdapter final : public SoundboardIgnoreService {
public:
    explicit SoundboardIgnoreAdapter(Ref& ref) : ref_(ref) {}
    bool isIgnored(const QString& userId) const override
    {
        return ref_.read(soundboardIgnoredUsersProvider).contains(userId);
    }
    QCoro::Task<void> toggle(QString userId) override
    {
        ref_.read(soundboardIgnoredUsersProvider.notifier()).toggle(userId);
        co_return;
    }

private:
    Ref& ref_;
};

} // namespace

void installSoundboardIgnoreService(ProviderContainer& container)
{
    container.addOverride(overrideWith(soundboardIgnoreServiceProvider, [](Ref& ref) -> std::shared_ptr<SoundboardIgnoreService> {
        return std::make_shared<SoundboardIgnoreAdapter>(ref);
    }));
}

} // namespace ch
