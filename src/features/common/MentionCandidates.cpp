/*
 * Builds the list offered while a mention is being typed, from data passed in by the caller;
 * nothing is fetched or kept here. For a server it walks the roles and then the members, for a
 * direct message the members alone, each in the order given. dmMentionSource wraps the
 * direct-message version into a function of the query.
 */
#include "features/common/MentionCandidates.h"

#include "models/UserIdentity.h"

namespace ch {

namespace {
// Compared without making lower-case copies: this runs over every member on each key press.
bool contains(const QString& text, const QString& q)
{
    return q.isEmpty() || text.contains(q, Qt::CaseInsensitive);
}
bool contains(const std::optional<QString>& text, const QString& q)
{
    // A missing text matches nothing, not even an empty query, unlike the overload above.
    return text && contains(*text, q);
}
} // namespace

QList<MentionCandidate> serverMentionCandidates(const QString& serverId, const QList<Role>& roles,
                                                const QList<Member>& members, const QString& currentUserId,
                                                const std::optional<QStringList>& allowedRoleIds, bool allRoles,
                                                const QString& query)
{
    const QString q = query.toLower();
    QList<MentionCandidate> out;
    for (const Role& role : roles) {
        if (!role.mentionable() && !allRoles)
            continue;
        if (!contains(role.name(), q))
            continue;
        // An allowance that is not known yet blocks nothing: a role is disabled only when a list
        // is there and lacks its id.
        const bool allowed = !allowedRoleIds || allowedRoleIds->contains(role.roleId());
        out.append(MentionCandidate(MentionType::role, role.roleId(), role.name(), std::nullopt, role.color(), serverId,
                                    !allowed,
                                    allowed ? std::nullopt
                                            : std::optional<QString>(QStringLiteral("You don't have permission to mention this role"))));
    }
    for (const Member& m : members) {
        if (m.userId() == currentUserId)
            continue;
        // The first name that exists is shown: the one for this server, then the global display
        // name, then the handle, then a name made from the id.
        const QString label = m.serverDisplayName()  ? *m.serverDisplayName()
                              : m.displayName()      ? *m.displayName()
                              : m.globalHandle()     ? *m.globalHandle()
                                                     : UserIdentity::fallbackName(m.userId());
        // The handle counts as well as the label. A member shown as "Ann" with the handle
        // "kestrel" is offered for "kes", but a display name hidden behind a server name is not
        // searched.
        if (!contains(label, q) && !contains(m.globalHandle(), q))
            continue;
        out.append(MentionCandidate(MentionType::user, m.userId(), label,
                                    m.globalHandle() ? std::optional<QString>(QStringLiteral("@") + *m.globalHandle())
                                                     : std::nullopt,
                                    std::nullopt, serverId));
    }
    return out;
}

QList<MentionCandidate> dmMentionCandidates(const QList<DmChannelMember>& members, const QString& currentUserId,
                                            const QString& query)
{
    const QString q = query.toLower();
    QList<MentionCandidate> out;
    for (const DmChannelMember& m : members) {
        if (m.userId() == currentUserId)
            continue;
        if (!contains(m.displayName(), q) && !contains(m.globalHandle(), q))
            continue;
        out.append(MentionCandidate(MentionType::user, m.userId(), m.displayName(),
                                    QStringLiteral("@") + m.globalHandle()));
    }
    return out;
}

MentionSource dmMentionSource(QList<DmChannelMember> members, QString currentUserId)
{
    // The members and the own id are moved into the function, which can therefore outlive the
    // caller. It answers from that snapshot: a changed member list needs a new source.
    return [members = std::move(members), me = std::move(currentUserId)](const QString& query) {
        return dmMentionCandidates(members, me, query);
    };
}

} // namespace ch
