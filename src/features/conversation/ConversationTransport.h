#pragma once

#include "core/state/EventStream.h"
#include "features/conversation/ConversationEvent.h"
#include "models/Message.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// One page of history, oldest first. Only direct-message pages carry the other side's read marker.
struct MessagePage {
    QList<Message> messages;
    std::optional<QString> partnerLastReadMessageId;
    std::optional<DateTime> partnerReadAt;
};

// The backend of one conversation: the selected community server for a channel, the global
// service for a direct message. The notifier creates one, listens to its events and calls the
// operations below; a failure of a request reaches the caller unless said otherwise.
class ConversationTransport {
public:
    static constexpr int pageSize = 50;

    virtual ~ConversationTransport() = default;

    virtual QString conversationId() const = 0;
    // Events of this conversation only, from the gateway client that existed when the transport
    // was made (none: a stream that never delivers).
    virtual EventStream<ConversationEvent>& events() = 0;

    // The newest page without `before`, else the page older than that message.
    virtual QCoro::Task<MessagePage> loadMessages(std::optional<QString> before) = 0;
    // The stored message, or none when it went out over the gateway and arrives as
    // MessageCreated carrying `nonce`. The content is sent trimmed. A failure is logged and
    // reaches the caller, so that the text is kept for a retry.
    virtual QCoro::Task<std::optional<Message>> sendMessage(QString content, QStringList attachmentIds, bool gamble,
                                                            std::optional<QString> replyToId, bool allowGateway,
                                                            QString nonce) = 0;
    // The server's copy; none when there was nothing to send (empty trimmed text, nothing to
    // remove). A failure is logged and reaches the caller.
    virtual QCoro::Task<std::optional<Message>> editMessage(QString messageId, QString content,
                                                            QStringList removeAttachmentIds) = 0;
    virtual QCoro::Task<void> deleteMessage(QString messageId) = 0;
    virtual QCoro::Task<void> toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId) = 0;
    // At most one notice per 2 s per transport.
    virtual void sendTyping() = 0;
    // Marks the conversation read up to the message; failures are logged and swallowed.
    virtual QCoro::Task<void> sendAck(QString messageId) = 0;
    // Whether sendMessage with these arguments goes out over the gateway (and shows on its echo).
    virtual bool sendsOverGateway(const QStringList& attachmentIds, bool gamble) const = 0;
};

} // namespace ch
