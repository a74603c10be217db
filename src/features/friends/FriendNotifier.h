#pragma once

#include "features/common/FriendState.h"
#include "features/friends/KnownBlocks.h"

#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QString>

namespace ch {

// The friends store: friendships and pending requests from the global service, kept
// current from the global gateway, with every friend operation.
class FriendNotifier final : public Notifier<FriendState> {
    Q_OBJECT
public:
    explicit FriendNotifier(Ref& ref);

    QCoro::Task<void> loadFriends();
    // The handle trimmed and in lower case (the caller's business).
    QCoro::Task<AddFriendResult> addFriendByHandle(QString handle);
    // These three propagate the REST failure to the caller.
    QCoro::Task<void> sendRequest(QString userId);
    QCoro::Task<void> acceptRequest(QString userId);
    QCoro::Task<void> rejectRequest(QString userId);
    // These three store their failure and show it in a snack bar; they never throw.
    QCoro::Task<void> cancelRequest(QString userId);
    QCoro::Task<void> removeFriend(QString userId);
    // `known` is what the caller shows of the user (name, handle, avatar): the blocked list keeps it
    // when the user is neither friend nor request, since no list of the service names them after.
    QCoro::Task<void> blockUser(QString userId, std::optional<User> known = std::nullopt);
    void clearUnreadCount();

private:
    void follow();
    void onEvent(const GatewayEvent& event);
    QCoro::Task<void> removeOrBlock(QString userId, bool block, std::optional<User> known);
    // The service's friends and requests followed by the blocks this client knows of.
    QList<Friendship> withKnownBlocks(const QList<Friendship>& accepted, const QList<Friendship>& pending);

    Ref& ref_;
    KnownBlocks blocks_;
    Subscription events_;
};

namespace detail {
std::unique_ptr<FriendNotifier> buildFriendNotifier(Ref& ref);
}

// Kept for the life of the container; rebuilt when the signed-in user id changes; the per-user
// session reset invalidates it.
inline const NotifierProvider<FriendNotifier> friendProvider{"friendProvider", &detail::buildFriendNotifier};

} // namespace ch
