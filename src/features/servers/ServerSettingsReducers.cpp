/*
 * Turns a gateway event into the next settings state of one server, leaving the state passed in
 * untouched. applySettingsEvent picks a branch by the event's kind; the branch rejects events of
 * other servers, parses the payload where it needs a whole role or member, then edits a copy from
 * changed() and returns it. A none result tells the caller to keep its state. Role updates that
 * ask for a reload are recognised by isRoleReload instead, and withTopFirstPositions numbers the
 * roles for a reorder.
 */
#include "features/servers/ServerSettingsReducers.h"

#include "core/utils/Overloaded.h"

#include <algorithm>

namespace ch {

namespace {

// Event payloads may leave out the server id the event itself names.
template <class R>
std::optional<R> parse(QJsonObject data, const QString& serverId)
{
    // A server_id already in the payload wins. The insert goes into a by-value copy, so the event
    // itself is not altered.
    if (!data.contains(QLatin1String("server_id")))
        data.insert(QStringLiteral("server_id"), serverId);
    try {
        return R::fromJson(data);
    } catch (const std::exception&) {
        // A payload that does not parse drops this one event instead of throwing out of
        // std::visit.
        return std::nullopt;
    }
}

// A copy of the state for a handled event: every handled change clears the load's problem text.
ServerSettingsState changed(const ServerSettingsState& state)
{
    // Branches call this after their checks, so an ignored event leaves the error text alone. An
    // event that matches no entry, such as an update of an unknown role, still counts as handled
    // and clears it.
    ServerSettingsState next = state;
    next.error.reset();
    return next;
}

bool hasRole(const QList<Role>& roles, const QString& roleId)
{
    return std::any_of(roles.begin(), roles.end(), [&](const Role& r) { return r.roleId() == roleId; });
}

} // namespace

bool isRoleReload(const QString& serverId, const GatewayEvent& event)
{
    const auto* e = std::get_if<RoleUpdateEvent>(&event);
    return e && e->serverId == serverId && e->reload;
}

std::optional<ServerSettingsState> applySettingsEvent(const ServerSettingsState& state, const QString& serverId,
                                                      const GatewayEvent& event)
{
    using Result = std::optional<ServerSettingsState>;
    // The branches spell out Result because std::visit needs one return type and they return both
    // states and nullopt. A kind without its own branch falls to the generic lambda at the end; an
    // exact match is preferred over that template.
    return std::visit(
        Overloaded{
            [&](const RoleCreateEvent& e) -> Result {
                if (e.serverId != serverId)
                    return std::nullopt;
                const std::optional<Role> role = parse<Role>(e.data, serverId);
                // The role may be here already, for example when createRole appended it from the
                // request's answer before this event came.
                if (!role || hasRole(state.roles, role->roleId()))
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                next.roles.append(*role);
                return next;
            },
            [&](const RoleUpdateEvent& e) -> Result {
                if (e.serverId != serverId || e.reload)
                    return std::nullopt;
                const std::optional<Role> role = parse<Role>(e.data, serverId);
                if (!role)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                // Replaces in place, so the role keeps its index even if its position changed; an
                // unknown id is not added.
                for (Role& r : next.roles)
                    if (r.roleId() == role->roleId())
                        r = *role;
                return next;
            },
            [&](const RoleDeleteEvent& e) -> Result {
                if (e.serverId != serverId)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                next.roles.removeIf([&](const Role& r) { return r.roleId() == e.roleId; });
                // Members hold role ids too: with roleIds [a, b], deleting b leaves [a].
                for (Member& m : next.members)
                    if (m.roleIds().contains(e.roleId)) {
                        QStringList ids = m.roleIds();
                        ids.removeAll(e.roleId);
                        m = m.copyWith({.roleIds = ids});
                    }
                return next;
            },
            [&](const MemberJoinEvent& e) -> Result {
                if (e.serverId != serverId || state.findMember(e.userId))
                    return std::nullopt;
                const std::optional<Member> member = parse<Member>(e.data, serverId);
                if (!member)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                next.members.append(*member);
                return next;
            },
            [&](const MemberLeaveEvent& e) -> Result {
                if (e.serverId != serverId)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                next.members.removeIf([&](const Member& m) { return m.userId() == e.userId; });
                return next;
            },
            [&](const MemberRoleUpdateEvent& e) -> Result {
                if (e.serverId != serverId)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                for (Member& m : next.members) {
                    if (m.userId() != e.userId)
                        continue;
                    QStringList ids = m.roleIds();
                    // An action other than "add" removes the role. A repeated add changes nothing,
                    // so the id is not doubled.
                    if (e.action == QLatin1String("add")) {
                        if (!ids.contains(e.roleId))
                            ids.append(e.roleId);
                    } else {
                        ids.removeOne(e.roleId);
                    }
                    m = m.copyWith({.roleIds = ids});
                    break;
                }
                return next;
            },
            [&](const MemberProfileUpdatedEvent& e) -> Result {
                if (e.serverId != serverId)
                    return std::nullopt;
                ServerSettingsState next = changed(state);
                for (Member& m : next.members) {
                    if (m.userId() != e.userId)
                        continue;
                    // The first four keep the member's value when the event leaves them out; the
                    // two per-server fields are passed on just as the event has them, with no
                    // fallback here.
                    m = m.copyWith({.globalHandle = e.globalHandle ? e.globalHandle : m.globalHandle(),
                                    .displayName = e.displayName ? e.displayName : m.displayName(),
                                    .avatarHash = e.avatarHash ? e.avatarHash : m.avatarHash(),
                                    .avatarUrl = e.avatarUrl ? e.avatarUrl : m.avatarUrl(),
                                    .serverDisplayName = e.serverDisplayName,
                                    .serverAvatarHash = e.serverAvatarHash});
                }
                return next;
            },
            [](const auto&) -> Result { return std::nullopt; },
        },
        event);
}

QList<Role> withTopFirstPositions(const QList<Role>& topFirst)
{
    QList<Role> out;
    out.reserve(topFirst.size());
    const qint64 n = topFirst.size();
    // Three roles A, B, C get 2, 1, 0; an empty list stays empty.
    for (qint64 i = 0; i < n; ++i)
        out.append(topFirst[i].copyWith({.position = n - 1 - i}));
    return out;
}

} // namespace ch
