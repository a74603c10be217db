#pragma once

#include <QUrl>

namespace ch {

// Whether a request to `url` may carry the session's token: over TLS (https, wss) to any host,
// unencrypted (http, ws) only to this machine (localhost or a loopback address). The REST client
// and the gateways apply the same rule, so the token never crosses a network in the clear.
bool mayCarryCredentials(const QUrl& url);

} // namespace ch
