/*
 * Filters soundboard events out of the gateway stream and forwards them to the present store.
 */
#include "features/soundboard/SoundboardGatewayFeed.h"

#include "features/soundboard/SoundboardNotifier.h"

namespace ch {

Subscription feedSoundboard(EventStream<GatewayEvent>& events, std::function<SoundboardNotifier*()> store,
                            std::function<std::optional<QString>()> currentChannel)
{
    return events.listen([store = std::move(store), currentChannel = std::move(currentChannel)](const GatewayEvent& event) {
        const auto* soundboard = std::get_if<SoundboardGatewayEvent>(&event);
        if (!soundboard)
            return;
        // The channel is asked for first: without one the store is not even looked up, and a
        // disposed store drops the event as well.
        const std::optional<QString> channel = currentChannel();
        SoundboardNotifier* target = channel ? store() : nullptr;
        if (target && !target->isDisposed())
            target->handleGatewayEvent(soundboard->type, soundboard->data, channel);
    });
}

} // namespace ch
