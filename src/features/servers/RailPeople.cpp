#include "features/servers/RailPeople.h"

#include "core/auth/AuthNotifier.h"

namespace ch {

int RailPeople::homeBadgeCount(ProviderContainer&)
{
    return 0;
}

int RailPeople::mentionsBadgeCount(ProviderContainer&)
{
    return 0;
}

QString RailPeople::ownPresence(ProviderContainer& container, const QString&)
{
    const User* user = authenticatedUser(container.read(authNotifierProvider));
    return user ? enumNameString(user->status()) : QStringLiteral("offline");
}

void RailPeople::applyStatusSelection(ProviderContainer&, const QString&, const QString&)
{
}

std::vector<Subscription> RailPeople::watch(ProviderContainer&, const std::function<void()>&)
{
    return {};
}

} // namespace ch
