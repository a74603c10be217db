/*
 * Defines the value records for servers, roles, members and the answer to a handle lookup. A field
 * list names the C++ type, member, JSON key and reading rule of its fields in one place, and
 * CH_RECORD turns that list into a class with getters such as serverId() and fields such as
 * m_iconUrl. Server, Role and Member are also QML value types: their properties read those getters
 * directly, or go through a private accessor where the C++ type has to be converted first. The
 * property lines are written by hand beside the lists, so a change to one must be carried over to
 * the other.
 */
#pragma once

#include "models/QmlValue.h"
#include "models/Record.h"
#include "models/User.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The columns are the C++ type, the member name, the JSON key and the rule for reading that key. A
// read fails without a required key, so a server that was read has its id, name and csUrl.
// nullable goes with a std::optional, while orValue and orEmpty supply a fallback: an answer
// without "is_active" reads as active, but one without "is_online" reads as not online. The last
// line has no backslash, so a field added after it needs one put on the line before.
#define CH_SERVER_FIELDS(F)                                                                     \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(std::optional<QString>, iconUrl, "icon_url", nullable)                                    \
    F(std::optional<QString>, iconThumbUrl, "icon_thumb_url", nullable)                         \
    F(std::optional<QString>, iconHash, "icon_hash", nullable)                                  \
    F(std::optional<QString>, description, "description", nullable)                             \
    F(std::optional<QString>, ownerUserId, "owner_user_id", nullable)                           \
    F(QString, csUrl, "cs_url", required)                                                       \
    F(std::optional<DateTime>, createdAt, "created_at", nullable)                               \
    F(bool, isActive, "is_active", orValue(true))                                               \
    F(std::optional<DateTime>, lastPingAt, "last_ping_at", nullable)                            \
    F(QString, healthStatus, "health_status", orValue(QStringLiteral("unknown")))               \
    F(qint64, memberCount, "member_count", orValue(qint64(0)))                                  \
    F(std::optional<DateTime>, registeredAt, "registered_at", nullable)                         \
    F(std::optional<QString>, handle, "handle", nullable)                                       \
    F(bool, isOnline, "is_online", orValue(false))                                              \
    F(std::optional<QString>, serverStatus, "server_status", nullable)                          \
    F(std::optional<qint64>, maxUploadBytes, "max_upload_bytes", nullable)                      \
    F(QStringList, allowedMimeCategories, "allowed_mime_categories", orEmpty)                   \
    F(QString, joinMode, "join_mode", orValue(QStringLiteral("open")))                          \
    F(std::optional<QString>, autoRoleId, "auto_role_id", nullable)                             \
    F(std::optional<QString>, vanitySlug, "vanity_slug", nullable)                              \
    F(std::optional<QString>, clusterId, "cluster_id", nullable)                                \
    F(std::optional<QString>, clusterName, "cluster_name", nullable)                            \
    F(std::optional<QString>, hostName, "host_name", nullable)                                  \
    F(qint64, nodeCount, "node_count", orValue(qint64(0)))                                      \
    F(bool, whisperUsersAllowed, "whisper_users_allowed", orValue(true))                        \
    F(bool, whisperChannelAllowed, "whisper_channel_allowed", orValue(true))                    \
    F(bool, allowVoiceMessages, "allow_voice_messages", orValue(true))

