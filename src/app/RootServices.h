#pragma once

#include "core/state/ProviderContainer.h"

#include <vector>

namespace ch {

// Joins the per-user session reset to what it empties (the cache database, the download-address
// cache, the gateways) and keeps the services that live for the whole run: the error-report and
// battery-report senders, the gateway clients, which follow the token and the server list, and
// the sound, notification and keep-alive services with the gateway's notification events.
std::vector<Subscription> startRootServices(ProviderContainer& container);

} // namespace ch
