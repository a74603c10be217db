/*
 * Connects the shared presence providers to the presence store: reads follow the store's state,
 * and changes pass through a small adapter to its notifier.
 */
#include "features/presence/PresenceContracts.h"

#include "features/presence/PresenceNotifier.h"

namespace ch {

namespace {

class StorePresenceChanges final : public PresenceChanges {
public:
    explicit StorePresenceChanges(ProviderContainer& container) : container_(container) {}
    // The notifier is looked up on each call and not stored, because invalidating the provider can
    // replace it.
    void chooseOwnStatus(UserStatus status) override { container_.read(presenceNotifierProvider.notifier()).chooseOwnStatus(status); }
    void seedFrom(const QHash<QString, UserStatus>& statuses) override
    {
        container_.read(presenceNotifierProvider.notifier()).seedFrom(statuses);
    }

private:
    // Held by reference, so the container must outlive this adapter.
    ProviderContainer& container_;
};

} // namespace

std::vector<Override> presenceContracts()
{
    return {
        overrideWith(sharedPresenceProvider, [](Ref& ref) { return ref.watch(presenceNotifierProvider); }),
        overrideWith(presenceChangesProvider, [](Ref& ref) -> std::shared_ptr<PresenceChanges> {
            return std::make_shared<StorePresenceChanges>(ref.container());
        }),
    };
}

} // namespace ch
