// Channel messages of a community server: pages, sends, edits, deletes, reactions, read markers,
// translation and embed images. Every change reaches the channel's subscribers on the gateway.
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/world/EmojiRolls.h"
#include "devservice/routes/ConversationSupport.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/GatewayFanout.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"

#include <QUrl>

namespace ch::devservice {
namespace {

MessageData& data(RequestContext& ctx)
{
    return ctx.world().part<MessageData>();
}

// A page of at most `limit` (1 to 100, default 50) messages older than "before", oldest first.
QJsonArray pageOf(RequestContext& ctx, const QList<StoredMessage>& list, std::optional<Reply>& refusal)
{
    int limit = 50;
    if (ctx.hasQueryValue(QStringLiteral("limit"))) {
        bool ok = false;
        limit = ctx.queryValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1 || limit > 100) {
            refusal = Reply::validation({{QStringLiteral("limit"), QStringLiteral("Must be a whole number from 1 to 100")}});
            return {};
        }
    }
    // Without "before" the page ends at the end of the list, which is where the newest messages
    // are.
    qsizetype end = list.size();
    if (ctx.hasQueryValue(QStringLiteral("before"))) {
        const QString before = ctx.queryValue(QStringLiteral("before"));
        // Set to zero before the search, so an id that is not in this channel gives an empty page
        // rather than the newest messages again.
        end = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].messageId == before) {
                end = i;
                break;
            }
        }
    }
    QJsonArray page;
    // With 120 messages and limit 50 the first page holds indexes 70 to 119. Asking for those
    // before the message at 70 gives 20 to 69, and before the one at 20 gives 0 to 19.
    for (qsizetype i = std::max<qsizetype>(0, end - limit); i < end; ++i)
        page.append(data(ctx).messageJson(list[i], ctx.userId));
    return page;
}

// The message named in the path with the channel it belongs to, when the user may see it.
struct MessageAccess {
    // Both pointers are set when there is no refusal and null when there is one, so callers test
    // the refusal first. They point at stored data, not at copies.
    StoredMessage* message = nullptr;
    Channel* channel = nullptr;
    std::optional<Reply> refusal;
};

MessageAccess serverMessage(RequestContext& ctx, const QString& messageId)
{
    StoredMessage* message = data(ctx).message(messageId);
    if (!message)
        return {nullptr, nullptr, Reply::notFound(QStringLiteral("Unknown message"), QStringLiteral("unknown_message"))};
    // The path names only the message, so its channel comes from the stored entry and then passes
    // the same access check as a channel named in a path.
    const ChannelAccess access = serverChannel(ctx, message->channelId);
    if (access.refusal) {
        // A message of another server's channel is as unknown here as a missing one.
        if (access.refusal->status == 404)
            return {nullptr, nullptr, Reply::notFound(QStringLiteral("Unknown message"), QStringLiteral("unknown_message"))};
        return {nullptr, nullptr, access.refusal};
    }
    return {message, access.channel, std::nullopt};
}

Reply getMessages(RequestContext& ctx)
{
    const ChannelAccess access = serverChannel(ctx, ctx.param(QStringLiteral("channelId")));
    if (access.refusal)
        return *access.refusal;
    std::optional<Reply> refusal;
    // An empty page is a valid result, so a bad limit is reported through the separate refusal and
    // not by the array.
    const QJsonArray page = pageOf(ctx, data(ctx).messages(access.channel->channelId), refusal);
    if (refusal)
        return *refusal;
    return Reply::json(QJsonObject{{QStringLiteral("messages"), page}});
}

