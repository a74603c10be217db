#pragma once

#include "core/state/Providers.h"

#include <vector>

namespace ch {

// The server stores behind their contracts (features/common/MemberModerationContract.h,
// ServerRosterContract.h, ServerEventsContract.h).
std::vector<Override> serverContracts();

} // namespace ch
