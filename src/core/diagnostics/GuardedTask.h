#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The guarded error zone: every error that escapes code running on the event loop — a slot, an
// event handler (see GuardedApplication) or a fire-and-forget task started here — is reported
// once with level "fatal", and the process goes on running.

namespace ch {

// The `where` text of reports from the guarded zone.
inline constexpr QLatin1StringView kGuardedZoneWhere{"GuardedApplication"};

// Reports an error that escaped into the guarded zone: reportClientError with level "fatal".
void reportGuardedError(std::exception_ptr error, const QVariantMap& contextData = {}) noexcept;

namespace detail {
template<typename T> struct IsTask : std::false_type {};
template<typename T> struct IsTask<QCoro::Task<T>> : std::true_type {};

QCoro::Task<> guardTask(QCoro::Task<> task);

template<typename T> QCoro::Task<> guardTask(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        reportGuardedError(std::current_exception());
    }
}

// Holds the callable in the coroutine frame, so that a coroutine lambda's captures live as long
// as the coroutine it started.
template<typename F> QCoro::Task<> guardCallable(F start)
{
    try {
        co_await start();
    } catch (...) {
        reportGuardedError(std::current_exception());
    }
}
} // namespace detail

// Starts a task nobody awaits. It runs on as it would anyway; an exception it ends with is
// reported through the guarded zone instead of being lost with the task.
void startGuarded(QCoro::Task<> task);
template<typename T> void startGuarded(QCoro::Task<T> task)
{
    [[maybe_unused]] auto guard = detail::guardTask(std::move(task));
}

// Runs `start` now. When it returns a task, that task is guarded as above (and the callable is
// kept alive until the task ends, captures included); when it returns nothing, an exception it
// throws is reported. Either way nothing escapes to the caller.
template<typename F>
    requires std::invocable<std::decay_t<F>&>
void startGuarded(F&& start)
{
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    if constexpr (detail::IsTask<Result>::value) {
        [[maybe_unused]] auto guard = detail::guardCallable(std::decay_t<F>(std::forward<F>(start)));
    } else {
        try {
            std::invoke(start);
        } catch (...) {
            reportGuardedError(std::current_exception());
        }
    }
}

} // namespace ch
