/*
 * Reads a server's mention rules and the user's own mention allowance, and writes single rules
 * back as JSON. Each read goes in two steps: a wire record checks the JSON types, then its values
 * are turned into the public record, where modes become enum values and id lists become texts. A
 * matrix reads its targets one by one through MentionPermissionTarget, so a rule inside a matrix
 * follows the same path as a rule read alone.
 */
#include "models/MentionPermission.h"

namespace ch {

// The answer objects as they come. The mode and the lists are read leniently below, so they
// come in as raw JSON here; only their JSON type is checked.
namespace {
namespace wire {

#define CH_MENTION_PERMISSION_TARGET_WIRE(F)                                                    \
    F(QString, kind, "kind", orValue(QStringLiteral("everyone")))                               \
    F(std::optional<QString>, roleId, "role_id", nullable)                                      \
    F(std::optional<QString>, mode, "mode", nullable)                                           \
    F(QJsonArray, actorRoleIds, "actor_role_ids", orEmpty)

class MentionPermissionTarget {
    CH_RECORD(MentionPermissionTarget, CH_MENTION_PERMISSION_TARGET_WIRE)
};

#define CH_MENTION_PERMISSION_MATRIX_WIRE(F) F(QJsonArray, targets, "targets", orEmpty)

class MentionPermissionMatrix {
    CH_RECORD(MentionPermissionMatrix, CH_MENTION_PERMISSION_MATRIX_WIRE)
};

// The two flags are listed so that their JSON type gets checked; MentionSelfAllowance::read then
// passes on only the role ids.
#define CH_MENTION_SELF_ALLOWANCE_WIRE(F)                                                       \
    F(bool, canEveryone, "can_everyone", orValue(false))                                        \
    F(bool, canOnline, "can_online", orValue(false))                                            \
    F(QJsonArray, mentionableRoleIds, "mentionable_role_ids", orEmpty)

class MentionSelfAllowance {
    CH_RECORD(MentionSelfAllowance, CH_MENTION_SELF_ALLOWANCE_WIRE)
};

} // namespace wire

// Everything but the two open modes, a missing mode included, is the closed one.
MentionMode modeFromString(const std::optional<QString>& text) {
    // The comparison is exact and an empty optional equals no text, so "Everyone" or a missing
    // mode falls through to admins. An unfamiliar mode therefore narrows who may mention and does
    // not widen it.
    if (text == QLatin1String("everyone"))
        return MentionMode::everyone;
    if (text == QLatin1String("roles"))
        return MentionMode::roles;
    return MentionMode::admins;
}

} // namespace

MentionPermissionTarget::MentionPermissionTarget(QString kind, std::optional<QString> roleId, MentionMode mode,
                                                 QStringList actorRoleIds)
    : m_kind(std::move(kind)), m_roleId(std::move(roleId)), m_mode(mode), m_actorRoleIds(std::move(actorRoleIds)) {}

template <class In>
MentionPermissionTarget MentionPermissionTarget::read(const typename In::Object& o) {
    const auto w = detail::readRecord<wire::MentionPermissionTarget, In>(o);
    return MentionPermissionTarget(w.kind(), w.roleId(), modeFromString(w.mode()), detail::textsOf(w.actorRoleIds()));
}
// The body of read is defined in this file while the inline fromJson overloads in the header call
// it, so both sources are instantiated here. Another source type would need its own line, or its
// callers would fail to link.
template MentionPermissionTarget MentionPermissionTarget::read<QtIn>(const QtIn::Object&);
template MentionPermissionTarget MentionPermissionTarget::read<SimdIn>(const SimdIn::Object&);

OrderedJson MentionPermissionTarget::toJson() const {
    OrderedJson o = OrderedJson::object();
    o["kind"] = detail::utf8(m_kind);
    if (m_roleId)
        o["role_id"] = detail::utf8(*m_roleId);
    o["mode"] = std::string(enumName(m_mode));
    o["actor_role_ids"] = detail::toJsonValue(m_actorRoleIds);
    return o;
}

template <class In>
MentionPermissionMatrix MentionPermissionMatrix::read(const typename In::Object& o) {
    const auto w = detail::readRecord<wire::MentionPermissionMatrix, In>(o);
    QList<MentionPermissionTargetRef> targets;
    // Counts positions in the input, not kept rules. It is raised before the skip, so in [5, {bad
    // rule}] the error names targets[1] although no rule was kept before it.
    qsizetype i = -1;
    for (const QJsonValue& e : w.targets()) {
        ++i;
        if (!e.isObject())
            continue;
        try {
            // The wire record holds the targets as a QJsonArray for either source, so each rule is
            // read through the QJsonObject overload even when the matrix came from simdjson.
            targets.append(MentionPermissionTargetRef(MentionPermissionTarget::fromJson(e.toObject())));
        } catch (const DataError& error) {
            throw error.nestedIn(QLatin1String(chTypeName), QStringLiteral("targets[%1]").arg(i));
        }
    }
    return MentionPermissionMatrix(std::move(targets));
}
template MentionPermissionMatrix MentionPermissionMatrix::read<QtIn>(const QtIn::Object&);
template MentionPermissionMatrix MentionPermissionMatrix::read<SimdIn>(const SimdIn::Object&);

template <class In>
MentionSelfAllowance MentionSelfAllowance::read(const typename In::Object& o) {
    const auto w = detail::readRecord<wire::MentionSelfAllowance, In>(o);
    return MentionSelfAllowance(detail::textsOf(w.mentionableRoleIds()));
}
template MentionSelfAllowance MentionSelfAllowance::read<QtIn>(const QtIn::Object&);
template MentionSelfAllowance MentionSelfAllowance::read<SimdIn>(const SimdIn::Object&);

} // namespace ch