// A community server as the global service lists it; csUrl is the base address of its backend.
class Server {
    // CONSTANT fits because a gadget has no signals: a binding follows a new value when whatever
    // holds the Server changes, not when a single field does. A field added to CH_SERVER_FIELDS
    // reaches QML through a Q_PROPERTY line of its own here, and an optional one also needs an
    // accessor in the private part. Plain strings, numbers, switches and lists use the record's
    // getter.
    Q_GADGET
    QML_VALUE_TYPE(server)
    Q_PROPERTY(QString serverId READ serverId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant iconUrl READ qmlIconUrl CONSTANT)
    Q_PROPERTY(QVariant iconThumbUrl READ qmlIconThumbUrl CONSTANT)
    Q_PROPERTY(QVariant iconHash READ qmlIconHash CONSTANT)
    Q_PROPERTY(QVariant description READ qmlDescription CONSTANT)
    Q_PROPERTY(QVariant ownerUserId READ qmlOwnerUserId CONSTANT)
    Q_PROPERTY(QString csUrl READ csUrl CONSTANT)
    Q_PROPERTY(QVariant createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(QVariant lastPingAt READ qmlLastPingAt CONSTANT)
    Q_PROPERTY(QString healthStatus READ healthStatus CONSTANT)
    Q_PROPERTY(qint64 memberCount READ memberCount CONSTANT)
    Q_PROPERTY(QVariant registeredAt READ qmlRegisteredAt CONSTANT)
    Q_PROPERTY(QVariant handle READ qmlHandle CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline CONSTANT)
    Q_PROPERTY(QVariant serverStatus READ qmlServerStatus CONSTANT)
    Q_PROPERTY(QVariant maxUploadBytes READ qmlMaxUploadBytes CONSTANT)
    Q_PROPERTY(QStringList allowedMimeCategories READ allowedMimeCategories CONSTANT)
    Q_PROPERTY(QString joinMode READ joinMode CONSTANT)
    Q_PROPERTY(QVariant autoRoleId READ qmlAutoRoleId CONSTANT)
    Q_PROPERTY(QVariant vanitySlug READ qmlVanitySlug CONSTANT)
    Q_PROPERTY(QVariant clusterId READ qmlClusterId CONSTANT)
    Q_PROPERTY(QVariant clusterName READ qmlClusterName CONSTANT)
    Q_PROPERTY(QVariant hostName READ qmlHostName CONSTANT)
    Q_PROPERTY(qint64 nodeCount READ nodeCount CONSTANT)
    Q_PROPERTY(bool whisperUsersAllowed READ whisperUsersAllowed CONSTANT)
    Q_PROPERTY(bool whisperChannelAllowed READ whisperChannelAllowed CONSTANT)
    Q_PROPERTY(bool allowVoiceMessages READ allowVoiceMessages CONSTANT)
    CH_RECORD(Server, CH_SERVER_FIELDS)
    CH_RECORD_COPY(Server, CH_SERVER_FIELDS)

private:
    // These accessors can be private because the code that moc generates to read the properties is
    // a member of the class. They are needed because the field is a std::optional, which is not a
    // plain string, number or date to QML; a QVariant has room for a missing value. C++ code calls
    // iconUrl() and keeps the optional.
    QVariant qmlIconUrl() const { return qml::value(m_iconUrl); }
    QVariant qmlIconThumbUrl() const { return qml::value(m_iconThumbUrl); }
    QVariant qmlIconHash() const { return qml::value(m_iconHash); }
    QVariant qmlDescription() const { return qml::value(m_description); }
    QVariant qmlOwnerUserId() const { return qml::value(m_ownerUserId); }
    // The field holds the record's own DateTime, so this converts the date type as well as a
    // possible absence.
    QVariant qmlCreatedAt() const { return qml::value(m_createdAt); }
    QVariant qmlLastPingAt() const { return qml::value(m_lastPingAt); }
    QVariant qmlRegisteredAt() const { return qml::value(m_registeredAt); }
    QVariant qmlHandle() const { return qml::value(m_handle); }
    QVariant qmlServerStatus() const { return qml::value(m_serverStatus); }
    // The optional is handed on without a fallback number, so an unstated limit is not turned into
    // a limit of 0 here.
    QVariant qmlMaxUploadBytes() const { return qml::value(m_maxUploadBytes); }
    QVariant qmlAutoRoleId() const { return qml::value(m_autoRoleId); }
    QVariant qmlVanitySlug() const { return qml::value(m_vanitySlug); }
    QVariant qmlClusterId() const { return qml::value(m_clusterId); }
    QVariant qmlClusterName() const { return qml::value(m_clusterName); }
    QVariant qmlHostName() const { return qml::value(m_hostName); }
};

// position has no fallback, so a role without it fails to read instead of landing at an invented
// 0. A missing color becomes 0, which means none; pure black, 0x000000, is the same number and
// cannot be told from it. As an example, the colour 0xFF8800 is the decimal number 16746496 in the
// JSON. Missing permissions become 0, a set with no bits, so the role then grants nothing.
#define CH_ROLE_FIELDS(F)                                                                       \
    F(QString, roleId, "role_id", required)                                                     \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, name, "name", required)                                                          \
    F(qint64, color, "color", orValue(qint64(0)))                                               \
    F(qint64, position, "position", required)                                                   \
    F(qint64, permissions, "permissions", orValue(qint64(0)))                                   \
    F(bool, mentionable, "mentionable", orValue(false))                                         \
    F(bool, isBase, "is_base", orValue(false))

