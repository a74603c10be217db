/*
 * Connects the shared channel contracts to the channel store. Two overrides pass on state, the
 * channels and the last visited ones, and a third supplies an object that forwards actions to the
 * notifiers.
 */
#include "features/channels/ChannelContracts.h"

#include "features/channels/ChannelNotifier.h"
#include "features/channels/LastVisitedChannels.h"
#include "features/common/ChannelContract.h"

namespace ch {

namespace {

// Keeps a plain reference to the container, so it must not be used after the container is gone.
class StoreChannelActions final : public ChannelActions {
public:
    explicit StoreChannelActions(ProviderContainer& container) : container_(container) {}
    QCoro::Task<void> loadChannels(QString serverId) override { return store().loadChannels(std::move(serverId)); }
    void selectChannel(const QString& channelId) override { store().selectChannel(channelId); }
    QCoro::Task<void> subscribeChannel(QString channelId) override { return store().subscribeChannel(std::move(channelId)); }
    void recordVisit(const QString& serverId, const QString& channelId) override
    {
        // Visits belong to a notifier of their own and do not pass through store().
        container_.read(lastVisitedChannelProvider.notifier()).record(serverId, channelId);
    }
    void addChannel(const Channel& channel) override { store().addChannel(channel); }
    void updateChannel(const Channel& channel) override { store().updateChannel(channel); }
    void addCategory(const ChannelCategory& category) override { store().addCategory(category); }
    void applyReorder(const QList<ChannelPositionUpdate>& channelUpdates,
                      const QList<CategoryPositionUpdate>& categoryUpdates) override
    {
        store().applyReorder(channelUpdates, categoryUpdates);
    }

private:
    // Looked up anew for every call, so no reference to a notifier is held between actions.
    ChannelNotifier& store() { return container_.read(channelProvider.notifier()); }
    ProviderContainer& container_;
};

} // namespace

// The state overrides watch their source, so a change in the store reaches whoever reads the
// contract. The actions override watches nothing, so store changes give no reason to rebuild it.
std::vector<Override> channelContracts()
{
    return {
        overrideWith(sharedChannelsProvider, [](Ref& ref) { return ref.watch(channelProvider); }),
        overrideWith(sharedLastVisitedProvider, [](Ref& ref) { return ref.watch(lastVisitedChannelProvider); }),
        overrideWith(channelActionsProvider, [](Ref& ref) -> std::shared_ptr<ChannelActions> {
            return std::make_shared<StoreChannelActions>(ref.container());
        }),
    };
}

} // namespace ch