Reply sendMessage(RequestContext& ctx)
{
    const ChannelAccess access = serverChannel(ctx, ctx.param(QStringLiteral("channelId")));
    if (access.refusal)
        return *access.refusal;
    // The channel's overrides may take the right to write away from some roles.
    if (!ctx.world().part<ServerData>().canInChannel(*ctx.server(), *access.channel, ctx.userId, perm::sendMessages))
        return Reply::forbidden(QStringLiteral("You may not send messages in this channel"),
                                QStringLiteral("missing_permission"));
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const SendFields fields = readSendFields(body, errors);
    const QJsonValue gamble = body.value(QStringLiteral("gamble"));
    // Missing and null both count as false further down; only another type, such as the text
    // "true", is an error.
    if (!gamble.isUndefined() && !gamble.isNull() && !gamble.isBool())
        errors.insert(QStringLiteral("gamble"), QStringLiteral("Must be true or false"));
    // Field errors and content errors go into one map, so the sender gets them in a single reply.
    checkSendContent(fields, errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // Attachments and the reply target are checked before anything is stored, so a refused send
    // leaves no message behind.
    if (auto refusal = checkAttachments(ctx, fields.attachmentIds.value_or(QStringList()), access.channel->serverId))
        return *refusal;
    if (auto refusal = checkReplyTarget(ctx, fields.replyToId, access.channel->channelId))
        return *refusal;

    // The switched-on failure comes after validation and before the message is added: a faulty
    // body still gets its validation errors, and a 503 means that nothing was stored.
    if (data(ctx).sendsFail())
        return Reply::error(503, MessageData::refusedDetail(), QStringLiteral("unavailable"));
    // The reference is to the stored message, so the assignments below complete it in place. They
    // have to come before the mentions are recorded and the JSON is built, which both work from
    // this message.
    StoredMessage& message = data(ctx).addMessage(access.channel->channelId, ctx.userId,
                                                  data(ctx).storedText(fields.content.value_or(QString())));
    message.attachmentIds = fields.attachmentIds.value_or(QStringList());
    message.replyToId = fields.replyToId.value_or(QString());
    message.gamble = gamble.toBool();
    data(ctx).recordMentions(message, access.channel->serverId, QStringLiteral("channel_message"),
                             access.channel->serverId, access.channel->name);
    // Subscribers get this JSON as it is here. The rolls are added after publishing, so moving
    // that step up would send them to the whole channel.
    QJsonObject json = data(ctx).messageJson(message, ctx.userId);
    publishChannelEvent(ctx, access.channel->channelId, QStringLiteral("MESSAGE_CREATE"), json);
    // The sender alone hears how the emoji of a gamble send rolled.
    if (message.gamble)
        json.insert(QStringLiteral("emoji_rolls"), rollEmoji(message.content));
    return Reply::json(json, 201);
}

Reply editMessage(RequestContext& ctx)
{
    const MessageAccess access = serverMessage(ctx, ctx.param(QStringLiteral("messageId")));
    if (access.refusal)
        return *access.refusal;
    // Only the author may edit; the server's owner, who may delete the message, may not change its
    // text.
    if (access.message->authorId != ctx.userId)
        return Reply::forbidden(QStringLiteral("Only the author can edit a message"), QStringLiteral("not_author"));
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    StoredMessage& message = *access.message;
    if (auto refusal = applyEdit(ctx, message))
        return *refusal;
    // The event carries the mentions inside the message. They are taken out for the reply
    // afterwards, so the event must go out first.
    QJsonObject json = data(ctx).messageJson(message, ctx.userId);
    publishChannelEvent(ctx, message.channelId, QStringLiteral("MESSAGE_UPDATE"), json);
    // Like the real service: the message wrapped, with its mentions beside it.
    const QJsonValue mentions = json.take(QStringLiteral("mentions"));
    return Reply::json(QJsonObject{{QStringLiteral("message"), json}, {QStringLiteral("mentions"), mentions}});
}

Reply deleteMessage(RequestContext& ctx)
{
    const MessageAccess access = serverMessage(ctx, ctx.param(QStringLiteral("messageId")));
    if (access.refusal)
        return *access.refusal;
    const CommunityServer* server = ctx.server();
    // The author and the owner of the server may delete; being able to see the channel is not
    // enough.
    if (access.message->authorId != ctx.userId && server->ownerUserId != ctx.userId)
        return Reply::forbidden(QStringLiteral("You can only delete your own messages"), QStringLiteral("not_author"));
    // Both ids are copied first, because access.message points at the stored entry that
    // removeMessage() takes away, and the event still needs them.
    const QString messageId = access.message->messageId;
    const QString channelId = access.message->channelId;
    data(ctx).removeMessage(messageId);
    publishChannelEvent(ctx, channelId, QStringLiteral("MESSAGE_DELETE"),
                        QJsonObject{{QStringLiteral("message_id"), messageId}, {QStringLiteral("channel_id"), channelId}});
    return Reply::empty();
}

Reply toggleReaction(RequestContext& ctx)
{
    const ChannelAccess access = serverChannel(ctx, ctx.param(QStringLiteral("channelId")));
    if (access.refusal)
        return *access.refusal;
    StoredMessage* message = data(ctx).message(ctx.param(QStringLiteral("messageId")));
    // The access check covered the channel in the path. Without this comparison, a message id from
    // another channel could be used through a channel the user may see.
    if (!message || message->channelId != access.channel->channelId)
        return Reply::notFound(QStringLiteral("Unknown message"), QStringLiteral("unknown_message"));
    const ReactionToggle toggle = toggleReactionOf(ctx, *message);
    // One PUT route serves both directions: the toggle reports whether it added or removed the
    // reaction, and that chooses the event name.
    publishChannelEvent(ctx, message->channelId,
                        toggle.added ? QStringLiteral("MESSAGE_REACTION_ADD") : QStringLiteral("MESSAGE_REACTION_REMOVE"),
                        toggle.event);
    return Reply::empty();
}

Reply ackChannel(RequestContext& ctx)
{
    const ChannelAccess access = serverChannel(ctx, ctx.param(QStringLiteral("channelId")));
    if (access.refusal)
        return *access.refusal;
    const ReadMark mark = moveReadMarker(ctx, access.channel->channelId);
    // A refused marker ends the request before the event, so subscribers hear only of markers that
    // were accepted.
    if (mark.refusal)
        return *mark.refusal;
    publishChannelEvent(ctx, access.channel->channelId, QStringLiteral("MESSAGE_READ"),
                        QJsonObject{{QStringLiteral("user_id"), ctx.userId},
                                    {QStringLiteral("channel_id"), access.channel->channelId},
                                    {QStringLiteral("last_read_message_id"), mark.messageId}});
    return Reply::empty();
}

}  // namespace