// One role of a server. color is 0xRRGGBB, 0 for none; permissions is the role's bit set.
class Role {
    // No field of a role is optional, so the properties use the record's getters and the class has
    // no private accessors. QML sees the qint64 values as JavaScript numbers, which are exact for
    // whole numbers up to 2^53, while JavaScript's bit operators work on 32 bits. A color fits
    // both, being at most 0xFFFFFF; for permissions it depends on the highest bit in use.
    Q_GADGET
    QML_VALUE_TYPE(role)
    Q_PROPERTY(QString roleId READ roleId CONSTANT)
    Q_PROPERTY(QString serverId READ serverId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(qint64 color READ color CONSTANT)
    Q_PROPERTY(qint64 position READ position CONSTANT)
    Q_PROPERTY(qint64 permissions READ permissions CONSTANT)
    Q_PROPERTY(bool mentionable READ mentionable CONSTANT)
    Q_PROPERTY(bool isBase READ isBase CONSTANT)
    CH_RECORD(Role, CH_ROLE_FIELDS)
    CH_RECORD_COPY(Role, CH_ROLE_FIELDS)
};

// A userId can occur in the records of several servers, so it takes serverId as well to name one
// membership. The server's own name and avatar hash are kept beside the general ones and nothing
// is merged while reading. effectiveName() makes the choice for names; for avatars the user of the
// record chooses between the hashes. Without "role_ids" the list is empty, and without "status"
// the member counts as offline.
#define CH_MEMBER_FIELDS(F)                                                                     \
    F(QString, serverId, "server_id", required)                                                 \
    F(QString, userId, "user_id", required)                                                     \
    F(std::optional<QString>, globalHandle, "global_handle", nullable)                          \
    F(std::optional<QString>, displayName, "display_name", nullable)                            \
    F(std::optional<QString>, avatarHash, "avatar_hash", nullable)                              \
    F(std::optional<QString>, avatarUrl, "avatar_url", nullable)                                \
    F(std::optional<QString>, serverDisplayName, "server_display_name", nullable)               \
    F(std::optional<QString>, serverAvatarHash, "server_avatar_hash", nullable)                 \
    F(DateTime, joinedAt, "joined_at", required)                                                \
    F(QStringList, roleIds, "role_ids", orEmpty)                                                \
    F(UserStatus, status, "status", orValue(UserStatus::offline))                               \
    F(bool, emojiRarityOptOut, "emoji_rarity_opt_out", orValue(false))

// One user's membership of one server.
class Member {
    // effectiveName is the one property here with no field or JSON key behind it: it is worked out
    // from the name fields when it is read. The separate names are exposed too, so QML can show
    // the result and still find out whether a server name is set.
    Q_GADGET
    QML_VALUE_TYPE(member)
    Q_PROPERTY(QString serverId READ serverId CONSTANT)
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QVariant globalHandle READ qmlGlobalHandle CONSTANT)
    Q_PROPERTY(QVariant displayName READ qmlDisplayName CONSTANT)
    Q_PROPERTY(QVariant avatarHash READ qmlAvatarHash CONSTANT)
    Q_PROPERTY(QVariant avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QVariant serverDisplayName READ qmlServerDisplayName CONSTANT)
    Q_PROPERTY(QVariant serverAvatarHash READ qmlServerAvatarHash CONSTANT)
    Q_PROPERTY(QDateTime joinedAt READ qmlJoinedAt CONSTANT)
    Q_PROPERTY(QStringList roleIds READ roleIds CONSTANT)
    Q_PROPERTY(QString status READ qmlStatus CONSTANT)
    Q_PROPERTY(bool emojiRarityOptOut READ emojiRarityOptOut CONSTANT)
    Q_PROPERTY(QString effectiveName READ effectiveName CONSTANT)
    CH_RECORD(Member, CH_MEMBER_FIELDS)
    CH_RECORD_COPY(Member, CH_MEMBER_FIELDS)

    // The name shown for the member: the server name, else the display name, else the handle,
    // else "User " and the first six characters of the id. Only a missing value moves on; an
    // empty name is returned as it is.
    QString effectiveName() const;

private:
    QVariant qmlGlobalHandle() const { return qml::value(m_globalHandle); }
    QVariant qmlDisplayName() const { return qml::value(m_displayName); }
    QVariant qmlAvatarHash() const { return qml::value(m_avatarHash); }
    QVariant qmlAvatarUrl() const { return qml::value(m_avatarUrl); }
    QVariant qmlServerDisplayName() const { return qml::value(m_serverDisplayName); }
    QVariant qmlServerAvatarHash() const { return qml::value(m_serverAvatarHash); }
    // joined_at is required, so there is no missing case to carry and the property can be a
    // QDateTime instead of a QVariant.
    QDateTime qmlJoinedAt() const { return qml::value(m_joinedAt); }
    // QML gets the status as text, so it compares with a string and not with a UserStatus value.
    QString qmlStatus() const { return enumNameString(m_status); }
};

// There is no fallback in this list: an answer that lacks one of the keys, even "preview_grant",
// fails as a whole. The id is under "id" here but under "server_id" in CH_SERVER_FIELDS, so the
// two lists cannot read each other's objects.
#define CH_SERVER_LOOKUP_FIELDS(F)                                                              \
    F(QString, id, "id", required)                                                              \
    F(QString, name, "name", required)                                                          \
    F(QString, handle, "handle", required)                                                      \
    F(QString, csUrl, "cs_url", required)                                                       \
    F(QString, status, "status", required)                                                      \
    F(QString, previewGrant, "preview_grant", required)

// The global service's answer to a server looked up by its handle.
class ServerLookupResult {
    // Without Q_GADGET this record has no properties, so C++ code has to pass on whatever QML
    // needs from it.
    CH_RECORD(ServerLookupResult, CH_SERVER_LOOKUP_FIELDS)
};

} // namespace ch
