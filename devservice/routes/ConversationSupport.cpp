/*
 * Shared steps for routes that send, edit, react to and mark messages. The field readers note
 * problems in an error map that the caller turns into a 422 answer, while the access and target
 * checks hand back a ready Reply, where an empty optional means "go on". A send reads its fields
 * first, then checks the content, and then the attachments and the reply target. Messages,
 * attachments, reactions and read markers live in the world's MessageData, and edits change the
 * stored message in place.
 */
#include "devservice/routes/ConversationSupport.h"

#include "devservice/world/MessageData.h"

namespace ch::devservice {

bool isServerMember(RequestContext& ctx)
{
    const CommunityServer* server = ctx.server();
    // A request without a community server gives false, not an error.
    return server && server->memberIds.contains(ctx.userId);
}

ChannelAccess serverChannel(RequestContext& ctx, const QString& channelId)
{
    Channel* channel = ctx.world().channel(channelId);
    const CommunityServer* server = ctx.server();
    // A channel of another server gets the same 404 as one that does not exist. This comes before
    // the membership test, so the 403 is given only for channels of this server.
    if (!channel || !server || channel->serverId != server->serverId)
        return {nullptr, Reply::notFound(QStringLiteral("Unknown channel"), QStringLiteral("unknown_channel"))};
    if (!isServerMember(ctx))
        return {nullptr, Reply::forbidden(QStringLiteral("You are not a member of this server"), QStringLiteral("not_member"))};
    return {channel, std::nullopt};
}

std::optional<Reply> requireObjectBody(RequestContext& ctx)
{
    if (ctx.json().isObject())
        return std::nullopt;
    return Reply::validation({}, QStringLiteral("The body must be a JSON object"));
}

// An empty result means either "not given" or "wrong"; only `errors` tells them apart. An empty
// list is a value of its own and comes back as such.
std::optional<QStringList> textList(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray()) {
        errors.insert(key, QStringLiteral("Must be a list of texts"));
        return std::nullopt;
    }
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        // One bad entry refuses the whole list: ["a", ""] gives an error, not ["a"].
        if (!e.isString() || e.toString().isEmpty()) {
            errors.insert(key, QStringLiteral("Must be a list of texts"));
            return std::nullopt;
        }
        out.append(e.toString());
    }
    return out;
}

QString requiredText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    // Trimming serves the test only. "  hi " is returned with its spaces, while "   " counts as
    // missing.
    if (!v.isString() || v.toString().trimmed().isEmpty()) {
        errors.insert(key, QStringLiteral("Required"));
        return {};
    }
    return v.toString();
}

std::optional<QString> optionalText(const QJsonObject& body, const QString& key, QMap<QString, QString>& errors)
{
    const QJsonValue v = body.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        errors.insert(key, QStringLiteral("Must be a text"));
        return std::nullopt;
    }
    // An empty text is returned as a value, so callers that need words must test for them.
    return v.toString();
}

namespace {

MessageData& messageData(RequestContext& ctx)
{
    return ctx.world().part<MessageData>();
}

}  // namespace

// Reads all three fields even after one has failed, so the sender learns of every bad field at
// once.
SendFields readSendFields(const QJsonObject& body, QMap<QString, QString>& errors)
{
    SendFields fields;
    fields.content = optionalText(body, QStringLiteral("content"), errors);
    fields.attachmentIds = textList(body, QStringLiteral("attachment_ids"), errors);
    fields.replyToId = optionalText(body, QStringLiteral("reply_to_id"), errors);
    return fields;
}

void checkSendContent(const SendFields& fields, QMap<QString, QString>& errors)
{
    // Text made of spaces counts as none, but passes beside an attachment. While a field has an
    // error its value is missing, so testing it would add a misleading second complaint.
    if (errors.isEmpty() && fields.content.value_or(QString()).trimmed().isEmpty() &&
        fields.attachmentIds.value_or(QStringList()).isEmpty())
        errors.insert(QStringLiteral("content"), QStringLiteral("A message needs text or an attachment"));
    // QString::size counts UTF-16 units, so an emoji outside the basic plane counts as two. 4000
    // units pass and 4001 do not.
    if (errors.isEmpty() && fields.content && fields.content->size() > 4000)
        errors.insert(QStringLiteral("content"), QStringLiteral("At most 4000 characters"));
}

