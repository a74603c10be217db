/*
 * Hands out server voice through the shared voice contracts, as a list of provider overrides. The
 * callbacks capture the container instead of the Ref and look up the notifier when they are
 * called, so each call reaches the session that the container holds at that moment. Joining is
 * started and left to run, while leaving returns its task for the caller to await.
 */
#include "features/voice/VoiceContracts.h"

#include "features/common/VoiceContract.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTask.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

namespace ch {

std::vector<Override> voiceContracts()
{
    return {
        overrideWith(serverVoiceConnectedProvider, [](Ref& ref) -> ServerVoiceConnected {
            ProviderContainer* container = &ref.container();
            // Not built yet means never joined; reading would build the session and its room.
            return [container] { return container->exists(voiceNotifierProvider) && container->read(voiceNotifierProvider).connected; };
        }),
        overrideWith(joinServerVoiceProvider, [](Ref& ref) -> JoinServerVoice {
            ProviderContainer* container = &ref.container();
            return [container](const QString& serverId, const QString& channelId) {
                // The contract returns nothing to await, so runVoiceTask takes over the join under
                // the label "join".
                runVoiceTask(container->read(voiceNotifierProvider.notifier()).join(serverId, channelId), "join");
            };
        }),
        overrideWith(leaveServerVoiceProvider, [](Ref& ref) -> LeaveServerVoice {
            ProviderContainer* container = &ref.container();
            return [container] { return container->read(voiceNotifierProvider.notifier()).leave(); };
        }),
        overrideWith(sharedVoiceSettingsProvider, [](Ref& ref) { return ref.watch(voiceSettingsProvider); }),
        overrideWith(forgetInputDeviceProvider, [](Ref& ref) -> ForgetInputDevice {
            ProviderContainer* container = &ref.container();
            return [container] { container->read(voiceSettingsProvider.notifier()).setInputDevice(std::nullopt); };
        }),
    };
}

} // namespace ch
