#pragma once

#include "features/conversation/ConversationRef.h"

#include <optional>

namespace ch {

// The conversation a screen shows, from its properties: a server channel (serverId, channelId)
// or a direct message (isDm, channelId); none while a part is missing.
inline std::optional<ConversationRef> conversationKeyOf(const QString& serverId, const QString& channelId, bool isDm)
{
    if (channelId.isEmpty())
        return std::nullopt;
    if (isDm)
        return ConversationRef(DmRef{channelId});
    if (serverId.isEmpty())
        return std::nullopt;
    return ConversationRef(CsChannelRef{channelId, serverId});
}

} // namespace ch
