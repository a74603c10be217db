/*
 * Answers presence questions from the one shared presence provider, so the map, a single status
 * and the change callback all follow the same state.
 */
#include "features/servers/MemberPresence.h"

#include "features/common/PresenceContract.h"

namespace ch {

PresenceMap MemberPresence::map(ProviderContainer& container, const QList<Member>&)
{
    return container.read(sharedPresenceProvider).statuses;
}

QString MemberPresence::statusOf(ProviderContainer& container, const QString& userId, UserStatus)
{
    return enumNameString(container.read(sharedPresenceProvider).getPresence(userId));
}

std::vector<Subscription> MemberPresence::watch(ProviderContainer& container, const std::function<void()>& changed)
{
    std::vector<Subscription> subs;
    // The callback is captured by copy, since the caller's function object may be gone when
    // presence changes.
    subs.push_back(container.listen(sharedPresenceProvider, [changed](const auto*, const auto&) { changed(); }));
    return subs;
}

} // namespace ch
