/*
 * Keeps one server's roles, members, bans and own permission bits in step with the backend. A full
 * load runs shortly after construction and again when the gateway connects or a role event asks
 * for it; other gateway events go through applySettingsEvent as small changes in between. The
 * operations send a request, patch the state through apply(), and answer none on success or a text
 * to show; reorderRoles patches first. The notifier may be gone when a coroutine resumes, so each
 * takes an alive token before its first co_await and tests it before using the notifier again.
 */
#include "features/servers/ServerSettingsState.h"

#include "features/common/PresenceContract.h"
#include "features/servers/ServerSettingsReducers.h"

#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/websocket/GatewayConnectionState.h"
#include "core/websocket/GatewayProviders.h"

#include <functional>
#include <utility>

namespace ch {

// The pointer leads into this state's own list, so it must not be kept across a change of members.
// Null when nobody has that id.
const Member* ServerSettingsState::findMember(const QString& userId) const
{
    for (const Member& m : members)
        if (m.userId() == userId)
            return &m;
    return nullptr;
}

ServerSettingsNotifier::ServerSettingsNotifier(Ref& ref, QString serverId)
    : Notifier(ServerSettingsState{}), ref_(ref), serverId_(std::move(serverId))
{
    ref.listen(activeCsGatewayClientProvider, [this](const auto*, const std::shared_ptr<CsGatewayClient>& client) {
        follow(client);
    });
    follow(ref.read(activeCsGatewayClientProvider));
    // Both subscriptions call back into this object, so they end with the provider.
    ref.onDispose([this] {
        events_ = {};
        connection_ = {};
    });
    // The first load starts after the constructor has returned. The notifier may be disposed
    // before the microtask runs, hence the token.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            load();
    });
}

void ServerSettingsNotifier::follow(const std::shared_ptr<CsGatewayClient>& client)
{
    // The old subscriptions go first, so after a switch to another client, or to none, the former
    // one no longer feeds this state.
    events_ = {};
    connection_ = {};
    if (!client)
        return;
    events_ = client->events().listen([this](const GatewayEvent& event) { onEvent(event); });
    // What happened while the connection was down is not replayed for members and roles.
    connection_ = client->connectionState().listen([this](GatewayConnectionState s) {
        if (s == GatewayConnectionState::connected)
            load();
    });
}

void ServerSettingsNotifier::onEvent(const GatewayEvent& event)
{
    // Must be tested here: applySettingsEvent answers none for such an update, so the reload would
    // be lost.
    if (isRoleReload(serverId_, event)) {
        load();
        return;
    }
    if (std::optional<ServerSettingsState> next = applySettingsEvent(state(), serverId_, event))
        setState(std::move(*next));
}

QCoro::Task<void> ServerSettingsNotifier::load()
{
    // Calls made during a load collapse into one: three of them while one runs lead to a single
    // further load.
    if (loading_) {
        // Whatever made the caller ask (a change it just saved) may postdate the running load.
        loadAgain_ = true;
        co_return;
    }
    loading_ = true;
    const AliveToken alive = aliveToken();
    ProviderContainer& container = ref_.container();
    const QString serverId = serverId_;
    std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
    // Fallback for a failed permissions request, which is not reported in the error text either.
    qint64 bits = state().permissions;
    QList<Role> roles;
    QList<Member> members;
    QStringList problems;
    // Each request goes out only while the notifier lives: its container is gone with it.
    try {
        roles = co_await api->getRoles(serverId);
    } catch (...) {
        problems.append(tr("roles: ") + errorTextFor(std::current_exception()));
    }
    if (!alive)
        co_return;
    try {
        members = co_await api->getMembers(serverId);
    } catch (...) {
        problems.append(tr("members: ") + errorTextFor(std::current_exception()));
    }
    if (!alive)
        co_return;
    try {
        bits = co_await api->getMyPermissions(serverId);
    } catch (...) {
        // The bits known so far stay.
    }
    if (!alive)
        co_return;
    // Reset after the last alive test, since the early returns must not touch a notifier that is
    // gone.
    loading_ = false;
    // Read after the awaits, so what the load does not fetch, such as bans, keeps changes made
    // meanwhile.
    ServerSettingsState next = state();
    next.isLoading = false;
    next.roles = std::move(roles);
    next.members = std::move(members);
    next.permissions = bits;
    // With both lists failing the text reads like "roles: A | members: B"; with neither failing an
    // older text is cleared.
    next.error = problems.isEmpty() ? std::nullopt : std::optional<QString>(problems.join(QStringLiteral(" | ")));
    // The members' statuses seed the presence map (live updates then keep it current).
    QHash<QString, UserStatus> statuses;
    for (const Member& m : next.members)
        statuses.insert(m.userId(), m.status());
    setState(std::move(next));
    container.read(presenceChangesProvider)->seedFrom(statuses);
    // loading_ is already false, so the new load really starts. The exchange lowers the flag
    // first; left raised, it would make every load start another.
    if (std::exchange(loadAgain_, false))
        load();
}

