#include "core/websocket/GatewayLinkAccess.h"

namespace ch {

void GatewayLinkAccess::runDetached(InvalidSessionHandler handler, std::function<void()> done)
{
    [](InvalidSessionHandler handler, std::function<void()> done) -> QCoro::Task<void> {
        try {
            co_await handler();
        } catch (...) {
        }
        if (done)
            done();
    }(std::move(handler), std::move(done));
}

} // namespace ch
