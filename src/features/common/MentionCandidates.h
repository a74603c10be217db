#pragma once

#include "models/DmChannel.h"
#include "models/MentionEntity.h"
#include "models/MentionPermission.h"
#include "models/Server.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// A mention source: from what the user has typed of a name to the people and roles
// to offer, in order.
using MentionSource = std::function<QList<MentionCandidate>(const QString& query)>;

// The source of a community server over its roles and members as the server settings hold them:
// roles first (not mentionable ones only with `allRoles`; disabled with a reason when the
// allowance, once known, does not list them), then the members but the signed-in user. Plain
// substring matching on lower-cased texts; an empty query matches everything; no limit.
QList<MentionCandidate> serverMentionCandidates(const QString& serverId, const QList<Role>& roles,
                                                const QList<Member>& members, const QString& currentUserId,
                                                const std::optional<QStringList>& allowedRoleIds, bool allRoles,
                                                const QString& query);

// The source of a group direct message over its members, without the signed-in user.
QList<MentionCandidate> dmMentionCandidates(const QList<DmChannelMember>& members, const QString& currentUserId,
                                            const QString& query);
MentionSource dmMentionSource(QList<DmChannelMember> members, QString currentUserId);

} // namespace ch
