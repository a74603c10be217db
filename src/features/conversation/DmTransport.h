#pragma once

#include "core/state/Ref.h"
#include "core/state/Subscription.h"
#include "features/common/ConversationRef.h"
#include "features/conversation/ConversationTransport.h"
#include "features/conversation/TransportSupport.h"

namespace ch {

// The transport of a direct-message channel: REST to the global service and the events of the
// global gateway client. Plain text goes out as a gateway command while that client is connected
// and shows when the gateway echoes it; everything else goes over REST.
class DmTransport final : public ConversationTransport {
public:
    DmTransport(Ref& ref, DmRef key);

    QString conversationId() const override { return key_.dmChannelId; }
    EventStream<ConversationEvent>& events() override { return events_; }

    QCoro::Task<MessagePage> loadMessages(std::optional<QString> before) override;
    QCoro::Task<std::optional<Message>> sendMessage(QString content, QStringList attachmentIds, bool gamble,
                                                    std::optional<QString> replyToId, bool allowGateway,
                                                    QString nonce) override;
    QCoro::Task<std::optional<Message>> editMessage(QString messageId, QString content,
                                                    QStringList removeAttachmentIds) override;
    QCoro::Task<void> deleteMessage(QString messageId) override;
    QCoro::Task<void> toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId) override;
    void sendTyping() override;
    QCoro::Task<void> sendAck(QString messageId) override;
    bool sendsOverGateway(const QStringList& attachmentIds, bool gamble) const override;

    static std::optional<ConversationEvent> map(const GatewayEvent& event, const QString& dmChannelId);

private:
    Ref& ref_;
    DmRef key_;
    EventStream<ConversationEvent> events_;
    Subscription subscription_;
    TypingThrottle typing_;
};

} // namespace ch