void ServerSettingsNotifier::apply(const std::function<void(ServerSettingsState&)>& change)
{
    // Works on a copy and publishes it once. The error is cleared before change runs, so change
    // could still set a new one.
    ServerSettingsState next = state();
    next.error.reset();
    change(next);
    setState(std::move(next));
}

std::unique_ptr<ServerApi> ServerSettingsNotifier::api() const
{
    return ref_.container().read(apiClientProvider)->servers();
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::kickMember(QString userId)
{
    return removeMember(std::move(userId), false);
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::banMember(QString userId)
{
    return removeMember(std::move(userId), true);
}

// Each operation: one request; the state changes only after it succeeded (and while the store
// lives); a failure answers its text and changes nothing.
QCoro::Task<std::optional<QString>> ServerSettingsNotifier::removeMember(QString userId, bool ban)
{
    // The parameters come by value and serverId_ is copied because the caller's strings, or this
    // object, may be gone when the coroutine resumes. The frame also holds servers for the length
    // of the request.
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const QString serverId = serverId_;
    try {
        if (ban)
            co_await servers->banMember(serverId, userId);
        else
            co_await servers->kickMember(serverId, userId);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), ban ? tr("Could not ban this member — please try again")
                                                             : tr("Could not kick this member — please try again"));
    }
    // The member's leave event may have come first; removing by id then finds nobody and changes
    // nothing.
    if (alive)
        apply([&](ServerSettingsState& s) { s.members.removeIf([&](const Member& m) { return m.userId() == userId; }); });
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::unbanMember(QString userId)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const QString serverId = serverId_;
    try {
        co_await servers->unbanMember(serverId, userId);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), tr("Could not unban this member — please try again"));
    }
    if (alive)
        apply([&](ServerSettingsState& s) { s.bans.removeIf([&](const Ban& b) { return b.userId() == userId; }); });
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::createRole(QString name)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const QString serverId = serverId_;
    std::optional<Role> role;
    try {
        role = co_await servers->createRole(serverId, name);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), tr("Could not create the role — please try again"));
    }
    if (alive)
        apply([&](ServerSettingsState& s) {
            // The role's create event may have come first.
            s.roles.removeIf([&](const Role& r) { return r.roleId() == role->roleId(); });
            s.roles.append(*role);
        });
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::updateRole(QString roleId, QString name, qint64 color,
                                                                        qint64 permissions, bool mentionable)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const RoleUpdate update{.color = color, .mentionable = mentionable, .name = name};
    std::optional<Role> role;
    try {
        role = co_await servers->updateRole(roleId, permissions, update);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), tr("Could not save the role — please try again"));
    }
    if (alive)
        apply([&](ServerSettingsState& s) {
            // Stores the role as the server answered it, not the values sent. If it was deleted
            // meanwhile, nothing matches and it is not added back.
            for (Role& r : s.roles)
                if (r.roleId() == role->roleId())
                    r = *role;
        });
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::deleteRole(QString roleId)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    try {
        co_await servers->deleteRole(roleId);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), tr("Could not delete the role — please try again"));
    }
    // Members keep the role's id here; the role's delete event strips it in applySettingsEvent.
    if (alive)
        apply([&](ServerSettingsState& s) { s.roles.removeIf([&](const Role& r) { return r.roleId() == roleId; }); });
    co_return std::nullopt;
}

QCoro::Task<void> ServerSettingsNotifier::loadBans()
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const QString serverId = serverId_;
    try {
        QList<Ban> bans = co_await servers->listBans(serverId);
        // Bans are fetched apart from load(), which leaves them as they are. Success also clears
        // the error text through apply().
        if (alive)
            apply([&](ServerSettingsState& s) { s.bans = std::move(bans); });
    } catch (...) {
        // The old list stays.
    }
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::reorderRoles(QList<Role> topFirst)
{
    const QList<Role> ordered = withTopFirstPositions(topFirst);
    QList<RolePositionEntry> entries;
    for (const Role& r : ordered)
        entries.append({int(r.position()), r.roleId()});
    // Shown before the server has agreed, unlike the other operations, so the list does not fall
    // back to the old order while the request runs.
    apply([&](ServerSettingsState& s) { s.roles = ordered; });
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> servers = api();
    const QString serverId = serverId_;
    try {
        co_await servers->updateRolePositions(serverId, entries);
    } catch (...) {
        const QString text = errorTextFor(std::current_exception(), tr("Could not reorder the roles — please try again"));
        // The old order was not kept, so a failure fetches the server's again. The text is
        // returned without waiting for that load.
        if (alive)
            load();
        co_return text;
    }
    co_return std::nullopt;
}

namespace detail {
std::unique_ptr<ServerSettingsNotifier> buildServerSettingsNotifier(Ref& ref, const QString& serverId)
{
    return std::make_unique<ServerSettingsNotifier>(ref, serverId);
}
} // namespace detail

} // namespace ch
