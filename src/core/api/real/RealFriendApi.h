#pragma once

#include "core/api/FriendApi.h"
#include "core/api/GuardedHttpClient.h"

namespace ch {

class RealFriendApi final : public FriendApi {
public:
    explicit RealFriendApi(GuardedHttpClient global);

    QCoro::Task<QList<Friendship>> getFriends() override;
    QCoro::Task<QList<Friendship>> getPendingRequests() override;
    QCoro::Task<std::optional<User>> lookupUserByHandle(QString handle) override;
    QCoro::Task<void> sendFriendRequest(QString userId) override;
    QCoro::Task<void> acceptFriendRequest(QString userId) override;
    QCoro::Task<void> rejectFriendRequest(QString userId) override;
    QCoro::Task<void> removeFriend(QString userId) override;
    QCoro::Task<void> blockUser(QString userId) override;

private:
    GuardedHttpClient global_;
};

} // namespace ch
