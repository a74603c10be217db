#pragma once

#include <QJsonObject>
#include <QString>

namespace ch::devservice {

struct RequestContext;

// What REST changes push to the gateways. Route handlers call these after they have changed the
// world; the gateway side decides which connections receive the event.

// An event about one channel (messages, reactions, typing, forum posts …). It reaches every
// connection that subscribed to the channel on the listener that serves it: the community server
// the channel belongs to, or the listener of the request for channels the world does not know
// (direct-message channels live on the global service). MESSAGE_CREATE is also kept so that a
// later SUBSCRIBE with an older "last_message_id" replays it.
void publishChannelEvent(RequestContext& ctx, const QString& channelId, const QString& name, const QJsonObject& data);

// An event for one user (friend requests, direct-message channel changes, settings …). It reaches
// every connection bound to that user on the listener of the request.
void publishUserEvent(RequestContext& ctx, const QString& userId, const QString& name, const QJsonObject& data);

}  // namespace ch::devservice
