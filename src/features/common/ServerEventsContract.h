#pragma once

// The feed of server events from the gateways into the server list, which the servers feature
// runs while something listens to this provider (the shell, while it is shown).

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

namespace ch {

inline const Provider<bool> serverEventsFeedProvider{
    "serverEventsFeedProvider", [](Ref&) -> bool { unwiredContract("serverEventsFeedProvider"); }, AutoDispose};

} // namespace ch
