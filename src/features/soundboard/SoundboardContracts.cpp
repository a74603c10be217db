/*
 * Binds the soundboard's event sink to its store; the store is looked up in the container for each
 * event, so the container must outlive the sink.
 */
#include "features/soundboard/SoundboardContracts.h"

#include "features/common/SoundboardContract.h"
#include "features/soundboard/SoundboardProviders.h"

namespace ch {

std::vector<Override> soundboardContracts()
{
    return {
        overrideWith(soundboardEventSinkProvider, [](Ref& ref) -> SoundboardEventSink {
            ProviderContainer* container = &ref.container();
            return [container](const QString& name, const QJsonObject& data, const std::optional<QString>& channelId) {
                container->read(soundboardNotifierProvider.notifier()).handleGatewayEvent(name, data, channelId);
            };
        }),
    };
}

} // namespace ch
