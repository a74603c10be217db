#pragma once

#include <QHashFunctions>
#include <QString>

#include <variant>

namespace ch {

// A one-to-one or group direct-message channel of the global service.
struct DmRef {
    QString dmChannelId;
    bool operator==(const DmRef&) const = default;
};

// A channel of a community server whose messages are shown: a text channel or the text chat of a
// voice channel. The same channel id under two server ids names two conversations.
struct CsChannelRef {
    QString channelId;
    QString serverId;
    bool operator==(const CsChannelRef&) const = default;
};

// The key of one open conversation; provider families are keyed by it.
using ConversationRef = std::variant<DmRef, CsChannelRef>;

inline size_t qHash(const DmRef& ref, size_t seed = 0) noexcept
{
    return qHashMulti(seed, 0x444d, ref.dmChannelId);
}

inline size_t qHash(const CsChannelRef& ref, size_t seed = 0) noexcept
{
    return qHashMulti(seed, 0x4353, ref.channelId, ref.serverId);
}

// The id the backend and the message cache file the conversation under: the channel id of a
// server channel, the direct-message channel id of a direct message.
inline QString conversationIdOf(const ConversationRef& ref)
{
    if (const auto* dm = std::get_if<DmRef>(&ref))
        return dm->dmChannelId;
    return std::get<CsChannelRef>(ref).channelId;
}

inline bool isDm(const ConversationRef& ref)
{
    return std::holds_alternative<DmRef>(ref);
}

} // namespace ch
