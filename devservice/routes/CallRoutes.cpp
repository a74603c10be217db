// Direct-message calls: start (409 while the other side is in another call), answer, decline and
// leave, with the ringing and call events on the members' global gateway connections. There is
// no media server here: the credentials name a room on this listener that nothing serves, with a
// token in the media server's form that names the user (the fake media engine joins as that user).
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/ConversationSupport.h"
#include "devservice/routes/MediaToken.h"
#include "devservice/world/DmData.h"
#include "devservice/world/GatewayFanout.h"


namespace ch::devservice {
namespace {

DmData& dms(RequestContext& ctx)
{
    return ctx.world().part<DmData>();
}

DmChannelRecord* memberChannel(RequestContext& ctx)
{
    DmChannelRecord* channel = dms(ctx).channel(ctx.param(QStringLiteral("dmChannelId")));
    return channel && channel->hasMember(ctx.userId) ? channel : nullptr;
}

Reply unknownChannel()
{
    return Reply::notFound(QStringLiteral("Unknown direct-message channel"), QStringLiteral("unknown_channel"));
}

QString mediaUrl(RequestContext& ctx)
{
    QString url = ctx.listener.baseUrl;
    url.replace(0, 4, QStringLiteral("ws"));  // "http…" -> "ws…"
    return url + QStringLiteral("/_media");
}

QJsonObject credentials(RequestContext& ctx, const DmChannelRecord& channel)
{
    return QJsonObject{{QStringLiteral("room"), channel.call.room},
                       {QStringLiteral("url"), mediaUrl(ctx)},
                       {QStringLiteral("token"), mediaToken(ctx.userId, channel.call.room)}};
}

void toOthers(RequestContext& ctx, const DmChannelRecord& channel, const QString& name, const QJsonObject& data)
{
    for (const QString& member : channel.memberIds) {
        if (member != ctx.userId)
            publishUserEvent(ctx, member, name, data);
    }
}

void toAll(RequestContext& ctx, const DmChannelRecord& channel, const QString& name, const QJsonObject& data)
{
    for (const QString& member : channel.memberIds)
        publishUserEvent(ctx, member, name, data);
}

Reply startCall(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (channel->hasCall) {
        // Joining a call that is already running; calling back someone who calls at that moment
        // answers their call.
        channel->call.participants.insert(ctx.userId);
        if (!channel->call.answered && channel->call.callerId != ctx.userId) {
            channel->call.answered = true;
            toAll(ctx, *channel, QStringLiteral("CALL_ANSWERED"),
                  QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("by"), ctx.userId}});
        }
        return Reply::json(credentials(ctx, *channel));
    }
    for (const QString& member : channel->memberIds) {
        if (member != ctx.userId && dms(ctx).callOf(member, channel->dmChannelId))
            return Reply::error(409, QStringLiteral("The other side is in another call"), QStringLiteral("busy"));
    }
    channel->hasCall = true;
    channel->call = DmCall{ctx.userId, QStringLiteral("dm-") + channel->dmChannelId, {ctx.userId}, false};
    const QJsonObject answer = credentials(ctx, *channel);
    toOthers(ctx, *channel, QStringLiteral("INCOMING_CALL"),
             QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId},
                         {QStringLiteral("from"), ctx.userId},
                         {QStringLiteral("room"), channel->call.room},
                         {QStringLiteral("url"), mediaUrl(ctx)}});
    // A group learns that a call runs that it may join; a one-to-one call only rings.
    if (channel->isGroup)
        toOthers(ctx, *channel, QStringLiteral("CALL_STARTED"),
                 QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("from"), ctx.userId}});
    return Reply::json(answer);
}

Reply answerCall(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (!channel->hasCall)
        return Reply::notFound(QStringLiteral("No call is ringing"), QStringLiteral("no_call"));
    channel->call.participants.insert(ctx.userId);
    channel->call.answered = true;
    toAll(ctx, *channel, QStringLiteral("CALL_ANSWERED"),
          QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("by"), ctx.userId}});
    return Reply::json(credentials(ctx, *channel));
}

Reply declineCall(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (!channel->hasCall)
        return Reply::empty();  // the call ended meanwhile: nothing to decline
    // In a group one member declining ends nobody's call: only the decliner's own sessions hear
    // of it (their ringing stops).
    const QJsonObject declined{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("by"), ctx.userId}};
    if (channel->isGroup)
        publishUserEvent(ctx, ctx.userId, QStringLiteral("CALL_DECLINED"), declined);
    else
        toAll(ctx, *channel, QStringLiteral("CALL_DECLINED"), declined);
    // A declined one-to-one call that nobody answered ends.
    if (!channel->isGroup && !channel->call.answered) {
        channel->hasCall = false;
        toAll(ctx, *channel, QStringLiteral("CALL_ENDED"), QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}});
    }
    return Reply::empty();
}

Reply leaveCall(RequestContext& ctx)
{
    DmChannelRecord* channel = memberChannel(ctx);
    if (!channel)
        return unknownChannel();
    if (!channel->hasCall)
        return Reply::empty();
    channel->call.participants.remove(ctx.userId);
    if (!channel->call.answered && channel->call.callerId == ctx.userId) {
        channel->hasCall = false;
        toOthers(ctx, *channel, QStringLiteral("CALL_CANCEL"),
                 QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}, {QStringLiteral("reason"), QStringLiteral("caller_left")}});
    } else if (channel->call.participants.isEmpty() || (!channel->isGroup && channel->call.participants.size() < 2)) {
        channel->hasCall = false;
        toAll(ctx, *channel, QStringLiteral("CALL_ENDED"), QJsonObject{{QStringLiteral("dm_channel_id"), channel->dmChannelId}});
    }
    return Reply::empty();
}

}  // namespace

void registerCallRoutes(Router& router)
{
    const Backend g = Backend::Global;
    const Access in = Access::SignedIn;
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/call"), in, startCall);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/call/answer"), in, answerCall);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/call/decline"), in, declineCall);
    router.add(g, "POST", QStringLiteral("/api/v1/dms/:dmChannelId/call/leave"), in, leaveCall);
}

}  // namespace ch::devservice
