/*
 * Passes REST changes on to the world's GatewayData, after settling which listener's sessions each
 * one concerns.
 */
#include "devservice/world/GatewayFanout.h"

#include "devservice/DevService.h"
#include "devservice/Gateway.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/world/GatewayData.h"

namespace ch::devservice {

void publishChannelEvent(RequestContext& ctx, const QString& channelId, const QString& name, const QJsonObject& data)
{
    // Starts from the request's listener and switches to the one serving the channel's community
    // server when the world knows the channel, because subscriptions and replay logs are kept per
    // listener.
    QString listener = ctx.listener.id;
    if (const Channel* channel = ctx.world().channel(channelId))
        listener = ctx.world().listenerIdOf(channel->serverId);
    ctx.world().part<GatewayData>().publishToChannel(ctx.gateway(), listener, channelId, name, data);
}

void publishUserEvent(RequestContext& ctx, const QString& userId, const QString& name, const QJsonObject& data)
{
    ctx.world().part<GatewayData>().publishToUser(ctx.gateway(), ctx.listener.id, userId, name, data);
}

}  // namespace ch::devservice
