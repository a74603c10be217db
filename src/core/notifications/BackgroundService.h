#pragma once

#include "core/state/Providers.h"

#include <chrono>
#include <memory>

namespace ch {

// The platform's background service, which keeps the process running for notifications where a
// platform stops idle applications; the desktop has none, so both do nothing.
void startBackgroundService();
void stopBackgroundService();

// The token keep-alive: while it runs, the sign-in token is refreshed every 600 s (failures are
// the authentication notifier's business). At most one runs in the process; starting it again
// starts a full period.
inline constexpr std::chrono::seconds kTokenKeepAlivePeriod{600};
bool isTokenKeepAliveRunning();

// Runs the keep-alive exactly while the user is signed in and background notifications are on.
// Re-runs on every change of the sign-in state (so a refreshed token restarts the period) and of
// the setting; stops the keep-alive when it re-runs or is disposed.
class BackgroundServiceController {};

namespace detail {
std::shared_ptr<BackgroundServiceController> buildBackgroundServiceController(Ref& ref);
}

inline const Provider<std::shared_ptr<BackgroundServiceController>> backgroundServiceControllerProvider{
    "backgroundServiceControllerProvider", &detail::buildBackgroundServiceController};

} // namespace ch
