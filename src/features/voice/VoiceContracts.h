#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// Server voice behind its contracts (features/common/VoiceContract.h).
std::vector<Override> voiceContracts();

} // namespace ch
