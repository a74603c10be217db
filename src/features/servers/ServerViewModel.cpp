/*
 * Gives the models built on it their way to the provider container, the API client, the server
 * list and the router. The helpers look everything up through container() at the moment of the
 * call, and joinAndReload combines a join with a reload of the list.
 */
#include "features/servers/ServerViewModel.h"

#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/router/RouterProvider.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"

namespace ch {

ServerViewModel::ServerViewModel(QObject* parent) : QObject(parent) {}

ServerViewModel::~ServerViewModel() = default;

ProviderContainer& ServerViewModel::container() const
{
    // A container that was handed over wins; the app's is looked up only when needed, not at
    // construction.
    return container_ ? *container_ : ProviderContainer::app();
}

std::shared_ptr<ApiClient> ServerViewModel::api() const
{
    return container().read(apiClientProvider);
}

void ServerViewModel::go(const QString& location)
{
    if (const std::shared_ptr<Router> router = container().read(routerProvider))
        router->go(location);
}

QCoro::Task<void> ServerViewModel::reloadServers()
{
    // The notifier never fails a load; it keeps the old list instead.
    co_await container().read(serverProvider.notifier()).loadServers();
}

void ServerViewModel::selectServer(const QString& serverId)
{
    container().read(serverProvider.notifier()).selectServer(serverId);
}

QCoro::Task<ServerViewModel::JoinOutcome> ServerViewModel::joinAndReload(QString serverId, std::optional<QString> inviteCode)
{
    const AliveToken alive = this->alive();
    try {
        co_await api()->servers()->joinByServerId(serverId, inviteCode);
    } catch (...) {
        // The failure travels as a value, so callers test refusal for null and need no catch for
        // the join.
        co_return JoinOutcome{std::current_exception()};
    }
    if (alive)
        co_await reloadServers();
    co_return JoinOutcome{};
}

void ServerViewModel::enterServer(const QString& serverId)
{
    selectServer(serverId);
    go(Routes::serverPath(serverId));
}

} // namespace ch
