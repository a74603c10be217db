#pragma once

#include "core/state/ProviderContainer.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// Gateway events, as the gateway parser makes them (core/websocket/GatewayEvent.h).
struct ServerUpdateEvent;
struct ServerDeleteEvent;

// The user's community servers in the global service's order and the selected one.
struct ServerState {
    QList<Server> servers;
    std::optional<QString> selectedServerId;
    bool isLoading = false;

    // The listed server with that id, or null.
    const Server* find(const QString& serverId) const;
};

// Holds the server list and the selection. Selecting a server points every community-server
// request at its backend (selectedCsUrlProvider); loading channels on a selection is the shell's
// job. Every change of the list replaces it with a new list object, which the gateway providers
// take as a change of the list even when the servers are the same.
//
// Built afresh (initial state, then loadServers as a microtask) for every signed-in user; with
// nobody signed in it stays empty and loads nothing.
class ServerNotifier : public Notifier<ServerState> {
    Q_OBJECT

public:
    explicit ServerNotifier(Ref& ref, bool signedIn);

    // Reloads the list from the global service; the selection stays even when the new list no
    // longer holds it. Never fails: a failure only ends the loading state.
    QCoro::Task<void> loadServers();
    // Selects the server and points the community-server URL at its csUrl; an id that is not
    // listed is stored and leaves no URL, so no request reaches another server's backend.
    void selectServer(const QString& serverId);
    void clearSelection();
    // Merges the event's fields into the listed server; an unknown server is ignored.
    void applyServerUpdate(const ServerUpdateEvent& event);
    // The global service lists the server at a new address (its backend moved or restarted on
    // another port): the server takes it, and so does the community-server URL when it is the
    // selected one. The gateways follow the list. Only the global service's word counts here: a
    // community server cannot move itself.
    void applyAddress(const QString& serverId, const QString& csUrl);
    // Drops the server; when it was selected, the selection and the URL are cleared.
    void applyServerDelete(const ServerDeleteEvent& event);
    // Leaves the server on its community server (a 404 there counts as done) and on the global
    // service, then drops it as applyServerDelete does. Fails with the request's ApiError and
    // then changes nothing.
    QCoro::Task<void> leaveServer(QString serverId);

    // Replaces the list as a load would (joins that already know the new list, tests).
    void setServers(QList<Server> servers);

private:
    void removeServer(const QString& serverId);
    void pointUrlAtSelection();

    Ref& ref_;
    // Counts loads: only the answer of the newest one is written.
    quint64 loadGeneration_ = 0;
};

namespace detail {
std::unique_ptr<ServerNotifier> buildServerNotifier(Ref& ref);
} // namespace detail

// Kept for the life of the container; rebuilt for every signed-in user and by the per-user reset.
inline const NotifierProvider<ServerNotifier> serverProvider{"serverProvider", &detail::buildServerNotifier};

// The selected server's record, none when nothing is selected or the id is not in the list.
inline const Provider<std::optional<Server>> selectedServerProvider{
    "selectedServerProvider", [](Ref& ref) -> std::optional<Server> {
        const ServerState& state = ref.watch(serverProvider);
        if (!state.selectedServerId)
            return std::nullopt;
        if (const Server* server = state.find(*state.selectedServerId))
            return *server;
        return std::nullopt;
    }};

// Applies a SERVER_UPDATE's data to a server: every key given with a value replaces its field;
// a null clears the fields that may be empty (icon, description, upload limit, automatic role)
// and is ignored for the others.
Server mergeServerUpdate(const Server& server, const QJsonObject& data);

} // namespace ch
