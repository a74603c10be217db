#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ActingAccount.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayData.h"
#include "devservice/world/GatewayFanout.h"
#include "devservice/world/MessageData.h"

#include <QJsonObject>

namespace ch::devservice {

namespace {

// The channel of that name in the first server that has one.
QString channelNamed(World& world, const QString& name)
{
    for (const CommunityServer& server : world.servers())
        for (const Channel& c : server.channels)
            if (c.name == name && c.type == QLatin1String("text"))
                return c.channelId;
    return {};
}

// Lets another account of the world type and write as if its own client did, so that the demo
// account has someone to chat with: POST /_control/act with "as" (a handle); the place: a server
// channel ("channel_id", or "channel_name" for the first text channel of that name) or a direct
// message the account belongs to ("dm_channel_id", or "dm_with" for the one-to-one channel with
// that handle); and "typing" (announce typing) and/or "content" (post a message). "status" (online,
// idle, dnd, invisible or offline) sets the status the account shows, with or without a place.
Reply act(RequestContext& ctx)
{
    const QJsonObject body = ctx.jsonObject();
    QMap<QString, QString> errors;
    const User* user = actingAccount(ctx, QStringLiteral("as"), errors);
    if (!user)
        return Reply::validation(errors);
    const QString status = body.value(QStringLiteral("status")).toString();
    static const QStringList statuses{QStringLiteral("online"), QStringLiteral("idle"), QStringLiteral("dnd"),
                                      QStringLiteral("invisible"), QStringLiteral("offline")};
    if (body.contains(QStringLiteral("status")) && !statuses.contains(status))
        return Reply::validation({{QStringLiteral("status"), QStringLiteral("Give online, idle, dnd, invisible or offline")}});
    const bool placeGiven = body.contains(QStringLiteral("channel_id")) || body.contains(QStringLiteral("channel_name"))
                            || body.contains(QStringLiteral("dm_channel_id")) || body.contains(QStringLiteral("dm_with"));
    if (!status.isEmpty()) {
        ctx.world().part<GatewayData>().setActedPresence(user->userId, status);
        if (!placeGiven)
            return Reply::empty();
    }
    QString channelId = body.value(QStringLiteral("channel_id")).toString();
    if (channelId.isEmpty() && body.contains(QStringLiteral("channel_name")))
        channelId = channelNamed(ctx.world(), body.value(QStringLiteral("channel_name")).toString());
    QString dmChannelId = body.value(QStringLiteral("dm_channel_id")).toString();
    if (dmChannelId.isEmpty() && body.contains(QStringLiteral("dm_with")))
        if (const User* other = ctx.world().userByHandle(body.value(QStringLiteral("dm_with")).toString()))
            if (const DmChannelRecord* dm = ctx.world().part<DmData>().oneToOne(user->userId, other->userId))
                dmChannelId = dm->dmChannelId;
    if (channelId.isEmpty() == dmChannelId.isEmpty())
        errors.insert(QStringLiteral("channel_id"), QStringLiteral("Give channel_id or dm_channel_id"));
    const QString content = body.value(QStringLiteral("content")).toString();
    const bool typing = body.value(QStringLiteral("typing")).toBool();
    if (!typing && content.isEmpty() && status.isEmpty())
        errors.insert(QStringLiteral("content"), QStringLiteral("Give content, typing or a status"));
    if (!errors.isEmpty())
        return Reply::validation(errors);

    MessageData& messages = ctx.world().part<MessageData>();
    if (!channelId.isEmpty()) {
        const Channel* channel = ctx.world().channel(channelId);
        if (!channel)
            return Reply::notFound(QStringLiteral("Unknown channel"), QStringLiteral("unknown_channel"));
        if (typing)
            publishChannelEvent(ctx, channelId, QStringLiteral("TYPING_START"),
                                {{QStringLiteral("channel_id"), channelId}, {QStringLiteral("user_id"), user->userId}});
        if (content.isEmpty())
            return Reply::empty();
        StoredMessage& message = messages.addMessage(channelId, user->userId, content);
        messages.recordMentions(message, channel->serverId, QStringLiteral("channel_message"), channel->serverId,
                                channel->name);
        const QJsonObject json = messages.messageJson(message, user->userId);
        publishChannelEvent(ctx, channelId, QStringLiteral("MESSAGE_CREATE"), json);
        return Reply::json(json, 201);
    }

    DmChannelRecord* dm = ctx.world().part<DmData>().channel(dmChannelId);
    if (!dm || !dm->memberIds.contains(user->userId))
        return Reply::notFound(QStringLiteral("Unknown channel"), QStringLiteral("unknown_channel"));
    if (typing)
        for (const QString& member : dm->memberIds)
            if (member != user->userId)
                publishUserEvent(ctx, member, QStringLiteral("DM_TYPING_START"),
                                 {{QStringLiteral("channel_id"), dmChannelId}, {QStringLiteral("user_id"), user->userId}});
    if (content.isEmpty())
        return Reply::empty();
    StoredMessage& message = messages.addMessage(dmChannelId, user->userId, content);
    dm->lastMessageAt = message.createdAt;
    messages.recordMentions(message, ListenerInfo::globalId(), QStringLiteral("dm"), QString(), dm->name);
    const QJsonObject json = messages.messageJson(message, user->userId);
    for (const QString& member : dm->memberIds)
        publishUserEvent(ctx, member, QStringLiteral("DM_MESSAGE_CREATE"), json);
    return Reply::json(json, 201);
}

}  // namespace

void registerCompanionRoutes(Router& router)
{
    router.add(Backend::Global, "POST", QStringLiteral("/_control/act"), Access::Public, act);
}

}  // namespace ch::devservice
