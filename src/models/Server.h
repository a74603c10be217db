#pragma once

#include "models/Record.h"
#include "models/User.h"

namespace ch {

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
    CH_RECORD(Server, CH_SERVER_FIELDS)
    CH_RECORD_COPY(Server, CH_SERVER_FIELDS)
};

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
    CH_RECORD(Role, CH_ROLE_FIELDS)
};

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
    CH_RECORD(Member, CH_MEMBER_FIELDS)
    CH_RECORD_COPY(Member, CH_MEMBER_FIELDS)

    // The name shown for the member: the server name, else the display name, else the handle,
    // else "User " and the first six characters of the id. Only a missing value moves on; an
    // empty name is returned as it is.
    QString effectiveName() const;
};

#define CH_SERVER_LOOKUP_FIELDS(F)                                                              \
    F(QString, id, "id", required)                                                              \
    F(QString, name, "name", required)                                                          \
    F(QString, handle, "handle", required)                                                      \
    F(QString, csUrl, "cs_url", required)                                                       \
    F(QString, status, "status", required)                                                      \
    F(QString, previewGrant, "preview_grant", required)

// The global service's answer to a server looked up by its handle.
class ServerLookupResult {
    CH_RECORD(ServerLookupResult, CH_SERVER_LOOKUP_FIELDS)
};

} // namespace ch
