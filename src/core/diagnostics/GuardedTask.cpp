/*
 * Reports escaped exceptions with the zone's fixed `where` text and level, and wraps tasks in a
 * coroutine that catches what they throw.
 */
#include "core/diagnostics/GuardedTask.h"

#include "core/diagnostics/ClientErrorReport.h"

namespace ch {

void reportGuardedError(std::exception_ptr error, const QVariantMap& contextData) noexcept
{
    reportClientError(error, {}, kGuardedZoneWhere, contextData, false, QStringLiteral("fatal"));
}

namespace detail {
QCoro::Task<> guardTask(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        reportGuardedError(std::current_exception());
    }
}
} // namespace detail

void startGuarded(QCoro::Task<> task)
{
    // Dropping the returned task does not stop it: a QCoro coroutine runs on until it ends.
    [[maybe_unused]] auto guard = detail::guardTask(std::move(task));
}

} // namespace ch
