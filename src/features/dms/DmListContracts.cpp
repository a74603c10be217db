/*
 * Fills the shared direct-message contracts with the list store, so that other features need not
 * include it. The shared list watches the store and follows its changes; the actions forward to
 * its notifier.
 */
#include "features/dms/DmListContracts.h"

#include "features/common/DmListContract.h"
#include "features/dms/DmListNotifier.h"

namespace ch {

namespace {

class StoreDmActions final : public DmActions {
public:
    explicit StoreDmActions(ProviderContainer& container) : container_(container) {}
    QCoro::Task<std::optional<QString>> openOrCreateDm(QString userId) override
    {
        return store().openOrCreateDm(std::move(userId));
    }
    void deselectDm() override { store().deselectDm(); }

private:
    // Looked up on each call, so a notifier replaced after an invalidation is not kept.
    DmListNotifier& store() { return container_.read(dmListProvider.notifier()); }
    ProviderContainer& container_;
};

} // namespace

std::vector<Override> dmListContracts()
{
    return {
        overrideWith(sharedDmListProvider, [](Ref& ref) { return ref.watch(dmListProvider); }),
        overrideWith(dmActionsProvider, [](Ref& ref) -> std::shared_ptr<DmActions> {
            return std::make_shared<StoreDmActions>(ref.container());
        }),
    };
}

} // namespace ch
