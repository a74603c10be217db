/*
 * Keeps the server list and the selection by replacing the whole ServerState at each change, and
 * moves the selected community-server URL along with it. Loads, gateway events and leaving a
 * server all end in updateState; those that can give the selected server a new address then call
 * pointUrlAtSelection, and those that drop the selection clear the URL. The coroutines take an
 * alive token before they wait and check it afterwards, before they touch the notifier again. The
 * list should hold each id once, since find and applyServerUpdate stop at the first match.
 */
#include "core/servers/ServerState.h"

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayEvent.h"

namespace ch {

// Points into this state's own list, so the result must not be kept beyond the next change of the
// state.
const Server* ServerState::find(const QString& serverId) const
{
    for (const Server& server : servers)
        if (server.serverId() == serverId)
            return &server;
    return nullptr;
}

namespace detail {

std::unique_ptr<ServerNotifier> buildServerNotifier(Ref& ref)
{
    // The reset of the per-user data knows the list once it exists.
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(2, QStringLiteral("serverProvider"),
                                  [](ProviderContainer& c) { c.invalidate(serverProvider); });
    // Watches the id itself and not just whether there is one: going straight from one user to
    // another leaves signedIn true but still has to rebuild the notifier.
    const bool signedIn = ref.watch(currentUserIdProvider).has_value();
    return std::make_unique<ServerNotifier>(ref, signedIn);
}

} // namespace detail

ServerNotifier::ServerNotifier(Ref& ref, bool signedIn)
    : Notifier(ServerState{}), ref_(ref)
{
    if (!signedIn)
        return;
    // The load starts by updating the state, so it is put off until construction is over. The
    // token is checked before the captured pointer is used, as the notifier may be disposed before
    // the microtask runs.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            loadServers();
    });
}

QCoro::Task<void> ServerNotifier::loadServers()
{
    const AliveToken alive = aliveToken();
    // Numbers this load. If load 2 starts while load 1 waits, the answer of load 1 finds the
    // counter at 2 and is thrown away, and the loading flag is left for load 2 to end.
    const quint64 generation = ++loadGeneration_;
    updateState([](const ServerState& s) { return ServerState{s.servers, s.selectedServerId, true}; });
    // Tells a failed load from an empty answer: after a failure this stays unset and the old list
    // is kept, while an answer without servers empties the list.
    std::optional<QList<Server>> loaded;
    try {
        std::unique_ptr<ServerApi> api = ref_.read(apiClientProvider)->servers();
        loaded = co_await api->getServers();
    } catch (...) {
    }
    // The token has to be tested first, because the counter is a member and may be gone together
    // with the notifier.
    if (!alive || generation != loadGeneration_)
        co_return;  // disposed, or a newer load owns the answer
    if (!loaded) {
        updateState([](const ServerState& s) { return ServerState{s.servers, s.selectedServerId, false}; });
        co_return;
    }
    // The global service may list a server twice; the rail and the gateways need each once.
    QList<Server> servers;
    servers.reserve(loaded->size());
    QSet<QString> seen;
    // The first entry of an id wins and the order stays: A, B, A becomes A, B.
    for (Server& server : *loaded)
        if (!seen.contains(server.serverId())) {
            // The id is noted before the move, which may leave the server without it.
            seen.insert(server.serverId());
            servers.append(std::move(server));
        }
    // The selection is taken from the state as it is now, so one made while the request was
    // running is not lost.
    updateState([&](const ServerState& s) { return ServerState{std::move(servers), s.selectedServerId, false}; });
    pointUrlAtSelection();
}

void ServerNotifier::selectServer(const QString& serverId)
{
    // The selection is stored even for an id that is not listed; pointUrlAtSelection sets its URL
    // once a list or an address names it.
    updateState([&](const ServerState& s) { return ServerState{s.servers, serverId, s.isLoading}; });
    auto& url = ref_.read(selectedCsUrlProvider.notifier());
    if (const Server* server = state().find(serverId))
        url.select(server->csUrl());
    else
        url.clear();
}

void ServerNotifier::clearSelection()
{
    updateState([](const ServerState& s) { return ServerState{s.servers, std::nullopt, s.isLoading}; });
    ref_.read(selectedCsUrlProvider.notifier()).clear();
}

void ServerNotifier::pointUrlAtSelection()
{
    // A selection made before the list arrived gets its backend as soon as the list names it.
    if (!state().selectedServerId)
        return;
    const Server* server = state().find(*state().selectedServerId);
    if (!server)
        return;
    // Selects only on a difference, so a reload that brings the same address does not select the
    // URL again.
    auto& url = ref_.read(selectedCsUrlProvider.notifier());
    if (url.state() != server->csUrl())
        url.select(server->csUrl());
}

