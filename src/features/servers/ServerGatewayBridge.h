#pragma once

#include "core/state/ProviderContainer.h"

namespace ch {

// Feeds server updates and deletions from the gateways into the server list while the shell
// watches it: SERVER_UPDATE and SERVER_DELETE from the selected server's community gateway,
// SERVER_DELETE from the global gateway. A community gateway speaks only for the servers it
// serves (their csUrl is its address); events naming any other server are dropped.
struct ServerGatewayBridge {
    bool operator==(const ServerGatewayBridge&) const = default;
};

namespace detail {
ServerGatewayBridge buildServerGatewayBridge(Ref& ref);
}

inline const Provider<ServerGatewayBridge> serverGatewayBridgeProvider{"serverGatewayBridgeProvider",
                                                                      &detail::buildServerGatewayBridge, AutoDispose};

} // namespace ch
