#pragma once

#include <functional>

namespace ch {

// A FIFO queue of small tasks that run as soon as the current event has been handled: before
// any other queued event and before any timer of ours. It is what "schedule a microtask" means
// throughout the client: first loads of notifiers, deferred listener calls, event-stream
// deliveries and the end-of-event disposal checks of the provider container all go through it.
//
// The queue belongs to the calling thread. When it becomes non-empty, a high-priority event is
// posted to the thread's event loop; handling it drains the queue. A task that schedules another
// one sees it run in the same drain. An exception escaping a task is logged and swallowed so that
// the remaining tasks still run.
void scheduleMicrotask(std::function<void()> task);

// Runs every pending microtask now, including those scheduled while draining. For tests and for
// the few places (our own timers) that must let microtasks run before the next callback.
void drainMicrotasks();

// Number of tasks waiting in this thread's queue.
int pendingMicrotasks();

} // namespace ch
