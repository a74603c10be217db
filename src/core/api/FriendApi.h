#pragma once

#include "models/AccountRecords.h"
#include "models/User.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The friend area of the REST client, on the global service. User ids are the other person's.
class FriendApi {
public:
    virtual ~FriendApi() = default;

    // GET /api/v1/friends: the accepted friendships.
    virtual QCoro::Task<QList<Friendship>> getFriends() = 0;
    // GET /api/v1/friends/requests: the pending requests, incoming (requestedBy = the other user)
    // and outgoing (requestedBy empty).
    virtual QCoro::Task<QList<Friendship>> getPendingRequests() = 0;
    // GET /api/v1/users/lookup?handle=…: the user, or none when the service knows no such handle.
    virtual QCoro::Task<std::optional<User>> lookupUserByHandle(QString handle) = 0;

    virtual QCoro::Task<void> sendFriendRequest(QString userId) = 0;
    // The id of the user who sent the request.
    virtual QCoro::Task<void> acceptFriendRequest(QString userId) = 0;
    virtual QCoro::Task<void> rejectFriendRequest(QString userId) = 0;
    // Also withdraws an own pending request and lifts a block.
    virtual QCoro::Task<void> removeFriend(QString userId) = 0;
    virtual QCoro::Task<void> blockUser(QString userId) = 0;
};

} // namespace ch
