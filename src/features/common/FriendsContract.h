#pragma once

// What other features read of the friends store and ask of it, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"
#include "features/common/FriendState.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

// The friend operations other features start; each behaves as the store's own (which of them
// throw and which keep their failure is said there).
class FriendActions {
public:
    virtual ~FriendActions() = default;
    virtual QCoro::Task<void> loadFriends() = 0;
    virtual QCoro::Task<void> sendRequest(QString userId) = 0;
    virtual QCoro::Task<void> acceptRequest(QString userId) = 0;
    virtual QCoro::Task<void> removeFriend(QString userId) = 0;
    virtual QCoro::Task<void> blockUser(QString userId, std::optional<User> known) = 0;
};

// The friends store's state, as the friends feature supplies it.
inline const Provider<FriendState> sharedFriendsProvider{
    "sharedFriendsProvider", [](Ref&) -> FriendState { unwiredContract("sharedFriendsProvider"); }};

inline const Provider<std::shared_ptr<FriendActions>> friendActionsProvider{
    "friendActionsProvider", [](Ref&) -> std::shared_ptr<FriendActions> { unwiredContract("friendActionsProvider"); }};

} // namespace ch
