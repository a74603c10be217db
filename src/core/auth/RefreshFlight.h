#pragma once

#include "core/state/Microtask.h"

#include <QString>

#include <coroutine>
#include <exception>
#include <vector>

namespace ch {

// The one token refresh in flight: every caller awaits `wait()` and reads the same result. The
// waiters resume one by one as microtasks once the refresh has finished.
struct RefreshFlight {
    bool done = false;
    QString token;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish()
    {
        done = true;
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {}))
            scheduleMicrotask([waiter] { waiter.resume(); });
    }

    struct Awaiter {
        RefreshFlight* flight;
        bool await_ready() const noexcept { return flight->done; }
        void await_suspend(std::coroutine_handle<> waiter) { flight->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }
};

} // namespace ch
