// Voice: the media-room credentials of a voice channel (checked like a real server: a member who
// may connect, a channel with room), and the control operations that put an account into a voice
// channel or take it out without a client, for scripts and tests.
#include "devservice/Control.h"
#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/routes/MediaToken.h"
#include "devservice/routes/Routes.h"
#include "devservice/routes/ServerRouteSupport.h"
#include "devservice/world/VoiceData.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ch::devservice {

namespace {

using namespace serverroutes;

// Hands out the media address and a token for one voice channel. It does not add the caller to the
// roster; it only asks whether there is room.
Reply voiceToken(RequestContext& c)
{
    CH_SERVER_OR_REPLY(server, ownServer(c, c.param(QStringLiteral("id"))));
    const QString channelId = c.param(QStringLiteral("cid"));
    const Channel* channel = c.world().channel(channelId);
    // The channel is looked up by id alone, so its server must be compared with the one in the
    // path. A channel of another server or of another type gets the same reply as an unknown id.
    if (!channel || channel->serverId != server.serverId || channel->type != QLatin1String("voice"))
        return Reply::notFound(QStringLiteral("Voice channel not found"), QStringLiteral("channel_not_found"));
    // The permission is tested before the room in the channel, so a member who may not connect is
    // not told whether it is full.
    CH_REQUIRE(server, perm::connect);
    if (!c.world().part<VoiceData>().mayJoin(channelId, c.userId))
        return Reply::forbidden(QStringLiteral("This voice channel is full"), QStringLiteral("voice_channel_full"));
    QString media = server.csUrl;
    media.replace(0, 4, QStringLiteral("ws"));  // "http…" -> "ws…"
    QJsonArray demoPeers;
    for (const VoiceMember& m : c.world().part<VoiceData>().roster(channelId)) {
        const User* user = c.world().userById(m.userId);
        // The token lists only members without a client connection, whose connection id is 0.
        // Connected members, ids with no user record and the caller are left out.
        if (m.connectionId != 0 || !user || m.userId == c.userId)
            continue;
        demoPeers.append(QJsonObject{{QStringLiteral("sub"), m.userId},
                                     {QStringLiteral("name"), user->displayName},
                                     {QStringLiteral("camera"), m.camera}});
    }
    return Reply::json(QJsonObject{{QStringLiteral("url"), media + QStringLiteral("/media")},
                                   {QStringLiteral("token"), mediaToken(c.userId, channelId, demoPeers)}});
}

// {"channel_id", "user_id", "muted"?, "deafened"?}: the account joins as if its client had.
Reply controlJoin(RequestContext& c)
{
    // Absent ids are read as empty strings and absent flags as false.
    const QJsonObject body = c.jsonObject();
    const QString channelId = body.value(QLatin1String("channel_id")).toString();
    const QString userId = body.value(QLatin1String("user_id")).toString();
    VoiceData& voice = c.world().part<VoiceData>();
    // The one false result covers whatever reason the join was refused for, and it is reported
    // under channel_id even when the user id was the cause.
    if (!voice.join(channelId, userId, body.value(QLatin1String("muted")).toBool(),
                    body.value(QLatin1String("deafened")).toBool()))
        return Reply::validation({{QStringLiteral("channel_id"), QStringLiteral("The user cannot join this voice channel")}});
    // The reply is built after the change, so a script sees the roster with the new member in it.
    return Reply::json(voice.rosterEvent(channelId));
}

// {"channel_id", "user_id"}
Reply controlLeave(RequestContext& c)
{
    const QJsonObject body = c.jsonObject();
    const QString channelId = body.value(QLatin1String("channel_id")).toString();
    VoiceData& voice = c.world().part<VoiceData>();
    // Leaving a channel the user is not in is an error, not a silent success, so a script notices
    // a wrong id.
    if (!voice.leave(channelId, body.value(QLatin1String("user_id")).toString()))
        return Reply::validation({{QStringLiteral("user_id"), QStringLiteral("Not in this voice channel")}});
    return Reply::json(voice.rosterEvent(channelId));
}

}  // namespace

void registerVoiceRoutes(Router& router)
{
    // The handler reads the path parameters as "id" and "cid", so the names in this pattern must
    // stay the same as there.
    router.add(Backend::Community, "GET", QStringLiteral("/api/v1/servers/:id/channels/:cid/voice/token"),
               Access::SignedIn, voiceToken);
    router.add(Backend::Global, "POST", QStringLiteral("/_control/voice/join"), Access::Public, controlJoin);
    router.add(Backend::Global, "POST", QStringLiteral("/_control/voice/leave"), Access::Public, controlLeave);
}

}  // namespace ch::devservice
