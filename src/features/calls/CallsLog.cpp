/*
 * Gives the call code its log category and a way to start a coroutine without awaiting it.
 */
#include "features/calls/CallsLog.h"

#include <exception>

namespace ch {

Q_LOGGING_CATEGORY(lcCalls, "corvidhall.calls")

void runCallTask(QCoro::Task<void> task, const char* what)
{
    // The frame owns the moved task; `name` stays a bare pointer, so pass a string literal.
    [](QCoro::Task<void> t, const char* name) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            qCWarning(lcCalls).noquote() << name << "error:" << e.what();
        } catch (...) {
            qCWarning(lcCalls).noquote() << name << "error: unknown";
        }
    }(std::move(task), what);
}

} // namespace ch
