#pragma once

#include "core/state/ProviderContainer.h"
#include "core/state/Subscription.h"

#include <vector>

namespace ch {

// Server voice ends a running direct-message call when it connects, and the shared session view
// shows the call while there is no server voice. Before the first read of the voice providers.
void installDmCalls(ProviderContainer& container);

// The operating-system call notification's accept and decline reach the call controller and the
// ringing; the call controller, the ringing and the ongoing calls follow the global gateway for
// the whole run.
std::vector<Subscription> linkDmCalls(ProviderContainer& container);

} // namespace ch
