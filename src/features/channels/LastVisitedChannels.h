#pragma once

#include "core/state/ProviderContainer.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace ch {

// Server id -> the channel the user last opened there; isHydrated once the stored map has been
// read (or reading failed). The shell waits for it before it picks a channel.
struct LastVisitedChannels {
    QMap<QString, QString> channels;
    bool isHydrated = false;
    bool operator==(const LastVisitedChannels&) const = default;
};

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
