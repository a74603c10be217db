/*
 * Defines the two gateway logging categories and turns a connection state into fixed text.
 */
#include "core/websocket/GatewayLog.h"
#include "core/websocket/GatewayConnectionState.h"

namespace ch {

Q_LOGGING_CATEGORY(lcCsGateway, "corvidhall.cs-gateway")
Q_LOGGING_CATEGORY(lcQorGateway, "corvidhall.qor-gateway")

QString stateName(GatewayConnectionState state)
{
    switch (state) {
    case GatewayConnectionState::disconnected: return QStringLiteral("GatewayConnectionState.disconnected");
    case GatewayConnectionState::connecting: return QStringLiteral("GatewayConnectionState.connecting");
    case GatewayConnectionState::connected: return QStringLiteral("GatewayConnectionState.connected");
    case GatewayConnectionState::reconnecting: return QStringLiteral("GatewayConnectionState.reconnecting");
    }
    // Reached when no case names the value, since the switch has no default; the caller then gets
    // a null string.
    return {};
}

} // namespace ch
