/*
 * Reads badge counts and the user's presence from the shared providers, passes on a picked status,
 * and tells the rail when to read again.
 */
#include "features/servers/RailPeople.h"

#include "features/common/DmListContract.h"
#include "features/common/FriendsContract.h"
#include "features/common/MentionsContract.h"
#include "features/common/PresenceContract.h"

namespace ch {

int RailPeople::homeBadgeCount(ProviderContainer& container)
{
    int sum = 0;
    // Unread counts are summed over the conversations and friend requests are added: counts of 2
    // and 3 with one request give 6.
    for (int count : container.read(sharedDmListProvider).unreadCounts)
        sum += count;
    return sum + container.read(sharedFriendsProvider).unreadRequestCount;
}

int RailPeople::mentionsBadgeCount(ProviderContainer& container)
{
    return container.read(sharedMentionsUnreadProvider);
}

QString RailPeople::ownPresence(ProviderContainer& container, const QString& userId)
{
    return enumNameString(container.read(sharedPresenceProvider).getPresence(userId));
}

void RailPeople::applyStatusSelection(ProviderContainer& container, const QString& status)
{
    // A text that names no UserStatus is ignored, so the present status stays.
    const std::optional<UserStatus> picked = enumFromName<UserStatus>(status);
    if (!picked)
        return;
    container.read(presenceChangesProvider)->chooseOwnStatus(*picked);
}

std::vector<Subscription> RailPeople::watch(ProviderContainer& container, const std::function<void()>& changed)
{
    // The callback is copied into each listener because they outlast this call. It gets no values;
    // the caller reads the counts and presence again.
    const auto onChange = [changed](const auto*, const auto&) { changed(); };
    std::vector<Subscription> subs;
    subs.push_back(container.listen(sharedDmListProvider.select([](const DmListState& s) { return s.unreadCounts; }), onChange));
    subs.push_back(container.listen(sharedFriendsProvider.select([](const FriendState& s) { return s.unreadRequestCount; }), onChange));
    subs.push_back(container.listen(sharedPresenceProvider, onChange));
    subs.push_back(container.listen(sharedMentionsUnreadProvider, onChange));
    // The caller has to keep these for as long as it wants to be told of changes.
    return subs;
}

} // namespace ch
