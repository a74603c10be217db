/*
 * Answers questions about the channel lists and unread counts by scanning them on each call;
 * nothing is cached, so results follow the current state.
 */
#include "features/common/ChannelState.h"

namespace ch {

std::optional<QString> ChannelState::loadedServerId() const
{
    if (!channels.isEmpty())
        return channels.first().serverId();
    if (!categories.isEmpty())
        return categories.first().serverId();
    return std::nullopt;
}

bool ChannelState::isShown(const QString& serverId) const
{
    for (const Channel& channel : channels)
        if (channel.serverId() == serverId)
            return true;
    for (const ChannelCategory& category : categories)
        if (category.serverId() == serverId)
            return true;
    return false;
}

int ChannelState::unreadOfServer(const QString& serverId) const
{
    int sum = 0;
    // A counted channel missing from channelServerMap yields an empty server id, so it adds
    // nothing to a named server's sum.
    for (auto it = unreadCounts.cbegin(); it != unreadCounts.cend(); ++it)
        if (channelServerMap.value(it.key()) == serverId)
            sum += it.value();
    return sum;
}

// The pointer refers into `channels` and must not outlive this state or a change to that list.
const Channel* ChannelState::findChannel(const QString& channelId) const
{
    for (const Channel& channel : channels)
        if (channel.channelId() == channelId)
            return &channel;
    return nullptr;
}

} // namespace ch
