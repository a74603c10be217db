#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The presence store behind the presence contracts (features/common/PresenceContract.h).
std::vector<Override> presenceContracts();

} // namespace ch
