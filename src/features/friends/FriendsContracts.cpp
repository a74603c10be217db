/*
 * Binds the shared friends contracts to FriendNotifier, so that other features can read the
 * friends state and act on it without including the store. Reads watch friendProvider and follow
 * its changes; actions are forwarded to the notifier, whose failure behaviour they keep.
 */
#include "features/friends/FriendsContracts.h"

#include "features/common/FriendsContract.h"
#include "features/friends/FriendNotifier.h"

namespace ch {

namespace {

class StoreFriendActions final : public FriendActions {
public:
    explicit StoreFriendActions(ProviderContainer& container) : container_(container) {}
    QCoro::Task<void> loadFriends() override { return store().loadFriends(); }
    QCoro::Task<void> sendRequest(QString userId) override { return store().sendRequest(std::move(userId)); }
    QCoro::Task<void> acceptRequest(QString userId) override { return store().acceptRequest(std::move(userId)); }
    QCoro::Task<void> removeFriend(QString userId) override { return store().removeFriend(std::move(userId)); }
    QCoro::Task<void> blockUser(QString userId, std::optional<User> known) override
    {
        return store().blockUser(std::move(userId), std::move(known));
    }

private:
    // Looked up for each call and not stored: the provider builds a new notifier when the account
    // changes, and a kept reference would then dangle.
    FriendNotifier& store() { return container_.read(friendProvider.notifier()); }
    ProviderContainer& container_;
};

} // namespace

std::vector<Override> friendsContracts()
{
    return {
        overrideWith(sharedFriendsProvider, [](Ref& ref) { return ref.watch(friendProvider); }),
        overrideWith(friendActionsProvider, [](Ref& ref) -> std::shared_ptr<FriendActions> {
            return std::make_shared<StoreFriendActions>(ref.container());
        }),
    };
}

} // namespace ch
