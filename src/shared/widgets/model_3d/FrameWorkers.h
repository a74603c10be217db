#pragma once

#include <functional>

namespace ch {

// How many threads may work on one frame at once: the calling thread and its helpers.
int frameWorkerCount();

// Runs job(0) .. job(parts - 1) and returns when all of them are done. The calling thread takes
// parts too, and helpers (a few threads made on first use and kept) take the rest as they come
// free, so a helper that the system does not schedule soon delays nothing: the others take over
// its parts. Jobs of one call must not touch the same memory.
void runFrameParts(int parts, const std::function<void(int)>& job);

} // namespace ch
