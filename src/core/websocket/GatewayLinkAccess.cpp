#include "core/websocket/GatewayLinkAccess.h"

#include <optional>

namespace ch {

namespace {

// Awaits a refresh that has already started. It holds only the refresh's task and `done`, never
// the handler that made it: the handler belongs to the client and goes with it, while the refresh
// itself (the session's, not the client's) runs to its end.
QCoro::Task<void> awaitRefresh(QCoro::Task<void> refresh, std::function<void()> done)
{
    try {
        co_await std::move(refresh);
    } catch (...) {
    }
    if (done)
        done();
}

}  // namespace

void GatewayLinkAccess::runDetached(InvalidSessionHandler handler, std::function<void()> done)
{
    std::optional<QCoro::Task<void>> refresh;
    try {
        refresh.emplace(handler());
    } catch (...) {
    }
    handler = nullptr;  // what the client's handler holds goes with the client
    if (!refresh) {
        if (done)
            done();
        return;
    }
    awaitRefresh(std::move(*refresh), std::move(done));
}

} // namespace ch
