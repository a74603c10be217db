// Direct messages of the global service: channels (one-to-one and groups), their messages,
// reactions, read markers and unread counts, group membership, forwarding, translation, embed
// images and the user's avatar. Every change reaches the members' global gateway connections.
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ConversationSupport.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayFanout.h"
#include "devservice/world/MessageData.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace ch::devservice {
namespace {

// Serves direct messages from two stores of the shared World: DmData holds the channels and read
// times, MessageData the messages, read markers and avatars. Handlers whose path names a channel
// reach it through memberChannel, either directly or by way of managedGroup and channelMessage, so
// a caller who is not a member is turned away before anything else is looked at. A changing
// handler then checks its body, writes to the stores, and publishes the result with toMembers or
// channelChanged, both of which read the member list at the moment of the call. That makes the
// order of membership changes and events significant. registerDmRoutes at the end binds the
// handlers to their paths.
MessageData& messages(RequestContext& ctx)
{
    return ctx.world().part<MessageData>();
}

DmData& dms(RequestContext& ctx)
{
    return ctx.world().part<DmData>();
}

// The same 404 answers a missing channel and a channel the caller does not belong to, so the reply
// does not tell the two cases apart.
Reply unknownChannel()
{
    return Reply::notFound(QStringLiteral("Unknown direct-message channel"), QStringLiteral("unknown_channel"));
}

// The channel in the path when the user is one of its members; a channel of others is unknown.
DmChannelRecord* memberChannel(RequestContext& ctx)
{
    // The result points at the stored record, so handlers change the channel directly through it.
    DmChannelRecord* channel = dms(ctx).channel(ctx.param(QStringLiteral("dmChannelId")));
    return channel && channel->hasMember(ctx.userId) ? channel : nullptr;
}

// Sends one identical payload to the current members, the caller included, so the caller's other
// connections follow along. Someone who must hear of a change has to be in memberIds when this
// runs.
void toMembers(RequestContext& ctx, const DmChannelRecord& channel, const QString& name, const QJsonObject& data)
{
    for (const QString& member : channel.memberIds)
        publishUserEvent(ctx, member, name, data);
}

// Builds the channel JSON anew for each member, because channelJson takes the viewer as an
// argument. Call it after the record has been changed, or the members receive the old state.
void channelChanged(RequestContext& ctx, const DmChannelRecord& channel)
{
    for (const QString& member : channel.memberIds) {
        publishUserEvent(ctx, member, QStringLiteral("DM_CHANNEL_UPDATE"),
                         QJsonObject{{QStringLiteral("dm_channel"), dms(ctx).channelJson(channel, messages(ctx), member)}});
    }
}

// The channel and message of the path, when the user is a member and the message is the channel's.
struct DmMessageAccess {
    // Null whenever refusal is set, and so is message.
    DmChannelRecord* channel = nullptr;
    StoredMessage* message = nullptr;
    // Holds a value exactly when the two pointers are null, so callers test it before they use
    // either one.
    std::optional<Reply> refusal;
};

// Resolves the channel first and the message second, so someone outside the channel gets the
// unknown-channel answer whatever message id was sent.
DmMessageAccess channelMessage(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return {nullptr, nullptr, unknownChannel()};
    StoredMessage* message = messages(ctx).message(ctx.param(QStringLiteral("messageId")));
    // Messages are looked up by id alone, across channels. Without the comparison, the path of one
    // conversation would accept a message that belongs to another.
    if (!message || message->channelId != channel->dmChannelId)
        return {nullptr, nullptr, Reply::notFound(QStringLiteral("Unknown message"), QStringLiteral("unknown_message"))};
    return {channel, message, std::nullopt};
}

// Each entry is built for the caller as viewer, in the order channelsOf gives.
Reply listDms(RequestContext& ctx)
{
    QJsonArray list;
    for (const DmChannelRecord* channel : dms(ctx).channelsOf(ctx.userId))
        list.append(dms(ctx).channelJson(*channel, messages(ctx), ctx.userId));
    return Reply::json(QJsonObject{{QStringLiteral("dm_channels"), list}});
}

// Starts a conversation, or returns the one-to-one channel that already exists. The reply is 201
// for a new channel and the default JSON status for an existing one, which also sends no events.
Reply createDm(RequestContext& ctx)
{
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    std::optional<QStringList> members = textList(body, QStringLiteral("members"), errors);
    const std::optional<QString> name = optionalText(body, QStringLiteral("name"), errors);
    // A missing or empty list is reported only when parsing found no error, so a more exact
    // message about the same field is not replaced.
    if (errors.isEmpty() && (!members || members->isEmpty()))
        errors.insert(QStringLiteral("members"), QStringLiteral("At least one member"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    // Callers may list themselves or repeat an id. With caller A, the list [A, B, B] becomes [B]
    // and counts as a one-to-one conversation.
    members->removeAll(ctx.userId);
    members->removeDuplicates();
    for (const QString& id : *members) {
        if (!ctx.world().userById(id))
            return Reply::validation({{QStringLiteral("members"), QStringLiteral("Unknown user ") + id}});
    }
    // Checked again because the list may have held nobody but the caller.
    if (members->isEmpty())
        return Reply::validation({{QStringLiteral("members"), QStringLiteral("A conversation needs someone else")}});
    // Two or more others make a group, and so does a single other person when a name is given.
    // Only an unnamed pair is one-to-one.
    const bool group = members->size() > 1 || name.has_value();
    if (!group) {
        // Keeps a pair of users on one shared unnamed channel instead of opening a second one.
        if (DmChannelRecord* existing = dms(ctx).oneToOne(ctx.userId, members->first()))
            return Reply::json(dms(ctx).channelJson(*existing, messages(ctx), ctx.userId));
    }
    // The creator goes first. The order of memberIds matters later: leaveGroup picks the next
    // owner by it.
    members->prepend(ctx.userId);
    DmChannelRecord& channel = dms(ctx).addChannel(*members, group, name.value_or(QString()), ctx.userId);
    // Everyone, the creator included, first gets the full channel. The member events that follow
    // carry just the channel id and one member.
    channelChanged(ctx, channel);
    // The others learn that they were added to a conversation they do not list yet.
    for (const QString& member : channel.memberIds) {
        if (member == ctx.userId)
            continue;
        // Each of the others is told about their own entry, not about the rest of the list.
        QJsonObject entry = messages(ctx).userJson(member);
        entry.insert(QStringLiteral("role"), QStringLiteral("member"));
        publishUserEvent(ctx, member, QStringLiteral("DM_MEMBER_ADD"),
                         QJsonObject{{QStringLiteral("dm_channel_id"), channel.dmChannelId}, {QStringLiteral("member"), entry}});
    }
    return Reply::json(dms(ctx).channelJson(channel, messages(ctx), ctx.userId), 201);
}

// The group of the path when the user may manage it; `notGroupText` answers a one-to-one channel.
struct GroupAccess {
    DmChannelRecord* channel = nullptr;
    // Set exactly when channel is null.
    std::optional<Reply> refusal;
};

// Checks in a fixed order: membership (404), being a group (400), then the right to manage (403).
// The caller supplies the 400 text so that it fits the action refused.
GroupAccess managedGroup(RequestContext& ctx, const QString& notGroupText)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return {nullptr, unknownChannel()};
    if (!channel->isGroup)
        return {nullptr, Reply::error(400, notGroupText, QStringLiteral("not_group"))};
    if (!channel->canManage(ctx.userId))
        return {nullptr, Reply::forbidden(QStringLiteral("Only the owner manages this group"), QStringLiteral("not_owner"))};
    return {channel, std::nullopt};
}

// Changes the name, the manage mode or both. An absent field keeps its value, and both are written
// only after the checks, so a refused request leaves the group as it was.
Reply patchGroup(RequestContext& ctx)
{
    const auto [channel, denied] = managedGroup(ctx, QStringLiteral("Only groups have settings"));
    if (denied)
        return *denied;
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    QMap<QString, QString> errors;
    const std::optional<QString> name = optionalText(ctx.jsonObject(), QStringLiteral("name"), errors);
    const std::optional<QString> mode = optionalText(ctx.jsonObject(), QStringLiteral("manage_mode"), errors);
    if (mode && *mode != QLatin1String("open") && *mode != QLatin1String("owner"))
        errors.insert(QStringLiteral("manage_mode"), QStringLiteral("Must be \"open\" or \"owner\""));
    // Passing managedGroup is not enough for this field; the caller must be the owner. The test
    // comes before the validation reply, so anyone else who sends a bad mode gets 403 rather than
    // the field error.
    if (mode && channel->ownerId != ctx.userId)
        return Reply::forbidden(QStringLiteral("Only the owner changes who manages the group"), QStringLiteral("not_owner"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    if (name)
        channel->name = *name;
    if (mode)
        channel->manageMode = *mode;
    channelChanged(ctx, *channel);
    return Reply::json(dms(ctx).channelJson(*channel, messages(ctx), ctx.userId));
}

// Adding someone who is already a member changes nothing, sends no event and still gets the empty
// success reply.
Reply addMember(RequestContext& ctx)
{
    const auto [channel, denied] = managedGroup(ctx, QStringLiteral("Only groups take new members"));
    if (denied)
        return *denied;
    QMap<QString, QString> errors;
    const QString userId = requiredText(ctx.jsonObject(), QStringLiteral("user_id"), errors);
    // The user is looked up only when an id was read, so a missing id keeps its own error.
    if (errors.isEmpty() && !ctx.world().userById(userId))
        errors.insert(QStringLiteral("user_id"), QStringLiteral("Unknown user"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    if (!channel->hasMember(userId)) {
        // Appended before the event goes out, so the new member receives it too. Appending also
        // keeps memberIds in joining order, which leaveGroup relies on.
        channel->memberIds.append(userId);
        QJsonObject member = messages(ctx).userJson(userId);
        member.insert(QStringLiteral("role"), QStringLiteral("member"));
        toMembers(ctx, *channel, QStringLiteral("DM_MEMBER_ADD"),
                  QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("member"), member}});
    }
    return Reply::empty();
}

// Announces the removal while the user is still in memberIds, so that the removed person's own
// connections hear of it. Swapping the two steps would leave them uninformed.
void removeFrom(RequestContext& ctx, DmChannelRecord& channel, const QString& userId)
{
    toMembers(ctx, channel, QStringLiteral("DM_MEMBER_REMOVE"),
              QJsonObject{{QStringLiteral("dm_channel_id"), channel.dmChannelId}, {QStringLiteral("user_id"), userId}});
    channel.memberIds.removeAll(userId);
}

// Removes someone else from a group. Callers who want to go themselves use leaveGroup.
Reply removeMember(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    const QString userId = ctx.param(QStringLiteral("userId"));
    // The owner cannot be removed here, not even by their own request, so this route does not
    // leave a group without its owner.
    if (!channel->isGroup || !channel->canManage(ctx.userId) || userId == channel->ownerId)
        return Reply::forbidden(QStringLiteral("You cannot remove this member"), QStringLiteral("not_owner"));
    // Comes after the permission check, so only someone who may manage the group learns whether
    // the id is a member.
    if (!channel->hasMember(userId))
        return Reply::notFound(QStringLiteral("Not a member"), QStringLiteral("unknown_member"));
    removeFrom(ctx, *channel, userId);
    return Reply::empty();
}

// Leaves a group, hands it over while leaving, or deletes it, depending on the body. Deleting is
// decided first, so transfer_to has no effect when delete is true.
Reply leaveGroup(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (!channel->isGroup)
        return Reply::error(400, QStringLiteral("Only groups can be left"), QStringLiteral("not_group"));
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const std::optional<QString> transferTo = optionalText(body, QStringLiteral("transfer_to"), errors);
    const QJsonValue deleteValue = body.value(QStringLiteral("delete"));
    // An absent key is fine and later reads as false. An explicit null is neither undefined nor a
    // boolean, so it is refused.
    if (!deleteValue.isUndefined() && !deleteValue.isBool())
        errors.insert(QStringLiteral("delete"), QStringLiteral("Must be true or false"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    const bool isOwner = channel->ownerId == ctx.userId;
    if (deleteValue.toBool()) {
        if (!isOwner)
            return Reply::forbidden(QStringLiteral("Only the owner can delete the group"), QStringLiteral("not_owner"));
        // The copy keeps the id and member list readable for the event and the removal,
        // independent of the stored record.
        const DmChannelRecord copy = *channel;
        toMembers(ctx, copy, QStringLiteral("DM_CHANNEL_DELETE"), QJsonObject{{QStringLiteral("dm_channel_id"), copy.dmChannelId}});
        dms(ctx).removeChannel(copy.dmChannelId);
        return Reply::empty();
    }
    if (transferTo) {
        if (!isOwner)
            return Reply::forbidden(QStringLiteral("Only the owner can hand the group over"), QStringLiteral("not_owner"));
        // Naming yourself is refused, since the caller is about to leave and the group would lose
        // its new owner at once.
        if (!channel->hasMember(*transferTo) || *transferTo == ctx.userId)
            return Reply::validation({{QStringLiteral("transfer_to"), QStringLiteral("Must be another member")}});
        channel->ownerId = *transferTo;
    } else if (isOwner && channel->memberIds.size() > 1) {
        // The group keeps an owner: the longest-standing other member.
        for (const QString& member : channel->memberIds) {
            // With members [A, B, C] and owner A leaving, B takes over.
            if (member != ctx.userId) {
                channel->ownerId = member;
                break;
            }
        }
    }
    // Ownership is settled before this point, so the update sent afterwards already shows the new
    // owner. The leaver gets the removal event but not that update, being no longer in the list.
    removeFrom(ctx, *channel, ctx.userId);
    if (channel->memberIds.isEmpty())
        dms(ctx).removeChannel(channel->dmChannelId);
    else
        channelChanged(ctx, *channel);
    return Reply::empty();
}

// Returns one page of messages in stored order, ending at the newest or just before the message
// named by "before".
Reply getDmMessages(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    int limit = 50;
    if (ctx.hasQueryValue(QStringLiteral("limit"))) {
        bool ok = false;
        limit = ctx.queryValue(QStringLiteral("limit")).toInt(&ok);
        // toInt reports failure through ok, so text, 0 and 101 are all refused rather than
        // clamped.
        if (!ok || limit < 1 || limit > 100)
            return Reply::validation({{QStringLiteral("limit"), QStringLiteral("Must be a whole number from 1 to 100")}});
    }
    const QList<StoredMessage>& list = messages(ctx).messages(channel->dmChannelId);
    qsizetype end = list.size();
    if (ctx.hasQueryValue(QStringLiteral("before"))) {
        // Starting from zero means a "before" id that is not in this channel yields an empty page
        // instead of the newest messages.
        end = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].messageId == ctx.queryValue(QStringLiteral("before"))) {
                end = i;
                break;
            }
        }
    }
    QJsonArray page;
    // With 120 messages and limit 50 the page is indexes 70 to 119. Asking before the message at
    // index 70 gives 20 to 69, and before the one at 20 gives 0 to 19, because the start is held
    // at zero.
    for (qsizetype i = std::max<qsizetype>(0, end - limit); i < end; ++i)
        page.append(messages(ctx).messageJson(list[i], ctx.userId));
    QJsonObject answer{{QStringLiteral("messages"), page}};
    // One-to-one channels tell how far the other person has read.
    if (!channel->isGroup) {
        for (const QString& member : channel->memberIds) {
            if (member == ctx.userId)
                continue;
            const QString lastRead = messages(ctx).lastRead(member, channel->dmChannelId);
            // A partner who has read nothing is reported as null rather than as an empty string;
            // the read time is treated the same way.
            answer.insert(QStringLiteral("partner_last_read_message_id"), lastRead.isEmpty() ? QJsonValue() : QJsonValue(lastRead));
            const QDateTime readAt = dms(ctx).readAt(member, channel->dmChannelId);
            answer.insert(QStringLiteral("partner_read_at"), readAt.isNull() ? QJsonValue() : QJsonValue(isoText(readAt)));
        }
    }
    return Reply::json(answer);
}

// All checks come before addMessage, so a refused send leaves nothing stored and sends no event.
Reply sendDmMessage(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (auto refusal = requireObjectBody(ctx))
        return *refusal;
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const SendFields fields = readSendFields(body, errors);
    checkSendContent(fields, errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    if (auto refusal = checkAttachments(ctx, fields.attachmentIds.value_or(QStringList()), QStringLiteral("qor")))
        return *refusal;
    if (auto refusal = checkReplyTarget(ctx, fields.replyToId, channel->dmChannelId))
        return *refusal;
    // Placed after validation, so bad input still gets its own error while sends are failing.
    // Nothing has been stored yet at this point.
    if (messages(ctx).sendsFail())
        return Reply::error(503, MessageData::refusedDetail(), QStringLiteral("unavailable"));
    // Returns a reference to the stored message. The lines below complete that record, and must do
    // so before the JSON is built from it.
    StoredMessage& message = messages(ctx).addMessage(channel->dmChannelId, ctx.userId,
                                                      messages(ctx).storedText(fields.content.value_or(QString())));
    message.attachmentIds = fields.attachmentIds.value_or(QStringList());
    message.replyToId = fields.replyToId.value_or(QString());
    // The channel takes the message's own timestamp, so the two cannot differ.
    channel->lastMessageAt = message.createdAt;
    messages(ctx).recordMentions(message, ListenerInfo::globalId(), QStringLiteral("dm"), QString(),
                                 channel->name);
    const QJsonObject json = messages(ctx).messageJson(message, ctx.userId);
    toMembers(ctx, *channel, QStringLiteral("DM_MESSAGE_CREATE"), json);
    return Reply::json(json, 201);
}

// Only the author may edit, whatever their role in a group. applyEdit either changes the message
// or returns the reply that refuses it, and the JSON is built afterwards so that it shows the new
// state.
Reply editDmMessage(RequestContext& ctx)
{
    const auto [channel, message, denied] = channelMessage(ctx);
    if (denied)
        return *denied;
    if (message->authorId != ctx.userId)
        return Reply::forbidden(QStringLiteral("Only the author can edit a message"), QStringLiteral("not_author"));
    if (auto refusal = applyEdit(ctx, *message))
        return *refusal;
    const QJsonObject json = messages(ctx).messageJson(*message, ctx.userId);
    toMembers(ctx, *channel, QStringLiteral("DM_MESSAGE_UPDATE"), json);
    return Reply::json(json);
}

// Group owners have no special right here: a message can be deleted by its author alone.
Reply deleteDmMessage(RequestContext& ctx)
{
    const auto [channel, message, denied] = channelMessage(ctx);
    if (denied)
        return *denied;
    if (message->authorId != ctx.userId)
        return Reply::forbidden(QStringLiteral("You can only delete your own messages"), QStringLiteral("not_author"));
    // Copied because the record must not be read once removeMessage has run, and the event still
    // needs the id.
    const QString messageId = message->messageId;
    messages(ctx).removeMessage(messageId);
    toMembers(ctx, *channel, QStringLiteral("DM_MESSAGE_DELETE"),
              QJsonObject{{QStringLiteral("message_id"), messageId}, {QStringLiteral("channel_id"), channel->dmChannelId}});
    return Reply::empty();
}

// One route both adds and removes. toggleReactionOf reports which of the two happened, and that
// picks the event name.
Reply toggleDmReaction(RequestContext& ctx)
{
    const auto [channel, message, denied] = channelMessage(ctx);
    if (denied)
        return *denied;
    const ReactionToggle toggle = toggleReactionOf(ctx, *message);
    toMembers(ctx, *channel, toggle.added ? QStringLiteral("DM_REACTION_ADD") : QStringLiteral("DM_REACTION_REMOVE"),
              toggle.event);
    return Reply::empty();
}

// Moves the caller's read marker and records the time. Both feed the partner fields that
// getDmMessages returns in one-to-one channels.
Reply ackDm(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    const ReadMark mark = moveReadMarker(ctx, channel->dmChannelId);
    if (mark.refusal)
        return *mark.refusal;
    const QString& messageId = mark.messageId;
    // Set only after the marker was accepted, so a refused request does not touch the read time.
    dms(ctx).setReadAt(ctx.userId, channel->dmChannelId, QDateTime::currentDateTimeUtc());
    toMembers(ctx, *channel, QStringLiteral("DM_READ"),
              QJsonObject{{QStringLiteral("user_id"), ctx.userId},
                          {QStringLiteral("dm_channel_id"), channel->dmChannelId},
                          {QStringLiteral("last_read_message_id"), messageId}});
    return Reply::empty();
}

// Needs membership on both sides: in the source channel through channelMessage and in the target
// through its own check.
Reply forwardDmMessage(RequestContext& ctx)
{
    const DmMessageAccess access = channelMessage(ctx);
    if (access.refusal)
        return *access.refusal;
    const StoredMessage* source = access.message;
    QMap<QString, QString> errors;
    const QString targetId = requiredText(ctx.jsonObject(), QStringLiteral("target_channel_id"), errors);
    if (!errors.isEmpty())
        return Reply::validation(errors);
    DmChannelRecord* target = dms(ctx).channel(targetId);
    // An unknown target and one the caller does not belong to get the same 403.
    if (!target || !target->hasMember(ctx.userId))
        return Reply::forbidden(QStringLiteral("You cannot post in that conversation"), QStringLiteral("not_member"));
    // Copied before the new message is stored: storing may move the source.
    const StoredMessage original = *source;
    // The content comes from a message already in the store, so unlike in sendDmMessage it is not
    // run through storedText.
    StoredMessage& copy = messages(ctx).addMessage(target->dmChannelId, ctx.userId, original.content);
    // These fields name the message that was forwarded directly. When that one is itself a
    // forward, its own earlier source is not followed.
    copy.forwardedFrom = original.messageId;
    copy.forwardedAuthorId = original.authorId;
    copy.forwardedContent = original.content;
    copy.forwardedCreatedAt = original.createdAt;
    copy.attachmentIds = original.attachmentIds;
    target->lastMessageAt = copy.createdAt;
    const QJsonObject json = messages(ctx).messageJson(copy, ctx.userId);
    toMembers(ctx, *target, QStringLiteral("DM_MESSAGE_CREATE"), json);
    return Reply::json(json, 201);
}

// Counts, for each requested channel, the messages by others that follow the caller's read marker.
// Ids the caller may not see are left out of the answer without an error.
Reply unreadCounts(RequestContext& ctx)
{
    QMap<QString, QString> errors;
    const std::optional<QStringList> ids = textList(ctx.jsonObject(), QStringLiteral("channel_ids"), errors);
    if (!ids && errors.isEmpty())
        errors.insert(QStringLiteral("channel_ids"), QStringLiteral("Required"));
    if (!errors.isEmpty())
        return Reply::validation(errors);
    QJsonObject counts;
    for (const QString& id : *ids) {
        const DmChannelRecord* channel = dms(ctx).channel(id);
        if (!channel || !channel->hasMember(ctx.userId))
            continue;  // channels of others are not told about
        const QString lastRead = messages(ctx).lastRead(ctx.userId, id);
        const QList<StoredMessage>& list = messages(ctx).messages(id);
        int unread = 0;
        QString firstUnread;
        // No marker means nothing has been read, so counting starts at the first message.
        bool afterRead = lastRead.isEmpty();
        for (const StoredMessage& m : list) {
            if (!afterRead) {
                // The marked message ends the read part but is itself read, hence the continue.
                // For messages 1 (other), 2 (caller), 3 and 4 (other) with the marker on 1, the
                // count is 2 and the first unread is 3.
                afterRead = m.messageId == lastRead;
                continue;
            }
            if (m.authorId == ctx.userId)
                continue;
            if (firstUnread.isEmpty())
                firstUnread = m.messageId;
            ++unread;
        }
        counts.insert(id, QJsonObject{{QStringLiteral("unread_count"), unread},
                                      {QStringLiteral("first_unread_message_id"),
                                       firstUnread.isEmpty() ? QJsonValue() : QJsonValue(firstUnread)}});
    }
    return Reply::json(QJsonObject{{QStringLiteral("unread_counts"), counts}});
}

// The "file" part of a multipart/form-data body.
std::optional<QByteArray> filePart(RequestContext& ctx)
{
    // The boundary that separates the parts is given in this header, so it has to be read before
    // the body can be split.
    const QByteArray type = ctx.header("Content-Type");
    static const QRegularExpression boundaryRe(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const QRegularExpressionMatch match = boundaryRe.match(QString::fromLatin1(type));
    if (!type.startsWith("multipart/form-data") || !match.hasMatch())
        return std::nullopt;
    // In the body each boundary is preceded by two dashes. For boundary=XY the search text is
    // --XY, and the part's headers start 6 bytes after the match: 4 for the text, 2 for the line
    // end.
    const QByteArray boundary = "--" + match.captured(1).toLatin1();
    qsizetype pos = ctx.body.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype headerStart = pos + boundary.size() + 2;  // past CRLF
        // A blank line separates a part's headers from its content. After the closing boundary no
        // such line is normally found, and the search ends there.
        const qsizetype headerEnd = ctx.body.indexOf("\r\n\r\n", headerStart);
        if (headerEnd < 0)
            return std::nullopt;
        // The line end before the next boundary belongs to the separator, so it is matched here
        // and kept out of the returned content.
        const qsizetype next = ctx.body.indexOf("\r\n" + boundary, headerEnd);
        if (next < 0)
            return std::nullopt;
        const QByteArray headers = ctx.body.mid(headerStart, headerEnd - headerStart);
        if (headers.contains("name=\"file\""))
            return ctx.body.mid(headerEnd + 4, next - headerEnd - 4);
        // Skips that line end, so pos again stands on the dashes of a boundary.
        pos = next + 2;
    }
    return std::nullopt;
}

// Stores one avatar per user; a new upload replaces the previous one under the same key.
Reply uploadAvatar(RequestContext& ctx)
{
    const std::optional<QByteArray> bytes = filePart(ctx);
    if (!bytes || bytes->isEmpty())
        return Reply::validation({{QStringLiteral("file"), QStringLiteral("An image file is required")}});
    // The limit is 8,388,608 bytes; a file of exactly that size is still accepted.
    if (bytes->size() > 8 * 1024 * 1024)
        return Reply::error(413, QStringLiteral("Image too large"), QStringLiteral("file_too_large"), QStringLiteral("file"));
    // Sixteen hex digits are the first 8 bytes of the digest. As the hash is part of the address,
    // different image bytes lead to a different address.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex().left(16));
    messages(ctx).avatars().insert(ctx.userId, StoredAvatar{hash, *bytes});
    const QString url = ctx.listener.baseUrl + QStringLiteral("/_avatars/") + hash;
    return Reply::json(QJsonObject{{QStringLiteral("avatar_url"), url},
                                   {QStringLiteral("avatar_thumb_url"), url + QStringLiteral("?size=thumb")},
                                   {QStringLiteral("avatar_hash"), hash}});
}

// Compares the method and the pattern text exactly, and sees only routes added before the call.
bool hasRoute(const Router& router, const QByteArray& method, const QString& pattern)
{
    for (const Router::Route& route : router.routes()) {
        if (route.method == method && route.pattern.text() == pattern)
            return true;
    }
    return false;
}

}  // namespace

// Call this after the account routes if those are to provide the avatar upload, because the check
// further down looks at what the router holds by then.
void registerDmRoutes(Router& router)
{
    const Backend g = Backend::Global;
    const Access in = Access::SignedIn;
    router.add(g, "GET", QStringLiteral("/api/v1/dms"), in, listDms);
    router.add(g, "POST", QStringLiteral("/api/v1/dms"), in, createDm);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/unread-counts"), in, unreadCounts);
    router.add(g, "PATCH", QStringLiteral("/api/v1/dms/:dmChannelId"), in, patchGroup);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/members"), in, addMember);
    // "me" would also fit the :userId pattern of the next route. It is added first, so a router
    // that takes the first match reaches leaveGroup.
    router.add(g, "DELETE", QStringLiteral("/api/v1/dms/:dmChannelId/members/me"), in, leaveGroup);
    router.add(g, "DELETE", QStringLiteral("/api/v1/dms/:dmChannelId/members/:userId"), in, removeMember);
    router.add(g, "GET", QStringLiteral("/api/v1/dms/:dmChannelId/messages"), in, getDmMessages);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/messages"), in, sendDmMessage);
    router.add(g, "PATCH", QStringLiteral("/api/v1/dms/:dmChannelId/messages/:messageId"), in, editDmMessage);
    router.add(g, "DELETE", QStringLiteral("/api/v1/dms/:dmChannelId/messages/:messageId"), in, deleteDmMessage);
    router.add(g, "PUT", QStringLiteral("/api/v1/dms/:dmChannelId/messages/:messageId/reactions/:emoji"), in,
               toggleDmReaction);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/messages/:messageId/forward"), in, forwardDmMessage);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/ack"), in, ackDm);
    // This path carries no channel id, so the channel is found through the message, and membership
    // is checked on that.
    router.add(g, "POST", QStringLiteral("/api/v1/dm/messages/:messageId/translate"), in, [](RequestContext& ctx) {
        const StoredMessage* message = messages(ctx).message(ctx.param(QStringLiteral("messageId")));
        const DmChannelRecord* channel = message ? dms(ctx).channel(message->channelId) : nullptr;
        if (!channel || !channel->hasMember(ctx.userId))
            return Reply::notFound(QStringLiteral("Unknown message"), QStringLiteral("unknown_message"));
        return translationOf(*message, ctx);
    });
    router.add(g, "GET", QStringLiteral("/api/v1/dm/embeds/:embedId/image"), in, [](RequestContext& ctx) {
        // The image is looked up by embed id; the function passed along decides, for a message id,
        // whether the caller belongs to that message's channel.
        return embedImageOf(ctx, ctx.param(QStringLiteral("embedId")), [&ctx](const QString& messageId) {
            const StoredMessage* message = messages(ctx).message(messageId);
            const DmChannelRecord* channel = message ? dms(ctx).channel(message->channelId) : nullptr;
            return channel && channel->hasMember(ctx.userId);
        });
    });

    // The account routes may already serve the avatar upload; it is added only when they do not.
    if (!hasRoute(router, "POST", QStringLiteral("/api/v1/me/avatar")))
        router.add(g, "POST", QStringLiteral("/api/v1/me/avatar"), in, uploadAvatar);
    // Open without signing in and on any backend. Avatars are keyed by user, so the hash is found
    // by going through them all.
    router.add(Backend::Any, "GET", QStringLiteral("/_avatars/:hash"), Access::Public, [](RequestContext& ctx) {
        const QString hash = ctx.param(QStringLiteral("hash"));
        for (const StoredAvatar& avatar : messages(ctx).avatars()) {
            if (avatar.hash == hash)
                return Reply::bytes(avatar.bytes, "image/jpeg");
        }
        return Reply::notFound();
    });

    registerCallRoutes(router);
}

}  // namespace ch::devservice
