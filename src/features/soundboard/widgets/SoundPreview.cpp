/*
 * Finds a playable address for a sound, from the sound itself or else by a status request, and
 * plays it; sound and volume are coroutine-owned copies, so the caller need not outlive the
 * request.
 */
#include "features/soundboard/widgets/SoundPreview.h"

#include "core/api/SoundboardApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/audio/ClipPlayer.h"
#include "core/state/ProviderContainer.h"
#include "features/soundboard/SoundboardLog.h"

#include <algorithm>

namespace ch {

QCoro::Task<void> previewSound(ProviderContainer* container, SoundboardSound sound, bool own, double volume)
{
    QString url = sound.url.value_or(QString());
    if (url.isEmpty()) {
        try {
            const auto api = container->read(apiClientProvider)->soundboard();
            const SoundboardSound fetched = own ? co_await api->getUserSoundStatus(sound.soundId)
                                                : co_await api->getSoundStatus(sound.soundId);
            url = fetched.url.value_or(QString());
        } catch (const std::exception& e) {
            qCInfo(lcSoundboard) << "preview status fetch failed:" << e.what();
            co_return;
        }
    }
    // The address may still be empty after the request. Stored volumes can exceed 1.0, but the
    // preview stops there: 1.5 plays at 1.0.
    if (!url.isEmpty())
        playAudioPreview(url, std::clamp(volume, 0.0, 1.0));
}

} // namespace ch
