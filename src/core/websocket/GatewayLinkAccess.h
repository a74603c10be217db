#pragma once

#include "core/websocket/GatewayLink.h"

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace ch {

// The read side and the streams both gateway clients offer over the GatewayLink they own, so
// each client writes only what differs. The link is made by the client (a child of it) and
// outlives this view.
class GatewayLinkAccess {
public:
    using TokenProvider = GatewayLink::TokenProvider;
    // Refreshes the token after the server ended the session for good.
    using InvalidSessionHandler = std::function<QCoro::Task<void>()>;

    // Drops the current socket and connects at once, whatever the state.
    void reconnectNow() { m_link->reconnectNow(); }

    // Broadcast streams: a listener hears only what comes after it started listening.
    EventStream<GatewayEvent>& events() { return m_link->events(); }
    EventStream<GatewayConnectionState>& connectionState() { return m_link->connectionState(); }
    // Each latency in milliseconds, and none when the connection is lost.
    EventStream<std::optional<std::int64_t>>& pingStream() { return m_link->pingStream(); }

    GatewayConnectionState state() const { return m_link->state(); }
    std::optional<std::int64_t> latencyMs() const { return m_link->latencyMs(); }
    const QString& url() const { return m_link->url(); }
    bool isDisposed() const { return m_link->isDisposed(); }

    // What the session holds, for the views' diagnostics and the tests.
    std::optional<QString> sessionId() const { return m_link->sessionId(); }
    std::int64_t seq() const { return m_link->seq(); }
    std::int64_t reconnectAttempts() const { return m_link->reconnectAttempts(); }
    std::chrono::milliseconds heartbeatInterval() const { return m_link->heartbeatInterval(); }

protected:
    explicit GatewayLinkAccess(GatewayLink* link) : m_link(link) {}
    ~GatewayLinkAccess() = default;
    GatewayLinkAccess(const GatewayLinkAccess&) = delete;
    GatewayLinkAccess& operator=(const GatewayLinkAccess&) = delete;

    // Runs `handler` without awaiting it, swallowing its failures (it reports its own), then
    // `done` when given.
    static void runDetached(InvalidSessionHandler handler, std::function<void()> done = {});

    GatewayLink* const m_link;
};

} // namespace ch