Server mergeServerUpdate(const Server& server, const QJsonObject& data)
{
    Server::Changes changes;
    // Gives nothing for a missing key, a null or a value of another type, so a "name" of 5 leaves
    // the name alone. An empty string does count as a value.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const QJsonValue v = data.value(QLatin1String(key));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    // Separates a null that was sent from a key that was left out; only the former may clear a
    // field.
    const auto isNull = [&](const char* key) { return data.contains(QLatin1String(key)) && data.value(QLatin1String(key)).isNull(); };

    // The name, the join mode and the owner have no null branch, so a null for them changes
    // nothing.
    if (auto v = text("name"))
        changes.name = *v;
    if (auto v = text("join_mode"))
        changes.joinMode = *v;
    if (auto v = text("owner_user_id"))
        changes.ownerUserId = *v;
    if (auto v = text("description"))
        changes.description = *v;
    else if (isNull("description"))
        changes.description = std::nullopt;
    if (auto v = text("auto_role_id"))
        changes.autoRoleId = *v;
    else if (isNull("auto_role_id"))
        changes.autoRoleId = std::nullopt;
    if (auto v = text("icon_url")) {
        changes.iconUrl = *v;
    } else if (isNull("icon_url")) {
        // A removed icon takes its thumbnail along, or the rail would go on showing it.
        changes.iconUrl = std::nullopt;
        changes.iconThumbUrl = std::nullopt;
        changes.iconHash = std::nullopt;
    }
    const QJsonValue upload = data.value(QLatin1String("max_upload_bytes"));
    // Only a JSON number is taken, a string such as "1000" is not. The cast drops a fraction, and
    // a double holds whole numbers exactly up to 2^53.
    if (upload.isDouble())
        changes.maxUploadBytes = qint64(upload.toDouble());
    else if (isNull("max_upload_bytes"))
        changes.maxUploadBytes = std::nullopt;
    return server.copyWith(changes);
}

void ServerNotifier::applyServerUpdate(const ServerUpdateEvent& event)
{
    const auto& servers = state().servers;
    for (qsizetype i = 0; i < servers.size(); ++i) {
        if (servers[i].serverId() != event.serverId)
            continue;
        // Works on a copy, since the published state is replaced and never edited in place. The
        // servers reference belongs to the old state and must not be used after updateState.
        QList<Server> next = servers;
        next[i] = mergeServerUpdate(servers[i], event.data);
        updateState([&](const ServerState& s) { return ServerState{std::move(next), s.selectedServerId, s.isLoading}; });
        return;
    }
}

void ServerNotifier::applyAddress(const QString& serverId, const QString& csUrl)
{
    const Server* server = state().find(serverId);
    // An unknown server, an empty address or an unchanged one returns before the list is replaced,
    // because a new list object alone already counts as a change for the gateway providers.
    if (!server || csUrl.isEmpty() || server->csUrl() == csUrl)
        return;
    QList<Server> next = state().servers;
    for (Server& entry : next)
        if (entry.serverId() == serverId)
            entry = entry.copyWith({.csUrl = csUrl});
    updateState([&](const ServerState& s) { return ServerState{std::move(next), s.selectedServerId, s.isLoading}; });
    // Has an effect only when the moved server is the selected one; for another server the URL
    // already matches the selection.
    pointUrlAtSelection();
}

void ServerNotifier::applyServerDelete(const ServerDeleteEvent& event)
{
    removeServer(event.serverId);
}

void ServerNotifier::removeServer(const QString& serverId)
{
    QList<Server> next;
    next.reserve(state().servers.size());
    for (const Server& server : state().servers)
        if (server.serverId() != serverId)
            next.append(server);
    // With nothing selected this comparison is false for every id. Otherwise the list and the
    // selection go in one update, so no state selects the server after it has left the list.
    if (state().selectedServerId == serverId) {
        updateState([&](const ServerState& s) { return ServerState{std::move(next), std::nullopt, s.isLoading}; });
        ref_.read(selectedCsUrlProvider.notifier()).clear();
        return;
    }
    // The sizes differ only if something was dropped, so an unknown id leaves the state and its
    // list object untouched.
    if (next.size() != state().servers.size())
        updateState([&](const ServerState& s) { return ServerState{std::move(next), s.selectedServerId, s.isLoading}; });
}

// The id is taken by value because the coroutine needs it again after the request, when a string
// of the caller could be gone.
QCoro::Task<void> ServerNotifier::leaveServer(QString serverId)
{
    const AliveToken alive = aliveToken();
    std::unique_ptr<ServerApi> api = ref_.read(apiClientProvider)->servers();
    // A failure leaves the coroutine here as an exception, before removeServer, and that is why
    // the list and the selection then stay as they were.
    co_await api->leaveServer(serverId);
    if (!alive)
        co_return;
    removeServer(serverId);
}

// Does not filter repeats as loadServers does, so the caller has to pass each server once.
void ServerNotifier::setServers(QList<Server> servers)
{
    updateState([&](const ServerState& s) { return ServerState{std::move(servers), s.selectedServerId, s.isLoading}; });
    pointUrlAtSelection();
}

} // namespace ch
