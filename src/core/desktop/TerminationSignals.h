#pragma once

#include <functional>

namespace ch {

// Turns SIGTERM and SIGINT (a session logout, a service manager, Ctrl+C) into an orderly call of
// `onTerminate` on the UI event loop, so the client can shut down cleanly instead of dying mid-write.
void installTerminationHandler(std::function<void()> onTerminate);

} // namespace ch
