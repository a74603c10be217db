#pragma once

// What the channel and the direct-message transports share: the typing throttle and the mapping
// of the gateway events both backends send alike.

#include "core/state/Clock.h"
#include "core/websocket/GatewayEvent.h"
#include "features/conversation/ConversationEvent.h"

#include <QJsonObject>

#include <optional>

namespace ch {

// At most one typing notice per 2 s.
class TypingThrottle {
public:
    static constexpr qint64 intervalMs = 2000;
    // True (and the time stamped) when a notice may go out now.
    bool tryStamp();

private:
    std::optional<qint64> lastMs_;
};

// The message object of a create or update event, or none when it cannot be read (logged under
// `tag`; one malformed frame must not end the conversation's subscription).
std::optional<Message> readEventMessage(const QJsonObject& data, const char* tag);

// The conversation events both backends map alike, or none for another channel's event.
std::optional<ConversationEvent> messageEventFrom(const GatewayDataEvent& e, bool created, const QString& channelId,
                                                  const char* tag);
std::optional<ConversationEvent> reactionEventFrom(const ReactionDataEvent& e, bool added, const QString& channelId);
ConversationEvent attachmentPatchedFrom(const AttachmentUpdateEvent& e);

// The event when it belongs to the conversation, else none.
inline std::optional<ConversationEvent> onlyIf(bool belongs, ConversationEvent event)
{
    if (!belongs)
        return std::nullopt;
    return event;
}
ConversationEvent embedPatchedFrom(const MessageEmbedUpdateEvent& e);

// The body of a send or edit trimmed, as both backends expect it.
inline QString trimmedContent(const QString& content)
{
    return content.trimmed();
}

} // namespace ch
