#pragma once

#include "models/Channel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The channel sidebar's server and the unread counts of every server, replaced whole on every
// change.
//
// - channels, categories: the loaded server's lists in the backend's order (local additions at
//   the end); the loaded server is the server of the first channel, else of the first category.
// - categoryCollapsed: categories closed in the sidebar; a missing entry means open.
// - unreadCounts: channel id -> count for the channels of all servers; missing means 0.
// - channelServerMap: channel id -> server id of every channel counted or subscribed.
struct ChannelState {
    QList<Channel> channels;
    QList<ChannelCategory> categories;
    QHash<QString, bool> categoryCollapsed;
    std::optional<QString> selectedChannelId;
    bool isLoading = false;
    QHash<QString, int> unreadCounts;
    QHash<QString, QString> channelServerMap;

    std::optional<QString> loadedServerId() const;
    // Whether a channel or category of that server is in the lists.
    bool isShown(const QString& serverId) const;
    int unreadOf(const QString& channelId) const { return unreadCounts.value(channelId, 0); }
    // The sum of the counts of one server's channels (the rail's badge).
    int unreadOfServer(const QString& serverId) const;
    const Channel* findChannel(const QString& channelId) const;

    bool operator==(const ChannelState&) const = default;
};

} // namespace ch
