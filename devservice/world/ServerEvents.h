#pragma once

#include <QJsonObject>
#include <QString>

namespace ch::devservice {

struct CommunityServer;
struct RequestContext;

// An event for everyone in a community server (channel, category and server changes): it reaches
// every connection of a member on the listener that serves the server.
void publishServerEvent(RequestContext& ctx, const CommunityServer& server, const QString& name, const QJsonObject& data);

// The same event for every member on the global service's gateway (the registry's removals).
void publishServerEventGlobally(RequestContext& ctx, const CommunityServer& server, const QString& name,
                                const QJsonObject& data);

}  // namespace ch::devservice
