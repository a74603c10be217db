/*
 * Filters one list of friendships by status and looks a user up in it. Each call scans the list
 * afresh, so the results match the list at the moment of the call.
 */
#include "features/common/FriendState.h"

namespace ch {

namespace {
QList<Friendship> withStatus(const QList<Friendship>& all, FriendshipStatus status)
{
    QList<Friendship> out;
    for (const Friendship& f : all)
        if (f.status() == status)
            out.append(f);
    return out;
}
} // namespace

QList<Friendship> FriendState::accepted() const { return withStatus(friendships, FriendshipStatus::accepted); }
QList<Friendship> FriendState::pending() const { return withStatus(friendships, FriendshipStatus::pending); }
QList<Friendship> FriendState::blocked() const { return withStatus(friendships, FriendshipStatus::blocked); }

const Friendship* FriendState::find(const QString& userId) const
{
    // The first match wins. The pointer aims into friendships itself, so it must not be kept past
    // a change of that list.
    for (const Friendship& f : friendships)
        if (f.userAId() == userId || f.userBId() == userId || f.friendUser().userId() == userId)
            return &f;
    return nullptr;
}

bool isIncomingRequest(const Friendship& friendship)
{
    // Without the isEmpty test, a request with no known sender would read as incoming if the
    // friend's id were empty too.
    return friendship.status() == FriendshipStatus::pending && !friendship.requestedBy().isEmpty()
        && friendship.requestedBy() == friendship.friendUser().userId();
}

} // namespace ch
