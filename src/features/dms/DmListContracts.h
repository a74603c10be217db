#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The direct-message list store behind its contracts (features/common/DmListContract.h).
std::vector<Override> dmListContracts();

} // namespace ch
