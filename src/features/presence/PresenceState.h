#pragma once

#include "models/User.h"

#include <QHash>
#include <QString>

namespace ch {

// The status of every user the client has heard about, the signed-in user included: one map user
// id -> UserStatus, replaced whole (a copy with the change applied) on every change.
struct PresenceState {
    QHash<QString, UserStatus> statuses;
    // How often the user picked their own status by hand (the away detector yields to a pick).
    int ownChoices = 0;

    // The stored status; offline for an id without an entry.
    UserStatus getPresence(const QString& userId) const { return statuses.value(userId, UserStatus::offline); }
    bool contains(const QString& userId) const { return statuses.contains(userId); }
    bool operator==(const PresenceState&) const = default;
};

// "online", "idle" and "dnd" as themselves; anything else (also "invisible" and none) is offline.
UserStatus presenceFromWire(const QString& text);

} // namespace ch
