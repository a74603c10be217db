#include "core/servers/ServerState.h"

namespace ch {

void ServerNotifier::setServers(QList<Server> servers)
{
    ServerState next = state();
    next.servers = std::move(servers);
    setState(std::move(next));
}

void ServerNotifier::select(std::optional<QString> serverId)
{
    ServerState next = state();
    next.selectedServerId = std::move(serverId);
    setState(std::move(next));
}

void ServerNotifier::setLoading(bool loading)
{
    ServerState next = state();
    next.isLoading = loading;
    setState(std::move(next));
}

} // namespace ch
