#pragma once

#include <QString>

namespace ch {

// Where a gateway client's connection stands. Connected means the socket is open and IDENTIFY or
// RESUME has been written, not that READY has arrived.
enum class GatewayConnectionState { disconnected, connecting, connected, reconnecting };

// "GatewayConnectionState." followed by the member name.
QString stateName(GatewayConnectionState state);

} // namespace ch
