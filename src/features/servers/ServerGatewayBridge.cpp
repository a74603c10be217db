#include "features/servers/ServerGatewayBridge.h"

#include "core/servers/ServerState.h"
#include "core/websocket/GatewayProviders.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerBridge, "corvidhall.servers.bridge")

namespace ch {

namespace {

// Whether the community server at `csUrl` serves that server of the user's list.
bool serves(ProviderContainer& container, const QString& csUrl, const QString& serverId)
{
    const Server* server = container.read(serverProvider).find(serverId);
    return server && server->csUrl() == csUrl;
}

QString urlOf(const CsGatewayClientsPtr& clients, const CsGatewayClient* client)
{
    if (clients)
        for (const auto& [url, c] : clients->entries)
            if (c.get() == client)
                return url;
    return {};
}

} // namespace

namespace detail {

ServerGatewayBridge buildServerGatewayBridge(Ref& ref)
{
    const std::shared_ptr<CsGatewayClient> cs = ref.watch(activeCsGatewayClientProvider);
    const std::shared_ptr<QorGatewayClient> qor = ref.watch(qorGatewayClientProvider);
    ProviderContainer* container = &ref.container();

    if (cs) {
        const QString url = urlOf(ref.read(csGatewayClientsProvider), cs.get());
        ref.own(cs->events().listen([container, url](const GatewayEvent& event) {
            if (const auto* update = std::get_if<ServerUpdateEvent>(&event)) {
                if (serves(*container, url, update->serverId))
                    container->read(serverProvider.notifier()).applyServerUpdate(*update);
                else
                    qCDebug(lcServerBridge).noquote() << "[servers] ignoring an update of" << update->serverId << "from" << url;
            } else if (const auto* removal = std::get_if<ServerDeleteEvent>(&event)) {
                if (serves(*container, url, removal->serverId))
                    container->read(serverProvider.notifier()).applyServerDelete(*removal);
                else
                    qCDebug(lcServerBridge).noquote() << "[servers] ignoring a removal of" << removal->serverId << "from" << url;
            }
        }));
    }
    if (qor) {
        // The global service holds the registry: it may remove any server of the list, and says
        // where each one is. A READY after the first one follows a lost connection, perhaps a
        // restart of the service with servers at new addresses: the list is read again, and the
        // gateways reconnect to what it names.
        auto readies = std::make_shared<int>(0);
        ref.own(qor->events().listen([container, readies](const GatewayEvent& event) {
            ServerNotifier& servers = container->read(serverProvider.notifier());
            if (const auto* removal = std::get_if<ServerDeleteEvent>(&event)) {
                servers.applyServerDelete(*removal);
            } else if (const auto* update = std::get_if<ServerUpdateEvent>(&event)) {
                if (const QJsonValue url = update->data.value(QLatin1String("cs_url")); url.isString())
                    servers.applyAddress(update->serverId, url.toString());
            } else if (std::holds_alternative<ReadyEvent>(event) && ++*readies > 1) {
                servers.loadServers();
            }
        }));
    }
    return {};
}

} // namespace detail

} // namespace ch
