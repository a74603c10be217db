/*
 * Joins one server channel to the conversation layer in both directions. Gateway events enter
 * through the listener set up in the constructor, pass through map, which drops what belongs
 * elsewhere, and leave on events_. Requests go the other way: each takes a fresh message API from
 * the client provider and awaits a single REST call. A failed send or edit is logged and thrown on
 * to the caller, while a failed acknowledgement ends here.
 */
#include "features/conversation/CsChannelTransport.h"

#include "core/api/real/RealApiClient.h"
#include "core/servers/ServerState.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"
#include "features/conversation/ConversationLog.h"

namespace ch {

namespace {
constexpr const char* tag = "[CsChannelTransport]";
} // namespace

// The client is looked up once, here, so the events come from that one client for the life of the
// transport; with no client there is no subscription, and the REST calls still work. The listener
// captures this, so it must not outlive the object.
CsChannelTransport::CsChannelTransport(Ref& ref, CsChannelRef key) : ref_(ref), key_(std::move(key))
{
    const std::shared_ptr<CsGatewayClient> client = ref_.read(activeCsGatewayClientProvider);
    if (!client)
        return;
    subscription_ = client->events().listen([this](const GatewayEvent& event) {
        if (auto mapped = map(event, key_.channelId))
            events_.add(std::move(*mapped));
    });
}

// Static and free of member state, so the result depends on the event and the channel id alone.
// Overload resolution prefers a lambda with the exact event type to the generic one, which
// therefore catches only the events not named here. ReadyEvent is the one named event without a
// channel test: it yields a BackfillGap whatever the channel. Read receipts carry no time here.
std::optional<ConversationEvent> CsChannelTransport::map(const GatewayEvent& event, const QString& channelId)
{
    return std::visit(
        Overloaded{
            [&](const MessageCreateEvent& e) { return messageEventFrom(e, true, channelId, tag); },
            [&](const MessageUpdateEvent& e) { return messageEventFrom(e, false, channelId, tag); },
            [&](const MessageDeleteEvent& e) { return onlyIf(e.channelId == channelId, MessageDeleted{e.messageId}); },
            [&](const MessageReactionAddEvent& e) { return reactionEventFrom(e, true, channelId); },
            [&](const MessageReactionRemoveEvent& e) { return reactionEventFrom(e, false, channelId); },
            [&](const TypingStartEvent& e) { return onlyIf(e.channelId == channelId, TypingStarted{e.userId}); },
            [&](const MessageReadEvent& e) { return onlyIf(e.channelId == channelId, ReadReceiptUpdated{e.userId, e.lastReadMessageId, std::nullopt}); },
            [&](const AttachmentUpdateEvent& e) { return onlyIf(e.channelId == channelId, attachmentPatchedFrom(e)); },
            [&](const MessageEmbedUpdateEvent& e) { return onlyIf(e.channelId == channelId, embedPatchedFrom(e)); },
            [&](const MessageBackfillGapEvent& e) { return onlyIf(e.channelId == channelId, BackfillGap{}); },
            [](const ReadyEvent&) -> std::optional<ConversationEvent> { return BackfillGap{}; },
            [](const auto&) -> std::optional<ConversationEvent> { return std::nullopt; },
        },
        event);
}

QCoro::Task<MessagePage> CsChannelTransport::loadMessages(std::optional<QString> before)
{
    // The API object and the copied channel id live in the coroutine frame, so both last until the
    // awaited request has ended. The two partner fields of the page stay empty for a channel.
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    const QString channelId = key_.channelId;
    QList<Message> messages = co_await api->getMessages(channelId, before, pageSize);
    co_return MessagePage{std::move(messages), std::nullopt, std::nullopt};
}

// The gateway flag and the nonce are left unnamed because a channel message goes out over REST in
// every case, so success always returns the sent message.
QCoro::Task<std::optional<Message>> CsChannelTransport::sendMessage(QString content, QStringList attachmentIds,
                                                                    bool gamble, std::optional<QString> replyToId, bool,
                                                                    QString)
{
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    const QString channelId = key_.channelId;
    const QString text = trimmedContent(content);
    std::optional<QStringList> ids;
    // An empty list is passed as no list at all, so the API can tell "no attachments" from a list.
    if (!attachmentIds.isEmpty())
        ids = attachmentIds;
    try {
        Message sent = co_await api->sendMessage(channelId, text, ids, gamble, replyToId);
        co_return sent;
    } catch (...) {
        // Logged here and then rethrown, so the caller still learns that the send failed.
        logConversationFailure(tag, "sendMessage", std::current_exception(), true);
        throw;
    }
}

QCoro::Task<std::optional<Message>> CsChannelTransport::editMessage(QString messageId, QString content,
                                                                    QStringList removeAttachmentIds)
{
    const QString text = trimmedContent(content);
    // Nothing to change means no request. Content of two spaces with no removals returns none,
    // while the same content with one removal goes on and sends an empty text with that removal.
    if (text.isEmpty() && removeAttachmentIds.isEmpty())
        co_return std::nullopt;
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    std::optional<QStringList> remove;
    if (!removeAttachmentIds.isEmpty())
        remove = removeAttachmentIds;
    try {
        Message edited = co_await api->editMessage(messageId, text, remove);
        co_return edited;
    } catch (...) {
        logConversationFailure(tag, "editMessage", std::current_exception(), true);
        throw;
    }
}

QCoro::Task<void> CsChannelTransport::deleteMessage(QString messageId)
{
    // No catch here: a failure reaches the awaiting caller as it was thrown.
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    co_await api->deleteMessage(messageId);
}

QCoro::Task<void> CsChannelTransport::toggleReaction(QString messageId, QString emoji, std::optional<QString> emojiId)
{
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    const QString channelId = key_.channelId;
    co_await api->toggleReaction(channelId, messageId, emoji, emojiId);
}

void CsChannelTransport::sendTyping()
{
    const std::shared_ptr<CsGatewayClient> client = ref_.read(activeCsGatewayClientProvider);
    // The client is tested first, so that a call without one does not use up the throttle's stamp.
    if (!client || !typing_.tryStamp())
        return;
    client->sendTyping(key_.channelId);
}

QCoro::Task<void> CsChannelTransport::sendAck(QString messageId)
{
    const std::unique_ptr<MessageApi> api = ref_.read(apiClientProvider)->messages();
    const QString channelId = key_.channelId;
    // The marker belongs on the channel's own server. Read late (a page that was being loaded
    // when the user moved to a direct message or another server), the selected one would be
    // none, or the wrong backend, and the channel would stay unread there.
    std::optional<QString> csUrl;
    // The server is looked up and its address copied before the await, so the pointer into the
    // server list is not held across it. An unknown server leaves csUrl empty.
    if (const Server* server = ref_.read(serverProvider).find(key_.serverId))
        csUrl = server->csUrl();
    try {
        co_await api->ackChannel(channelId, messageId, csUrl);
    } catch (...) {
        // Not rethrown, unlike in sendMessage: the caller sees a failed acknowledgement as a
        // finished task.
        logConversationFailure(tag, "sendAck", std::current_exception(), true);
    }
}

} // namespace ch
