#pragma once

#include "models/Record.h"

namespace ch {

// Who may use a mention: any member, the holders of one of the rule's actor roles, or
// administrators only.
CH_ENUM(MentionMode, everyone, roles, admins);

#define CH_MENTION_PERMISSION_TARGET_FIELDS(F)                                                  \
    F(QString, kind, "kind", orValue(QStringLiteral("everyone")))                               \
    F(std::optional<QString>, roleId, "role_id", nullable)                                      \
    F(MentionMode, mode, "mode", orValue(MentionMode::admins))                                  \
    F(QStringList, actorRoleIds, "actor_role_ids", orEmpty)

// One rule of a server's mention permissions (plain record). kind is what may be mentioned:
// "everyone", "online" or "role" (the role roleId). Read leniently: a mode other than
// "everyone" and "roles" means admins, and actor role ids that are not texts are dropped.
class MentionPermissionTarget {
    CH_PLAIN_RECORD(MentionPermissionTarget, CH_MENTION_PERMISSION_TARGET_FIELDS)

    MentionPermissionTarget() = default;
    MentionPermissionTarget(QString kind, std::optional<QString> roleId, MentionMode mode, QStringList actorRoleIds);

    template <class In>
    static MentionPermissionTarget read(const typename In::Object& o);
    static MentionPermissionTarget fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static MentionPermissionTarget fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }

    // "kind", "role_id" only when there is one, "mode", "actor_role_ids".
    OrderedJson toJson() const;
};
using MentionPermissionTargetRef = PlainRef<MentionPermissionTarget>;
CH_PLAIN_REF_READER(MentionPermissionTarget)

#define CH_MENTION_PERMISSION_MATRIX_FIELDS(F) \
    F(QList<MentionPermissionTargetRef>, targets, "targets", orEmpty)

// All mention rules of one server (plain record). Elements of "targets" that are not objects
// are dropped; an object that is not a readable rule fails the whole matrix.
class MentionPermissionMatrix {
    CH_PLAIN_RECORD(MentionPermissionMatrix, CH_MENTION_PERMISSION_MATRIX_FIELDS)

    MentionPermissionMatrix() = default;
    explicit MentionPermissionMatrix(QList<MentionPermissionTargetRef> targets) : m_targets(std::move(targets)) {}

    template <class In>
    static MentionPermissionMatrix read(const typename In::Object& o);
    static MentionPermissionMatrix fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static MentionPermissionMatrix fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};
using MentionPermissionMatrixRef = PlainRef<MentionPermissionMatrix>;

#define CH_MENTION_SELF_ALLOWANCE_FIELDS(F) F(QStringList, mentionableRoleIds, "mentionable_role_ids", orEmpty)

// The roles the signed-in user may mention in one server (plain record). "can_everyone" and
// "can_online" must be truth values where present; they are not kept.
class MentionSelfAllowance {
    CH_PLAIN_RECORD(MentionSelfAllowance, CH_MENTION_SELF_ALLOWANCE_FIELDS)

    MentionSelfAllowance() = default;
    explicit MentionSelfAllowance(QStringList mentionableRoleIds) : m_mentionableRoleIds(std::move(mentionableRoleIds)) {}

    template <class In>
    static MentionSelfAllowance read(const typename In::Object& o);
    static MentionSelfAllowance fromJson(const QJsonObject& o) { return read<QtIn>(o); }
    static MentionSelfAllowance fromJson(const ::simdjson::dom::object& o) { return read<SimdIn>(o); }
};
using MentionSelfAllowanceRef = PlainRef<MentionSelfAllowance>;

} // namespace ch