std::optional<Reply> checkAttachments(RequestContext& ctx, const QStringList& ids, const QString& space)
{
    for (const QString& id : ids) {
        const StoredAttachment* a = messageData(ctx).attachment(id);
        // The four cases share one answer, which names the first id that fails; later ids are not
        // looked at. An empty list passes.
        if (!a || a->space != space || a->ownerId != ctx.userId || !a->received)
            return Reply::validation({{QStringLiteral("attachment_ids"), QStringLiteral("Unknown or unfinished attachment ") + id}});
    }
    return std::nullopt;
}

std::optional<Reply> checkReplyTarget(RequestContext& ctx, const std::optional<QString>& replyToId, const QString& channelId)
{
    if (!replyToId)
        return std::nullopt;
    const StoredMessage* target = messageData(ctx).message(*replyToId);
    if (!target || target->channelId != channelId)
        return Reply::validation({{QStringLiteral("reply_to_id"), QStringLiteral("Unknown message in this channel")}});
    return std::nullopt;
}

std::optional<Reply> applyEdit(RequestContext& ctx, StoredMessage& message)
{
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const std::optional<QString> content = optionalText(body, QStringLiteral("content"), errors);
    const std::optional<QStringList> remove = textList(body, QStringLiteral("remove_attachment_ids"), errors);
    // An edit must carry "content", even if it only removes attachments. Testing `errors` keeps a
    // more exact message: a content of 5 already has "Must be a text", which insert would replace.
    // It also ensures that `content` has a value once the return below is passed.
    if (!content && errors.isEmpty())
        errors.insert(QStringLiteral("content"), QStringLiteral("Required"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    message.content = *content;
    // Mentions are worked out again from the new text, or the message would keep those of the old
    // one.
    message.mentions = messageData(ctx).mentionsIn(*content, message.channelId);
    // An id that the message does not carry is ignored.
    for (const QString& id : remove.value_or(QStringList()))
        message.attachmentIds.removeAll(id);
    message.updatedAt = QDateTime::currentDateTimeUtc();
    return std::nullopt;
}

ReactionToggle toggleReactionOf(RequestContext& ctx, StoredMessage& message)
{
    const QString emoji = ctx.param(QStringLiteral("emoji"));
    const QString emojiId = ctx.queryValue(QStringLiteral("emoji_id"));
    ReactionToggle toggle;
    // The result says which way the toggle went. The payload is the same either way, so the caller
    // needs `added` to choose between the add and the remove event.
    toggle.added = messageData(ctx).toggleReaction(message, ctx.userId, emoji, emojiId);
    toggle.event = QJsonObject{{QStringLiteral("user_id"), ctx.userId},
                               {QStringLiteral("emoji"), emoji},
                               {QStringLiteral("emoji_id"), emojiId.isEmpty() ? QJsonValue() : QJsonValue(emojiId)},
                               {QStringLiteral("message_id"), message.messageId},
                               {QStringLiteral("channel_id"), message.channelId}};
    return toggle;
}

ReadMark moveReadMarker(RequestContext& ctx, const QString& channelId)
{
    QMap<QString, QString> errors;
    const QString messageId = requiredText(ctx.jsonObject(), QStringLiteral("message_id"), errors);
    if (!errors.isEmpty())
        return {QString(), Reply::validation(errors)};
    const StoredMessage* message = messageData(ctx).message(messageId);
    if (!message || message->channelId != channelId)
        return {QString(), Reply::validation({{QStringLiteral("message_id"), QStringLiteral("Unknown message in this channel")}})};
    // The new position is not compared with the old one here, so an older message of the channel
    // is accepted too.
    messageData(ctx).setLastRead(ctx.userId, channelId, messageId);
    return {messageId, std::nullopt};
}

}  // namespace ch::devservice