// The local service cannot translate; it marks the text with the target language so that the
// round trip can be seen.
Reply translationOf(const StoredMessage& message, RequestContext& ctx)
{
    QMap<QString, QString> errors;
    const QString to = requiredText(ctx.jsonObject(), QStringLiteral("to"), errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // With "de" and the text "Hello" the result is "[de] Hello". Both values go in through one
    // arg() call, so a "%1" inside the message is not replaced. The source language is a fixed
    // value, not detected.
    return Reply::json(QJsonObject{{QStringLiteral("translated"), QStringLiteral("[%1] %2").arg(to, message.content)},
                                   {QStringLiteral("source_lang"), QStringLiteral("en")},
                                   {QStringLiteral("provider"), QStringLiteral("devservice")}});
}

Reply embedImageOf(RequestContext& ctx, const QString& embedId, const std::function<bool(const QString& messageId)>& canSee)
{
    // The caller supplies the rule for who may see the message, so this function does not depend
    // on the kind of conversation. A hidden embed and an unknown one get the same answer.
    const auto embed = data(ctx).embeds().constFind(embedId);
    if (embed == data(ctx).embeds().constEnd() || !canSee(embed->messageId))
        return Reply::notFound(QStringLiteral("Unknown embed"), QStringLiteral("unknown_embed"));
    return Reply::json(QJsonObject{{QStringLiteral("url"), embed->imageUrl}});
}

void registerMessageRoutes(Router& router)
{
    // These routes are bound to community listeners; the mention routes registered at the end
    // choose their own backend.
    const Backend cs = Backend::Community;
    const Access in = Access::SignedIn;
    router.add(cs, "GET", QStringLiteral("/api/v1/channels/:channelId/messages"), in, getMessages);
    router.add(cs, "POST", QStringLiteral("/api/v1/channels/:channelId/messages"), in, sendMessage);
    router.add(cs, "PATCH", QStringLiteral("/api/v1/messages/:messageId"), in, editMessage);
    router.add(cs, "DELETE", QStringLiteral("/api/v1/messages/:messageId"), in, deleteMessage);
    router.add(cs, "PUT", QStringLiteral("/api/v1/channels/:channelId/messages/:messageId/reactions/:emoji"), in,
               toggleReaction);
    router.add(cs, "POST", QStringLiteral("/api/v1/channels/:channelId/ack"), in, ackChannel);
    router.add(cs, "POST", QStringLiteral("/api/v1/messages/:messageId/translate"), in, [](RequestContext& ctx) {
        const MessageAccess access = serverMessage(ctx, ctx.param(QStringLiteral("messageId")));
        return access.refusal ? *access.refusal : translationOf(*access.message, ctx);
    });
    router.add(cs, "GET", QStringLiteral("/api/v1/embeds/:embedId/image"), in, [](RequestContext& ctx) {
        // The check captures the context by reference, which holds because embedImageOf() calls it
        // before it returns. An embed can be seen by whoever can see its message.
        return embedImageOf(ctx, ctx.param(QStringLiteral("embedId")), [&ctx](const QString& messageId) {
            return !serverMessage(ctx, messageId).refusal;
        });
    });

    // Attachment and mention routes come along with this call, so whoever registers the message
    // routes gets them too.
    registerAttachmentRoutes(router);
    registerMentionRoutes(router);
}

}  // namespace ch::devservice
