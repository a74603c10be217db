#include "features/servers/RailPeople.h"

#include "features/dms/DmListNotifier.h"
#include "features/friends/FriendNotifier.h"
#include "features/mentions/MentionsNotifier.h"
#include "features/presence/PresenceNotifier.h"

namespace ch {

int RailPeople::homeBadgeCount(ProviderContainer& container)
{
    int sum = 0;
    for (int count : container.read(dmListProvider).unreadCounts)
        sum += count;
    return sum + container.read(friendProvider).unreadRequestCount;
}

int RailPeople::mentionsBadgeCount(ProviderContainer& container)
{
    return container.read(mentionsUnreadCountProvider);
}

QString RailPeople::ownPresence(ProviderContainer& container, const QString& userId)
{
    return enumNameString(container.read(presenceNotifierProvider).getPresence(userId));
}

void RailPeople::applyStatusSelection(ProviderContainer& container, const QString& status)
{
    const std::optional<UserStatus> picked = enumFromName<UserStatus>(status);
    if (!picked)
        return;
    container.read(presenceNotifierProvider.notifier()).chooseOwnStatus(*picked);
}

std::vector<Subscription> RailPeople::watch(ProviderContainer& container, const std::function<void()>& changed)
{
    const auto onChange = [changed](const auto*, const auto&) { changed(); };
    std::vector<Subscription> subs;
    subs.push_back(container.listen(dmListProvider.select([](const DmListState& s) { return s.unreadCounts; }), onChange));
    subs.push_back(container.listen(friendProvider.select([](const FriendState& s) { return s.unreadRequestCount; }), onChange));
    subs.push_back(container.listen(presenceNotifierProvider, onChange));
    subs.push_back(container.listen(mentionsUnreadCountProvider, onChange));
    return subs;
}

} // namespace ch
