#pragma once

// Where the member views read live presence: the presence map (offline for users it does not
// know), and the seeding of that map from the loaded member lists.

#include "features/servers/MemberGrouping.h"

#include "core/state/ProviderContainer.h"

#include <functional>
#include <vector>

namespace ch {

struct MemberPresence {
    static PresenceMap map(ProviderContainer& container, const QList<Member>& members);
    static QString statusOf(ProviderContainer& container, const QString& userId, UserStatus recorded);
    static std::vector<Subscription> watch(ProviderContainer& container, const std::function<void()>& changed);
};

} // namespace ch
