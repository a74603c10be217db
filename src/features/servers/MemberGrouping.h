#pragma once

// The member panel's sections: by the highest listed role of each online member, the plain
// members and the offline ones (panel); by every role a member holds (sheet).

#include "core/state/KeyedListModel.h"
#include "models/Server.h"
#include "models/User.h"

#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace ch {

inline constexpr QRgb memberGroupGrey = 0xFF72767D;

struct MemberGroup {
    QRgb color = memberGroupGrey;
    QString label;
    QList<Member> members;
    std::optional<QString> roleId;
    bool operator==(const MemberGroup&) const = default;
};

using PresenceMap = QHash<QString, UserStatus>;

// Online (online, idle, dnd) members under the highest-positioned role they hold (roles of
// equal position keep the server's order), then the other online members under `label`
// upper-cased, then everyone else under "OFFLINE". Every member is listed once, in member-list
// order within its section; a role without online holders has no section.
QList<MemberGroup> groupMembersByPresence(const QList<Member>& members, const QString& label,
                                          const PresenceMap& presence, const QList<Role>& roles);

// Every role with the members that hold it (online or not), then those holding none of the
// roles under "MEMBERS".
QList<MemberGroup> groupByRole(const QList<Member>& members, const QList<Role>& roles);

// A role colour as the views draw it: "#RRGGBB", or empty for a role without one (below 1).
QString roleColorName(qint64 color);

// The highest position among the listed roles the ids name; none when they name none.
std::optional<qint64> memberRoleRank(const QStringList& roleIds, const QList<Role>& roles);

// The panel's rows: per group a header ("header", label, colour, count), then its members.
QList<QByteArray> memberPanelRoleNames();
QList<KeyedRow> memberPanelRows(const QList<MemberGroup>& groups, const QString& viewerId);

} // namespace ch
