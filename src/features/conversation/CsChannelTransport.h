#pragma once

#include "core/state/Ref.h"
#include "core/state/Subscription.h"
#include "features/common/ConversationRef.h"
#include "features/conversation/ConversationTransport.h"
#include "features/conversation/TransportSupport.h"

#include <memory>

namespace ch {

class CsGatewayClient;

// The transport of a community-server channel: REST to the selected server (the read marker to
// the channel's own server) and the events of that server's gateway client, filtered to the one
// channel. It sends no subscription of its own (the channel list subscribes the server's channels).
class CsChannelTransport final : public ConversationTransport {
public:
    CsChannelTransport(Ref& ref, CsChannelRef key);

    QString conversationId() const override { return key_.channelId; }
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
    bool sendsOverGateway(const QStringList&, bool) const override { return false; }

    // The conversation event of a gateway event of this channel, if any.
    static std::optional<ConversationEvent> map(const GatewayEvent& event, const QString& channelId);

private:
    Ref& ref_;
    CsChannelRef key_;
    EventStream<ConversationEvent> events_;
    Subscription subscription_;
    TypingThrottle typing_;
};

} // namespace ch
