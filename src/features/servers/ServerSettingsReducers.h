#pragma once

#include "core/websocket/GatewayEvent.h"
#include "features/servers/ServerSettingsState.h"

#include <optional>

namespace ch {

// What a member or role event does to a server's settings state. None means the event is not
// for this store (another server, a duplicate create or join, a payload that does not parse, an
// event of another kind): the state stays as it is, its load problem text included. A role
// update that asks for a reload is also none here; the store reloads for it.
std::optional<ServerSettingsState> applySettingsEvent(const ServerSettingsState& state, const QString& serverId,
                                                      const GatewayEvent& event);

// True for a ROLE_UPDATE of this server that asks for everything to be fetched again.
bool isRoleReload(const QString& serverId, const GatewayEvent& event);

// The roles in the order of `topFirst` with positions counted down from the top, so that the list
// sorted by position, highest first, keeps that order (the lowest role gets 0).
QList<Role> withTopFirstPositions(const QList<Role>& topFirst);

} // namespace ch
