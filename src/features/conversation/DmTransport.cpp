/*
 * Carries one direct-message conversation between the global service and the conversation layer.
 * Incoming gateway events are mapped for this channel and published on events_. Outgoing text
 * takes one of two routes, chosen at the moment of sending: a gateway command that returns no
 * message, or a REST call that returns the stored one. Editing, deleting, reacting and
 * acknowledging use REST, each with an API object made for that call.
 */
#include "features/conversation/DmTransport.h"

#include "core/api/real/RealApiClient.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/conversation/ConversationLog.h"

namespace ch {

namespace {
constexpr const char* tag = "[DmTransport]";
} // namespace

// Without a global client at this moment the transport has no event source, though its REST calls
// work. The listener uses key_ and events_ through this, so it must end before they do.
DmTransport::DmTransport(Ref& ref, DmRef key) : ref_(ref), key_(std::move(key))
{
    const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider);
    if (!client)
        return;
    subscription_ = client->events().listen([this](const GatewayEvent& event) {
        if (auto mapped = map(event, key_.dmChannelId))
            events_.add(std::move(*mapped));
    });
}

// Only the direct-message forms of the message, reaction, typing and read events are matched;
// their channel counterparts fall to the generic lambda and yield none. Attachment and embed
// updates are shared with channels, so the id comparison alone tells them apart.
std::optional<ConversationEvent> DmTransport::map(const GatewayEvent& event, const QString& dmChannelId)
{
    return std::visit(
        Overloaded{
            [&](const DmMessageCreateEvent& e) { return messageEventFrom(e, true, dmChannelId, tag); },
            [&](const DmMessageUpdateEvent& e) { return messageEventFrom(e, false, dmChannelId, tag); },
            [&](const DmMessageDeleteEvent& e) { return onlyIf(e.channelId == dmChannelId, MessageDeleted{e.messageId}); },
            [&](const DmReactionAddEvent& e) { return reactionEventFrom(e, true, dmChannelId); },
            [&](const DmReactionRemoveEvent& e) { return reactionEventFrom(e, false, dmChannelId); },
            [&](const DmTypingStartEvent& e) { return onlyIf(e.channelId == dmChannelId, TypingStarted{e.userId}); },
            [&](const DmReadEvent& e) {
                // The receipt is stamped with the local clock at the time of mapping, so it tells
                // when the event was handled here. A page from loadMessages brings the service's
                // own partnerReadAt instead.
                const DateTime now = DateTime::fromQDateTime(Clock::instance().now());
                return onlyIf(e.dmChannelId == dmChannelId, ReadReceiptUpdated{e.userId, e.lastReadMessageId, now});
            },
            [&](const AttachmentUpdateEvent& e) { return onlyIf(e.channelId == dmChannelId, attachmentPatchedFrom(e)); },
            [&](const MessageEmbedUpdateEvent& e) { return onlyIf(e.channelId == dmChannelId, embedPatchedFrom(e)); },
            [](const ReadyEvent&) -> std::optional<ConversationEvent> { return BackfillGap{}; },
            [](const auto&) -> std::optional<ConversationEvent> { return std::nullopt; },
        },
        event);
}

QCoro::Task<MessagePage> DmTransport::loadMessages(std::optional<QString> before)
{
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    const QString id = key_.dmChannelId;
    DmMessagesPage page = co_await api->getDmMessages(id, before);
    // The page also brings how far the partner has read and when, so receipts can be shown before
    // a DmReadEvent arrives.
    co_return MessagePage{std::move(page.messages), page.partnerLastReadMessageId, page.partnerReadAt};
}

bool DmTransport::sendsOverGateway(const QStringList& attachmentIds, bool gamble) const
{
    // The gateway command has no place for attachments or the gamble flag, so either one forces
    // REST whatever the connection state.
    if (!attachmentIds.isEmpty() || gamble)
        return false;
    const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider);
    // A client that exists but is still connecting does not count, so the message then goes over
    // REST.
    return client && client->state() == GatewayConnectionState::connected;
}

QCoro::Task<std::optional<Message>> DmTransport::sendMessage(QString content, QStringList attachmentIds, bool gamble,
                                                             std::optional<QString> replyToId, bool allowGateway,
                                                             QString nonce)
{
    const QString id = key_.dmChannelId;
    const QString text = trimmedContent(content);
    // Both must hold: the caller permits the gateway and the message fits it now. The connection
    // is tested again on each send, so an earlier answer from sendsOverGateway does not bind this
    // one.
    if (allowGateway && sendsOverGateway(attachmentIds, gamble)) {
        // The test above found a client and no await lies between, so the pointer is used without
        // a second check. The nonce goes along so that the sender can match the echo, whose nonce
        // messageEventFrom copies into MessageCreated.
        ref_.read(qorGatewayClientProvider)->sendDmMessage(id, text, replyToId, nonce);
        // None means handed to the gateway, not failed; a failed REST send throws instead.
        co_return std::nullopt;
    }
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    std::optional<QStringList> ids;
    if (!attachmentIds.isEmpty())
        ids = attachmentIds;
    try {
        Message sent = co_await api->sendDmMessage(id, text, replyToId, ids);
        co_return sent;
    } catch (...) {
        logConversationFailure(tag, "sendMessage", std::current_exception(), true);
        throw;
    }
}

QCoro::Task<std::optional<Message>> DmTransport::editMessage(QString messageId, QString content,
                                                             QStringList removeAttachmentIds)
{
    const QString text = trimmedContent(content);
    // Trimmed text and removals are judged together: blank text alone sends nothing, but blank
    // text with a removal is still an edit.
    if (text.isEmpty() && removeAttachmentIds.isEmpty())
        co_return std::nullopt;
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    const QString id = key_.dmChannelId;
    std::optional<QStringList> remove;
    if (!removeAttachmentIds.isEmpty())
        remove = removeAttachmentIds;
    try {
        // The edit call needs the conversation id as well as the message id, unlike the channel
        // edit.
        Message edited = co_await api->editDmMessage(id, messageId, text, remove);
        co_return edited;
    } catch (...) {
        logConversationFailure(tag, "editMessage", std::current_exception(), true);
        throw;
    }
}

QCoro::Task<void> DmTransport::deleteMessage(QString messageId)
{
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    const QString id = key_.dmChannelId;
    try {
        co_await api->deleteDmMessage(id, messageId);
    } catch (...) {
        // Reaches the notifier, which puts the message back: a delete the server refused must
        // not look done.
        logConversationFailure(tag, "deleteMessage", std::current_exception(), true);
        throw;
    }
}

QCoro::Task<void> DmTransport::toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId)
{
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    const QString id = key_.dmChannelId;
    co_await api->toggleDmReaction(id, messageId, emoji, emojiId);
}

void DmTransport::sendTyping()
{
    // A call within the throttle interval ends here, before the client is looked up.
    if (!typing_.tryStamp())
        return;
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        client->sendDmTyping(key_.dmChannelId);
}

QCoro::Task<void> DmTransport::sendAck(QString messageId)
{
    const std::unique_ptr<DmApi> api = ref_.read(apiClientProvider)->dms();
    const QString id = key_.dmChannelId;
    try {
        co_await api->ackDm(id, messageId);
    } catch (...) {
        // The failure ends in the log, so a lost read marker does not disturb the code that awaits
        // this task.
        logConversationFailure(tag, "sendAck", std::current_exception(), true);
    }
}

} // namespace ch
