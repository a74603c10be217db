#pragma once

#include "core/state/ProviderContainer.h"
#include "models/Server.h"

#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The user's community servers in the global service's order and the selected one.
struct ServerState {
    QList<Server> servers;
    std::optional<QString> selectedServerId;
    bool isLoading = false;
};

// Holds the server list; every change of the list replaces it with a new list object, which the
// gateway providers take as a change of the list even when the servers are the same.
class ServerNotifier : public Notifier<ServerState> {
    Q_OBJECT

public:
    ServerNotifier() : Notifier(ServerState{}) {}

    void setServers(QList<Server> servers);
    void select(std::optional<QString> serverId);
    void setLoading(bool loading);
};

// Invalidated by the per-user session reset.
inline const NotifierProvider<ServerNotifier> serverProvider{
    "serverProvider", [](Ref&) { return std::make_unique<ServerNotifier>(); }};

// The selected server's record, none when nothing is selected or the id is not in the list.
inline const Provider<std::optional<Server>> selectedServerProvider{
    "selectedServerProvider", [](Ref& ref) -> std::optional<Server> {
        const ServerState& state = ref.watch(serverProvider);
        if (!state.selectedServerId)
            return std::nullopt;
        for (const Server& server : state.servers) {
            if (server.serverId() == *state.selectedServerId)
                return server;
        }
        return std::nullopt;
    }};

} // namespace ch
