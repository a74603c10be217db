#include "app/SoundboardVoiceLink.h"

#include "core/state/DetachedTask.h"
#include "features/soundboard/SoundboardGatewayFeed.h"
#include "features/soundboard/SoundboardIgnoreNotifier.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/soundboard/SoundboardShortcuts.h"
#include "core/storage/PreferenceStore.h"
#include "features/users/UserActions.h"
#include "features/voice/VoiceProviders.h"

#include <memory>

namespace ch {

namespace {

// A raised trigger plays the sound (else the combo) of its first enabled assignment.
void installTriggerFiring(ProviderContainer* c)
{
    c->read(voiceNotifierProvider.notifier()).onSoundboardTrigger =
        [c](const QString& serverId, const QString& channelId, SoundboardTrigger trigger,
            std::optional<QString> joiningUserId) {
            const std::optional<SoundboardTriggerAssignment> fired =
                checkTrigger(*c->read(preferenceStoreProvider), serverId, trigger, joiningUserId);
            if (!fired || !fired->enabled)
                return;
            SoundboardNotifier& store = c->read(soundboardNotifierProvider.notifier());
            if (fired->soundId)
                startDetached(store.playSound(serverId, channelId, *fired->soundId));
            else if (fired->comboId)
                startDetached(store.playCombo(serverId, channelId, *fired->comboId));
        };
}

} // namespace

std::vector<Subscription> linkSoundboardToVoice(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    std::vector<Subscription> kept;
    installTriggerFiring(c);
    kept.push_back(c->listen(voiceNotifierProvider, [c](const VoiceChannelState* previous, const VoiceChannelState& next) {
        // A rebuilt voice store (another account) gets the trigger firing with its first state,
        // long before a mute can raise one.
        installTriggerFiring(c);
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
