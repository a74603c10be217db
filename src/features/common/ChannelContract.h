#pragma once

// What other features read of the channel store and ask of it, without linking it.

#include "core/state/ProviderContainer.h"
#include "features/common/ChannelLayout.h"
#include "features/common/ChannelState.h"
#include "features/common/FeatureContract.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <memory>

namespace ch {

// Server id -> the channel the user last opened there; isHydrated once the stored map has been
// read (or reading failed). The shell waits for it before it picks a channel.
struct LastVisitedChannels {
    QMap<QString, QString> channels;
    bool isHydrated = false;
    bool operator==(const LastVisitedChannels&) const = default;
};

// The channel operations other features start, as the store does them.
class ChannelActions {
public:
    virtual ~ChannelActions() = default;
    virtual QCoro::Task<void> loadChannels(QString serverId) = 0;
    virtual void selectChannel(const QString& channelId) = 0;
    virtual QCoro::Task<void> subscribeChannel(QString channelId) = 0;
    // Remembers the channel as the one last opened in its server.
    virtual void recordVisit(const QString& serverId, const QString& channelId) = 0;
    // What the server settings have just created, changed or reordered, shown at once.
    virtual void addChannel(const Channel& channel) = 0;
    virtual void updateChannel(const Channel& channel) = 0;
    virtual void addCategory(const ChannelCategory& category) = 0;
    virtual void applyReorder(const QList<ChannelPositionUpdate>& channelUpdates,
                              const QList<CategoryPositionUpdate>& categoryUpdates) = 0;
};

// The channel store's state, as the channels feature supplies it.
inline const Provider<ChannelState> sharedChannelsProvider{
    "sharedChannelsProvider", [](Ref&) -> ChannelState { unwiredContract("sharedChannelsProvider"); }};

inline const Provider<LastVisitedChannels> sharedLastVisitedProvider{
    "sharedLastVisitedProvider", [](Ref&) -> LastVisitedChannels { unwiredContract("sharedLastVisitedProvider"); }};

inline const Provider<std::shared_ptr<ChannelActions>> channelActionsProvider{
    "channelActionsProvider", [](Ref&) -> std::shared_ptr<ChannelActions> { unwiredContract("channelActionsProvider"); }};

} // namespace ch
