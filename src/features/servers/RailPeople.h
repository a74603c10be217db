#pragma once

// Where the rail reads and changes what belongs to people: the home badge (unread direct
// messages and friend requests), the mentions badge, the own presence and the status the user
// picks. One place, so that the rail itself does not know whose state it is.

#include "core/state/ProviderContainer.h"

#include <QString>

#include <functional>
#include <vector>

namespace ch {

struct RailPeople {
    static int homeBadgeCount(ProviderContainer& container);
    static int mentionsBadgeCount(ProviderContainer& container);
    // "online", "idle", "dnd", "offline" or "invisible".
    static QString ownPresence(ProviderContainer& container, const QString& userId);
    // The status the user picked by hand (see PresenceNotifier::chooseOwnStatus).
    static void applyStatusSelection(ProviderContainer& container, const QString& status);
    static std::vector<Subscription> watch(ProviderContainer& container, const std::function<void()>& changed);
};

} // namespace ch
