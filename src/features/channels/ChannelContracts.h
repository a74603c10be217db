#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The channel store behind its contracts (features/common/ChannelContract.h).
std::vector<Override> channelContracts();

} // namespace ch
