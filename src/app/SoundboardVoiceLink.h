#pragma once

#include "core/state/ProviderContainer.h"
#include "core/state/Subscription.h"

#include <vector>

namespace ch {

// Server voice and the soundboard store: the library loads when voice connects, every clip stops
// on deafen and on disconnect, and the soundboard operations of the voice server's gateway reach
// the store with the voice channel while connected and not deafened; a raised trigger (mute,
// unmute, screen share) plays its stored assignment.
std::vector<Subscription> linkSoundboardToVoice(ProviderContainer& container);

// The user menu's "Ignore soundboard" goes to the soundboard's own ignore list. Before the first
// read of the user actions.
void installSoundboardIgnoreService(ProviderContainer& container);

} // namespace ch
