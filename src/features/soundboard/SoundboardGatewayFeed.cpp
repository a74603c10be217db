#include "features/soundboard/SoundboardGatewayFeed.h"

#include "features/soundboard/SoundboardNotifier.h"

namespace ch {

Subscription feedSoundboard(EventStream<GatewayEvent>& events, QPointer<SoundboardNotifier> store,
                            std::function<std::optional<QString>()> currentChannel)
{
    return events.listen([store, currentChannel = std::move(currentChannel)](const GatewayEvent& event) {
        const auto* soundboard = std::get_if<SoundboardGatewayEvent>(&event);
        if (!soundboard || !store || store->isDisposed())
            return;
        const std::optional<QString> channel = currentChannel();
        if (channel)
            store->handleGatewayEvent(soundboard->type, soundboard->data, channel);
    });
}

} // namespace ch
