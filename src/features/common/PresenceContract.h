#pragma once

// What other features read of the presence store and ask of it, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"
#include "models/User.h"

#include <QHash>
#include <QString>

#include <memory>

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

// The changes other features make to the store.
class PresenceChanges {
public:
    virtual ~PresenceChanges() = default;
    // The status the user picked by hand: sent, applied to the own entry, and counted.
    virtual void chooseOwnStatus(UserStatus status) = 0;
    // Merges loaded members' statuses into the store, skipping the own id.
    virtual void seedFrom(const QHash<QString, UserStatus>& statuses) = 0;
};

// The presence store's state, as the presence feature supplies it.
inline const Provider<PresenceState> sharedPresenceProvider{
    "sharedPresenceProvider", [](Ref&) -> PresenceState { unwiredContract("sharedPresenceProvider"); }};

inline const Provider<std::shared_ptr<PresenceChanges>> presenceChangesProvider{
    "presenceChangesProvider", [](Ref&) -> std::shared_ptr<PresenceChanges> { unwiredContract("presenceChangesProvider"); }};

} // namespace ch
