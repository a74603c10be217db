#pragma once

#include "core/state/ProviderContainer.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayProviders.h"

#include <memory>

namespace ch::forum {

// Hands the selected server's gateway events to `store->handleEvent`, from now on and from every
// server selected later (a change of server moves the subscription and reloads nothing); the
// subscription ends with the store.
template <class Store>
void followSelectedGateway(Ref& ref, Store* store, Subscription& events)
{
    auto listen = [store, &events](const std::shared_ptr<CsGatewayClient>& client) {
        events.cancel();
        if (client)
            events = client->events().listen([store](const GatewayEvent& e) { store->handleEvent(e); });
    };
    ref.listen(activeCsGatewayClientProvider,
               [listen](const std::shared_ptr<CsGatewayClient>*, const std::shared_ptr<CsGatewayClient>& next) { listen(next); });
    ref.onDispose([&events] { events.cancel(); });
    listen(ref.read(activeCsGatewayClientProvider));
}

} // namespace ch::forum
