#pragma once

// What other features read of the direct-message list store and ask of it, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/DmListState.h"
#include "features/common/FeatureContract.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

// The list operations other features start, as the store does them.
class DmActions {
public:
    virtual ~DmActions() = default;
    // The direct message with the user, created when there is none, and selected; its id, or
    // none when it could not be made.
    virtual QCoro::Task<std::optional<QString>> openOrCreateDm(QString userId) = 0;
    virtual void deselectDm() = 0;
};

// The direct-message list store's state, as the direct-message feature supplies it.
inline const Provider<DmListState> sharedDmListProvider{
    "sharedDmListProvider", [](Ref&) -> DmListState { unwiredContract("sharedDmListProvider"); }};

inline const Provider<std::shared_ptr<DmActions>> dmActionsProvider{
    "dmActionsProvider", [](Ref&) -> std::shared_ptr<DmActions> { unwiredContract("dmActionsProvider"); }};

} // namespace ch
