#pragma once

#include "core/state/Providers.h"
#include "features/soundboard/SoundboardNotifier.h"

namespace ch {

// The soundboard store of the signed-in user with the real players, REST area, ignore list and
// clip cache. Built anew when the user changes, so one account's library, volumes and badges never
// carry over to the next.
extern const NotifierProvider<SoundboardNotifier> soundboardNotifierProvider;

} // namespace ch
