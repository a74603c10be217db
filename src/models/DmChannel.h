#pragma once

#include "models/Message.h"
#include "models/Record.h"
#include "models/User.h"

namespace ch {

#define CH_DM_CHANNEL_MEMBER_FIELDS(F)                                                          \
    F(QString, userId, "user_id", required)                                                     \
    F(QString, globalHandle, "global_handle", required)                                         \
    F(QString, displayName, "display_name", required)                                           \
    F(QString, role, "role", orValue(QStringLiteral("member")))                                 \
    F(std::optional<QString>, avatarUrl, "avatar_url", nullable)                                \
    F(std::optional<QString>, avatarThumbUrl, "avatar_thumb_url", nullable)                     \
    F(std::optional<QString>, avatarHash, "avatar_hash", nullable)

// One member of a direct-message channel; role is "owner" for a group's owner, else "member".
class DmChannelMember {
    CH_RECORD(DmChannelMember, CH_DM_CHANNEL_MEMBER_FIELDS)

    // The member as a user, so that every view of a User can show it: identity and avatar from
    // the member, every other field at the User constructor's default. The role is not carried.
    User toUser() const;
};

#define CH_DM_CHANNEL_FIELDS(F)                                                                 \
    F(QString, dmChannelId, "dm_channel_id", required)                                          \
    F(bool, isGroup, "is_group", orValue(false))                                                \
    F(std::optional<QString>, name, "name", nullable)                                           \
    F(std::optional<QString>, ownerId, "owner_id", nullable)                                    \
    F(QString, manageMode, "manage_mode", orValue(QStringLiteral("owner")))                     \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(std::optional<DateTime>, lastMessageAt, "last_message_at", nullable)                      \
    F(QList<DmChannelMember>, members, "members", orEmpty)                                      \
    F(SharedOptional<Message>, lastMessage, "last_message", orEmpty)

CH_SHARED_OPTIONAL_READER(Message)

// A direct-message channel of the global service: one-to-one, or a group with a name, an owner
// and a manage mode ("owner": the owner alone manages members, "open": every member does).
// lastMessage is kept behind a shared pointer and reads, compares and writes like an optional.
class DmChannel {
    CH_RECORD(DmChannel, CH_DM_CHANNEL_FIELDS)

    DmChannel() = default;
    // Every other field gets the reader's default.
    DmChannel(QString dmChannelId, DateTime createdAt);

    // Only these three change in place; a changed channel from the service replaces the record.
    struct Changes {
        Patch<Message> lastMessage{};
        Patch<DateTime> lastMessageAt{};
        std::optional<QList<DmChannelMember>> members{};
    };
    DmChannel copyWith() const { return *this; }
    DmChannel copyWith(const Changes& changes) const;
};

} // namespace ch
