#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The soundboard behind its contracts (features/common/SoundboardContract.h).
std::vector<Override> soundboardContracts();

} // namespace ch
