/*
 * Sorts members into headed groups and flattens such groups into keyed list rows. Grouping by
 * presence puts each list entry in one group, while grouping by role repeats a member under each
 * listed role held. Both order roles from the highest position down, keep the members' given order
 * within a group and leave out empty groups.
 */
#include "features/servers/MemberGrouping.h"

#include <QColor>

#include <algorithm>

namespace ch {

namespace {

QList<Role> byPositionDescending(QList<Role> roles)
{
    // Stable, so roles with equal positions keep their given order and the groups don't swap
    // between calls.
    std::stable_sort(roles.begin(), roles.end(), [](const Role& a, const Role& b) { return a.position() > b.position(); });
    return roles;
}

QRgb roleColor(const Role& role)
{
    return role.color() == 0 ? memberGroupGrey : QRgb(0xFF000000u | (quint32(role.color()) & 0xFFFFFFu));
}

} // namespace

// Keeps the low 24 bits: 3447003 (0x3498DB) gives "#3498db". Zero and negative values give an
// empty string, whereas roleColor() turns only zero into grey.
QString roleColorName(qint64 color)
{
    return color < 1 ? QString() : QColor::fromRgb(QRgb(0xFF000000u | (quint32(color) & 0xFFFFFFu))).name();
}

namespace {

bool isOnline(const PresenceMap& presence, const QString& userId)
{
    const auto it = presence.constFind(userId);
    // A user missing from the map counts as offline, as does one with a status other than the
    // three below.
    if (it == presence.cend())
        return false;
    return *it == UserStatus::online || *it == UserStatus::idle || *it == UserStatus::dnd;
}

} // namespace

QList<MemberGroup> groupMembersByPresence(const QList<Member>& members, const QString& label,
                                          const PresenceMap& presence, const QList<Role>& roles)
{
    const QList<Role> sorted = byPositionDescending(roles);
    QHash<QString, int> rank;  // role id -> index in sorted (lower is higher)
    rank.reserve(sorted.size());
    for (int i = 0; i < sorted.size(); ++i)
        rank.insert(sorted[i].roleId(), i);

    // Runs parallel to sorted: byRole[i] holds the members whose highest role is sorted[i].
    QList<QList<Member>> byRole(sorted.size());
    QList<Member> plain;
    QList<Member> offline;
    for (const Member& m : members) {
        // Tested before the roles, so an offline member goes to OFFLINE whatever roles they hold.
        if (!isOnline(presence, m.userId())) {
            offline.append(m);
            continue;
        }
        // Ends as the smallest rank among the member's roles: with Admin at 0 and Mod at 1, a
        // member listing Mod then Admin goes from 1 to 0 and lands under Admin. Role ids not in
        // the list are skipped, and -1 means no known role.
        int best = -1;
        for (const QString& id : m.roleIds())
            if (const auto it = rank.constFind(id); it != rank.cend() && (best < 0 || *it < best))
                best = *it;
        (best < 0 ? plain : byRole[best]).append(m);
    }

    QList<MemberGroup> groups;
    for (int i = 0; i < sorted.size(); ++i)
        if (!byRole[i].isEmpty())
            groups.append(MemberGroup{roleColor(sorted[i]), sorted[i].name().toUpper(), std::move(byRole[i]),
                                      sorted[i].roleId()});
    if (!plain.isEmpty())
        groups.append(MemberGroup{memberGroupGrey, label.toUpper(), std::move(plain), std::nullopt});
    if (!offline.isEmpty())
        groups.append(MemberGroup{memberGroupGrey, QStringLiteral("OFFLINE"), std::move(offline), QStringLiteral("offline")});
    return groups;
}

QList<MemberGroup> groupByRole(const QList<Member>& members, const QList<Role>& roles)
{
    QList<MemberGroup> groups;
    QSet<QString> placed;
    for (const Role& role : byPositionDescending(roles)) {
        QList<Member> holders;
        for (const Member& m : members)
            if (m.roleIds().contains(role.roleId())) {
                holders.append(m);
                // Only keeps the member out of the MEMBERS group; later roles still list them
                // again.
                placed.insert(m.userId());
            }
        if (!holders.isEmpty())
            groups.append(MemberGroup{roleColor(role), role.name().toUpper(), std::move(holders), role.roleId()});
    }
    QList<Member> rest;
    for (const Member& m : members)
        if (!placed.contains(m.userId()))
            rest.append(m);
    if (!rest.isEmpty())
        groups.append(MemberGroup{memberGroupGrey, QStringLiteral("MEMBERS"), std::move(rest), std::nullopt});
    return groups;
}

// Gives the highest position itself, not an index: held roles at positions 5 and 9 give 9. Null
// when none of the ids is in the list.
std::optional<qint64> memberRoleRank(const QStringList& roleIds, const QList<Role>& roles)
{
    std::optional<qint64> best;
    for (const Role& role : roles)
        if (roleIds.contains(role.roleId()) && (!best || role.position() > *best))
            best = role.position();
    return best;
}

QList<QByteArray> memberPanelRoleNames()
{
    // The order must match the value lists in memberPanelRows(), which are filled by position; a
    // new role needs a value in both the header and the member rows.
    return {"kind", "label", "color", "count", "userId", "name", "isSelf", "avatarUrl", "avatarHash",
            "serverAvatarHash", "roleIds"};
}

QList<KeyedRow> memberPanelRows(const QList<MemberGroup>& groups, const QString& viewerId)
{
    QList<KeyedRow> rows;
    qsizetype total = groups.size();
    for (const MemberGroup& g : groups)
        total += g.members.size();
    rows.reserve(total);
    for (const MemberGroup& g : groups) {
        const QString color = QColor::fromRgba(g.color).name(QColor::HexRgb);
        // Keyed by role id, so a renamed role keeps its row. Groups without an id use "~" and
        // their label, giving "h:~MEMBERS" for the last group of groupByRole().
        rows.append(KeyedRow{QStringLiteral("h:") + g.roleId.value_or(QStringLiteral("~") + g.label),
                             {QStringLiteral("header"), g.label, color, int(g.members.size()), QString(), QString(),
                              false, QString(), QString(), QString(), QStringList()}});
        // The key holds only the user id, so it is unique only if each user appears once across
        // the groups. An empty viewerId marks nobody as self.
        for (const Member& m : g.members)
            rows.append(KeyedRow{QStringLiteral("m:") + m.userId(),
                                 {QStringLiteral("member"), QString(), QString(), 0, m.userId(), m.effectiveName(),
                                  !viewerId.isEmpty() && m.userId() == viewerId, m.avatarUrl().value_or(QString()),
                                  m.avatarHash().value_or(QString()), m.serverAvatarHash().value_or(QString()),
                                  m.roleIds()}});
    }
    return rows;
}

} // namespace ch
