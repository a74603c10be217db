#pragma once

#include "models/Record.h"
#include "models/User.h"

namespace ch {

#define CH_ACTIVE_SESSION_FIELDS(F)                                                             \
    F(QString, id, "token_id", required)                                                        \
    F(QString, deviceName, "device_name", required)                                             \
    F(QString, os, "os", required)                                                              \
    F(QString, browser, "browser", required)                                                    \
    F(std::optional<QString>, ipAddress, "ip_address", nullable)                                \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(DateTime, lastUsedAt, "last_used_at", required)                                           \
    F(bool, isCurrent, "is_current", orValue(false))                                            \
    F(std::optional<QString>, country, "country", nullable)                                     \
    F(std::optional<QString>, city, "city", nullable)

// One signed-in session of an account; isCurrent marks the session of this client.
class ActiveSession {
    CH_RECORD(ActiveSession, CH_ACTIVE_SESSION_FIELDS)
};

CH_ENUM(FriendshipStatus, pending, accepted, blocked);

// `friend` is a keyword, so the other user is friendUser.
#define CH_FRIENDSHIP_FIELDS(F)                                                                 \
    F(QString, userAId, "user_a_id", required)                                                  \
    F(QString, userBId, "user_b_id", required)                                                  \
    F(FriendshipStatus, status, "status", required)                                             \
    F(QString, requestedBy, "requested_by", required)                                           \
    F(DateTime, createdAt, "created_at", required)                                              \
    F(User, friendUser, "friend", required)

// The signed-in user's relationship with another user. The friend endpoints build it from their
// own list entries, so it has no reader; requestedBy may be empty.
class Friendship {
    CH_VALUE_RECORD(Friendship, CH_FRIENDSHIP_FIELDS)
    CH_RECORD_WRITER(Friendship)
    CH_RECORD_COPY(Friendship, CH_FRIENDSHIP_FIELDS)

    Friendship() = default;
    Friendship(QString userAId, QString userBId, FriendshipStatus status, QString requestedBy, DateTime createdAt,
               User friendUser);
};

} // namespace ch
