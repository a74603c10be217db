#pragma once

// What other features read of the mentions feature, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

#include <QHash>
#include <QString>

namespace ch {

// The unread mentions across servers and direct messages (the rail's badge), as the mentions
// feature supplies it.
inline const Provider<int> sharedMentionsUnreadProvider{
    "sharedMentionsUnreadProvider", [](Ref&) -> int { unwiredContract("sharedMentionsUnreadProvider"); }};

// How many of the user's own role updates each server has seen: the server's permission bits
// follow it, so that they are fetched again after every such update.
inline const StateProvider<QHash<QString, int>> ownRoleUpdatesProvider{"ownRoleUpdatesProvider",
                                                                        QHash<QString, int>()};

} // namespace ch
