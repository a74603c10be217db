/*
 * Fans a named event with its JSON body out to everyone in a community server, one gateway publish
 * per person. The two public functions differ only in the listener they pass on: the one World
 * gives for the server, or the global one.
 */
#include "devservice/world/ServerEvents.h"

#include "devservice/DevService.h"
#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/world/GatewayData.h"

namespace ch::devservice {

namespace {

void publishToMembers(RequestContext& ctx, const CommunityServer& server, const QString& listenerId, const QString& name,
                      const QJsonObject& data)
{
    GatewayData& gateway = ctx.world().part<GatewayData>();
    QStringList people = server.memberIds;
    // An owner missing from memberIds still gets the event, one already listed is not added twice,
    // and an empty owner id is skipped.
    if (!server.ownerUserId.isEmpty() && !people.contains(server.ownerUserId))
        people.append(server.ownerUserId);
    for (const QString& userId : people)
        gateway.publishToUser(ctx.gateway(), listenerId, userId, name, data);
}

} // namespace

void publishServerEvent(RequestContext& ctx, const CommunityServer& server, const QString& name, const QJsonObject& data)
{
    publishToMembers(ctx, server, ctx.world().listenerIdOf(server.serverId), name, data);
}

void publishServerEventGlobally(RequestContext& ctx, const CommunityServer& server, const QString& name,
                                const QJsonObject& data)
{
    publishToMembers(ctx, server, ListenerInfo::globalId(), name, data);
}

}  // namespace ch::devservice
