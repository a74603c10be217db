#pragma once

#include "core/state/ProviderContainer.h"
#include "features/common/ChannelContract.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace ch {

// Keeps the map in the preference "last_visited_channels" as one JSON object text. A record
// made before the stored map has been read is kept and merged over it, never lost.
class LastVisitedChannelNotifier : public Notifier<LastVisitedChannels> {
    Q_OBJECT

public:
    explicit LastVisitedChannelNotifier(Ref& ref);

    void record(const QString& serverId, const QString& channelId);
    bool isHydrated() const { return state().isHydrated; }

private:
    void hydrate();
    void save();

    Ref& ref_;
    QSet<QString> recordedEarly_;
};

namespace detail {
std::unique_ptr<LastVisitedChannelNotifier> buildLastVisitedChannelNotifier(Ref& ref);
}

inline const NotifierProvider<LastVisitedChannelNotifier> lastVisitedChannelProvider{
    "lastVisitedChannelProvider", &detail::buildLastVisitedChannelNotifier};

} // namespace ch
