#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The mentions store behind its contracts (features/common/MentionsContract.h,
// SelfHeldRolesContract.h).
std::vector<Override> mentionsContracts();

} // namespace ch
