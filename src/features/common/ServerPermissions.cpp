/*
 * Holds the build functions behind the server list, permission and mention allowance providers.
 * What a build watches decides when it runs again, and what it only reads does not. The list lets
 * a failure through, while the other two turn it into a value that grants nothing.
 */
#include "features/common/ServerPermissions.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "features/common/MentionsContract.h"

namespace ch {

namespace detail {

QCoro::Task<QList<Server>> buildServerList(Ref& ref)
{
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    std::unique_ptr<ServerApi> servers = api->servers();
    co_return co_await servers->getServers();
}

QCoro::Task<qint64> buildMyServerPermissions(Ref& ref, const QString& serverId)
{
    const bool signedIn = std::holds_alternative<AuthAuthenticated>(ref.watch(authNotifierProvider));
    if (!signedIn)
        co_return 0;
    // Each server's bits come from its own backend, whichever server is selected.
    const QString id = serverId;
    // The selector narrows the dependency to this server's address, so other changes in the server
    // list do not fetch the bits again. It captures its own copy of the id, not the reference
    // parameter.
    const std::optional<QString> csUrl = ref.watch(serverProvider.select([id](const ServerState& s) -> std::optional<QString> {
        const Server* server = s.find(id);
        return server ? std::optional<QString>(server->csUrl()) : std::nullopt;
    }));
    if (!csUrl || csUrl->isEmpty())
        co_return 0;
    // The user's own role updates in the server change the bits: each one fetches them again.
    ref.watch(ownRoleUpdatesProvider.select([id](const QHash<QString, int>& updates) { return updates.value(id); }));
    try {
        // Read, not watched: a new client alone does not repeat the request.
        std::unique_ptr<ServerApi> servers = ref.read(apiClientProvider)->servers();
        co_return co_await servers->getMyPermissions(id, *csUrl);
    } catch (...) {
    }
    co_return 0;
}

QCoro::Task<MentionSelfAllowance> buildMentionSelfAllowance(Ref& ref, const QString& serverId)
{
    const QString id = serverId;
    try {
        std::unique_ptr<ServerApi> servers = ref.read(apiClientProvider)->servers();
        // Awaited inside the try block, so that a failure of the request itself ends in the catch
        // and not with the caller.
        co_return co_await servers->getMentionPermissionsSelf(id);
    } catch (...) {
    }
    co_return MentionSelfAllowance();
}

} // namespace detail

} // namespace ch
