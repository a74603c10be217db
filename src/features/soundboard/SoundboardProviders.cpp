/*
 * Fills the soundboard store's services from other providers and passes them on when the store is
 * built.
 */
#include "features/soundboard/SoundboardProviders.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "features/soundboard/SoundboardIgnoreNotifier.h"

namespace ch {

const NotifierProvider<SoundboardNotifier> soundboardNotifierProvider{
    "soundboardNotifierProvider", [](Ref& ref) {
        // The value is not used; the call is there so that a change of user id builds the store
        // again.
        ref.watch(currentUserIdProvider);
        SoundboardNotifier::Services services;
        services.createPlayer = createPlatformMediaPlayer;
        // This lambda and the next read at each call, so they get the client and ignore list of
        // that moment; ref must outlive the store that holds them.
        services.api = [&ref] { return ref.read(apiClientProvider)->soundboard(); };
        services.isIgnored = [&ref](const QString& userId) {
            return ref.read(soundboardIgnoredUsersProvider).contains(userId);
        };
        services.cache = std::make_shared<SoundboardCache>(SoundboardCache::defaultDirectory(),
                                                           SoundboardCache::defaultFetcher());
        return std::make_unique<SoundboardNotifier>(std::move(services));
    }};

} // namespace ch
