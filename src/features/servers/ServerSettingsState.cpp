#include "features/servers/ServerSettingsState.h"

#include "features/presence/PresenceNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/websocket/GatewayProviders.h"
#include "core/utils/Overloaded.h"

#include <utility>

namespace ch {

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
    ref.onDispose([this] { events_ = {}; });
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            load();
    });
}

void ServerSettingsNotifier::follow(const std::shared_ptr<CsGatewayClient>& client)
{
    events_ = {};
    if (client)
        events_ = client->events().listen([this](const GatewayEvent& event) { onEvent(event); });
}

void ServerSettingsNotifier::onEvent(const GatewayEvent& event)
{
    std::visit(Overloaded{
                   [this](const MemberProfileUpdatedEvent& e) {
                       if (e.serverId != serverId_)
                           return;
                       ServerSettingsState next = state();
                       for (Member& m : next.members) {
                           if (m.userId() != e.userId)
                               continue;
                           m = m.copyWith({.globalHandle = e.globalHandle ? e.globalHandle : m.globalHandle(),
                                           .displayName = e.displayName ? e.displayName : m.displayName(),
                                           .avatarHash = e.avatarHash ? e.avatarHash : m.avatarHash(),
                                           .avatarUrl = e.avatarUrl ? e.avatarUrl : m.avatarUrl(),
                                           .serverDisplayName = e.serverDisplayName,
                                           .serverAvatarHash = e.serverAvatarHash});
                       }
                       setState(std::move(next));
                   },
                   [this](const MemberJoinEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [this](const MemberLeaveEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [this](const MemberRoleUpdateEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [this](const RoleCreateEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [this](const RoleUpdateEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [this](const RoleDeleteEvent& e) { if (e.serverId == serverId_) reloadSoon(); },
                   [](const auto&) {},
               },
               event);
}

void ServerSettingsNotifier::reloadSoon()
{
    // A burst of events (a role handed to many) is one reload.
    if (reloadPending_)
        return;
    reloadPending_ = true;
    scheduleMicrotask([this, alive = aliveToken()] {
        if (!alive)
            return;
        reloadPending_ = false;
        load();
    });
}

QCoro::Task<void> ServerSettingsNotifier::load()
{
    if (loading_) {
        // Whatever made the caller ask (a change it just saved) may postdate the running load.
        loadAgain_ = true;
        co_return;
    }
    loading_ = true;
    const AliveToken alive = aliveToken();
    ProviderContainer& container = ref_.container();
    const QString serverId = serverId_;
    ServerSettingsState next = state();
    try {
        std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
        // Each request goes out only while the notifier lives: its container is gone with it.
        QList<Role> roles = co_await api->getRoles(serverId);
        if (!alive)
            co_return;
        QList<Member> members = co_await api->getMembers(serverId);
        if (!alive)
            co_return;
        const qint64 bits = co_await api->getMyPermissions(serverId);
        next.roles = std::move(roles);
        next.members = std::move(members);
        next.permissions = bits;
        next.error.reset();
    } catch (...) {
        next.error = errorTextFor(std::current_exception());
    }
    if (!alive)
        co_return;
    loading_ = false;
    next.isLoading = false;
    // The members' statuses seed the presence map (live updates then keep it current).
    QHash<QString, UserStatus> statuses;
    for (const Member& m : next.members)
        statuses.insert(m.userId(), m.status());
    setState(std::move(next));
    container.read(presenceNotifierProvider.notifier()).seedFrom(statuses);
    if (std::exchange(loadAgain_, false))
        load();
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::kickMember(QString userId)
{
    return removeMember(std::move(userId), false);
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::banMember(QString userId)
{
    return removeMember(std::move(userId), true);
}

QCoro::Task<std::optional<QString>> ServerSettingsNotifier::removeMember(QString userId, bool ban)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> api = ref_.container().read(apiClientProvider)->servers();
    try {
        if (ban)
            co_await api->banMember(serverId_, userId);
        else
            co_await api->kickMember(serverId_, userId);
    } catch (...) {
        co_return errorTextFor(std::current_exception(), ban ? tr("Could not ban this member — please try again")
                                                             : tr("Could not kick this member — please try again"));
    }
    if (alive) {
        ServerSettingsState next = state();
        next.members.removeIf([&](const Member& m) { return m.userId() == userId; });
        setState(std::move(next));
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
