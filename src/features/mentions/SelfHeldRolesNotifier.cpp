/*
 * Keeps a map from server id to the user's role ids, filled by one request and then edited by
 * gateway events. The constructor subscribes first and defers the request to a microtask; load()
 * replaces the whole map, while handleEvent() changes one server's entry. Role data enters the map
 * only after onSelectedBackend() accepts its server id. Own role updates also raise a per-server
 * counter in another provider, so that others can react to them.
 */
#include "features/mentions/SelfHeldRolesNotifier.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "features/mentions/MentionsLog.h"

#include "core/utils/Overloaded.h"

namespace ch {

namespace detail {
std::unique_ptr<SelfHeldRolesNotifier> buildSelfHeldRoles(Ref& ref)
{
    return std::make_unique<SelfHeldRolesNotifier>(ref);
}
} // namespace detail

SelfHeldRolesNotifier::SelfHeldRolesNotifier(Ref& ref) : Notifier(HeldRoles{}), ref_(ref)
{
    // Watching, rather than reading, ties this notifier's lifetime to the user. Signed out, it
    // stays an empty map with no subscription and no request.
    if (!ref.watch(currentUserIdProvider))
        return;
    if (const std::shared_ptr<CsGatewayClient> client = ref.watch(activeCsGatewayClientProvider))
        events_ = client->events().listen([this](const GatewayEvent& e) { handleEvent(e); });
    ref.onDispose([this] { events_.cancel(); });
    // Deferred so that construction is finished before load() can call setState(). The notifier
    // may be disposed before the microtask runs, hence the token check before touching this.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            startGuarded(load());
    });
}

// False for a server missing from the server list and while no address is selected. The addresses
// are compared as exact strings.
bool SelfHeldRolesNotifier::onSelectedBackend(const QString& serverId) const
{
    const QString selected = activeCsBaseUrl(ref_);
    const Server* server = ref_.read(serverProvider).find(serverId);
    return server && !selected.isEmpty() && server->csUrl() == selected;
}

QCoro::Task<void> SelfHeldRolesNotifier::load()
{
    const AliveToken alive = aliveToken();
    // Held roles come from the selected server; before one is selected there is nobody to ask.
    if (activeCsBaseUrl(ref_).isEmpty())
        co_return;
    try {
        std::unique_ptr<ServerApi> api = ref_.read(apiClientProvider)->servers();
        const HeldRoles answer = co_await api->getMyRoles();
        // The notifier can be disposed while the request is pending; after the wait, no member may
        // be touched until the token has been checked.
        if (!alive)
            co_return;
        // The answer is filtered by server: if it names A on the selected address and B on
        // another, only A is kept.
        HeldRoles next;
        for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
            if (onSelectedBackend(it.key()))
                next.insert(it.key(), it.value());
        }
        // Replaces the map instead of merging, so a server absent from the answer loses its entry.
        setState(next);
    } catch (...) {
        // A failed request leaves the map as it was; gateway events can still fill it.
        if (alive)
            qCDebug(lcMentions).noquote() << "[SelfHeldRoles] prefetch failed: " + mentionsFailureText(std::current_exception());
    }
}

void SelfHeldRolesNotifier::handleEvent(const GatewayEvent& event)
{
    const std::optional<QString> me = ref_.read(currentUserIdProvider);
    if (!me)
        return;
    std::visit(Overloaded{
                   [&](const MemberRoleUpdateEvent& e) {
                       if (e.userId != *me || e.serverId.isEmpty() || e.roleId.isEmpty() || !onSelectedBackend(e.serverId))
                           return;
                       HeldRoles next = state();
                       // operator[] creates an empty set for a server not yet in the map, so an
                       // update that arrives before the answer of load() is still recorded.
                       QSet<QString>& roles = next[e.serverId];
                       // Any action other than "remove" counts as a grant. Both operations are
                       // harmless when repeated, since the roles form a set.
                       if (e.action == QLatin1String("remove"))
                           roles.remove(e.roleId);
                       else
                           roles.insert(e.roleId);
                       setState(next);
                       // Raised after setState(), so whoever reacts to the count already reads the
                       // new roles. It counts events, not differences: granting a held role again
                       // still adds one.
                       auto& updates = ref_.read(ownRoleUpdatesProvider.notifier());
                       QHash<QString, int> counts = updates.state();
                       ++counts[e.serverId];
                       updates.set(counts);
                   },
                   [&](const MemberLeaveEvent& e) {
                       // No backend check is needed here, because removing an entry cannot bring
                       // in roles from elsewhere.
                       if (e.userId != *me || !state().contains(e.serverId))
                           return;
                       HeldRoles next = state();
                       next.remove(e.serverId);
                       setState(next);
                   },
                   [](const auto&) {},
               },
               event);
}

} // namespace ch
