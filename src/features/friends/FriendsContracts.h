#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The friends store behind the friends contracts (features/common/FriendsContract.h).
std::vector<Override> friendsContracts();

} // namespace ch
