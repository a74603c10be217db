/*
 * Builds the gateway clients and the values derived from them. buildCsGatewayClients makes one
 * connected client per URL from the token, the selected URL and the server list; the other
 * community-server builders watch that collection and look one client up in it.
 * buildQorGatewayClient makes the single global client. Both kinds of client get functions that
 * read the token and the session from the container when called, so refreshOrSignOut works on the
 * session of that moment. The ping and state notifiers start from the client's present value and
 * then follow its stream.
 */
#include "core/websocket/GatewayProviders.h"

#include "core/api/ApiError.h"
#include "core/api/SelectedCsUrl.h"
#include "core/servers/ServerState.h"
#include "core/utils/GlobalServiceUrl.h"
#include "core/websocket/GatewayAddress.h"
#include "core/websocket/GatewayLog.h"

namespace ch {

// Compares the text exactly, so two spellings of one address, say with and without a trailing
// slash, are different keys. Gives null when no key matches.
std::shared_ptr<CsGatewayClient> CsGatewayClients::find(const QString& csUrl) const
{
    for (const auto& [url, client] : entries)
        if (url == csUrl)
            return client;
    return nullptr;
}

QStringList CsGatewayClients::urls() const
{
    QStringList out;
    out.reserve(entries.size());
    for (const auto& entry : entries)
        out.append(entry.first);
    return out;
}

QCoro::Task<void> refreshOrSignOut(std::shared_ptr<AuthSession> session)
{
    if (!session)
        co_return;
    // Carries the verdict out of the catch block, because C++ does not allow co_await inside a
    // handler and the sign-out has to be awaited.
    bool rejected = false;
    try {
        co_await session->refreshToken();
    } catch (...) {
        rejected = isRejection(std::current_exception());
        if (!rejected)
            qCInfo(lcCsGateway).noquote() << "[cs-gateway] token refresh after an invalid session failed; keeping the session";
    }
    if (!rejected)
        co_return;
    qCInfo(lcCsGateway).noquote() << "[cs-gateway] token refresh refused - signing out";
    // A failed logout is swallowed, as callers start this coroutine detached and have nobody to
    // hand an exception to.
    try {
        co_await session->logout();
    } catch (...) {
    }
}

namespace detail {

namespace {

QString sameText(const QString& text)
{
    return text;
}

// The server list counts as changed whenever the state holds another list object, even one with
// the same servers; selecting a server or the loading flag keeps the object.
const void* listIdentity(const ServerState& state)
{
    // Copies of a QList share their data until one is changed, so an untouched copy gives the same
    // pointer. The pointer serves for comparison only and is not dereferenced.
    return state.servers.constData();
}

// What every client of one container gets: the token read at the moment of each IDENTIFY or
// RESUME, and the invalid-session reaction. The session is looked up when the reaction starts,
// so a late reaction never reaches back into the container.
CsGatewayClient::TokenProvider tokenFunction(ProviderContainer& container)
{
    // The container is captured by reference, so it has to exist whenever a client asks for the
    // token.
    return [&container] { return container.read(authTokenProvider); };
}

CsGatewayClient::InvalidSessionHandler invalidSessionHandler(ProviderContainer& container)
{
    return [&container]() -> QCoro::Task<void> { return refreshOrSignOut(container.read(authSessionProvider)); };
}

template <class Client>
std::shared_ptr<Client> owned(Client* client)
{
    // Deleted from the event loop: the last owner may let go inside one of the client's callbacks.
    return std::shared_ptr<Client>(client, [](Client* c) {
        // deleteLater acts only once control is back in the event loop, so dispose comes first to
        // end the client's work now.
        c->dispose();
        c->deleteLater();
    });
}

// The latency or connection state of `client` (none: none and disconnected), following its
// stream for as long as the notifier lives.
std::unique_ptr<GatewayPingNotifier> followPing(GatewayLinkAccess* client)
{
    auto notifier = std::make_unique<GatewayPingNotifier>(client ? client->latencyMs() : std::nullopt);
    // The stream repeats nothing from before the listening began, which is why the notifier above
    // starts with the current latency. The raw pointer stays valid because the notifier owns the
    // listening.
    if (client)
        notifier->own(client->pingStream().listen([n = notifier.get()](const std::optional<std::int64_t>& v) { n->push(v); }));
    return notifier;
}

std::unique_ptr<GatewayStateNotifier> followState(GatewayLinkAccess* client)
{
    auto notifier = std::make_unique<GatewayStateNotifier>(client ? client->state() : GatewayConnectionState::disconnected);
    if (client)
        notifier->own(client->connectionState().listen([n = notifier.get()](GatewayConnectionState s) { n->push(s); }));
    return notifier;
}

} // namespace

CsGatewayClientsPtr buildCsGatewayClients(Ref& ref)
{
    const QString token = ref.watch(authTokenProvider.select(&sameText));
    // Watched only to be rebuilt when the list object changes; the servers themselves are read
    // further down.
    ref.watch(serverProvider.select(&listIdentity));
    auto clients = std::make_shared<CsGatewayClients>();
    if (token.isEmpty())
        return clients;

    ProviderContainer& container = ref.container();
    const auto add = [&](const QString& csUrl) {
        // The client connects to the address wsUrl derives, while the entry's key stays the URL as
        // written, which is what find is given later.
        auto client = owned(new CsGatewayClient(wsUrl(csUrl), tokenFunction(container), invalidSessionHandler(container)));
        client->connect();
        clients->entries.append({csUrl, std::move(client)});
    };

    // Read and not watched, so that picking another server does not tear down every connection.
    const QString selected = ref.read(selectedCsUrlProvider).value_or(QString());
    if (isConnectableCsUrl(selected))
        add(selected);
    else if (!selected.isEmpty())
        qCDebug(lcCsGateway).noquote() << "[cs-gateway] skip default CS — unconnectable csUrl: " + selected;

    const QList<Server> servers = ref.read(serverProvider).servers;
    for (const Server& server : servers) {
        const QString csUrl = server.csUrl();
        // Covers both the selected URL added above and repeats within the list. With A selected
        // and servers B, A, B, all connectable, the entries end up as A, B.
        if (clients->find(csUrl))
            continue;
        if (!isConnectableCsUrl(csUrl)) {
            qCDebug(lcCsGateway).noquote() << "[cs-gateway] skip server — unconnectable csUrl: " + csUrl;
            continue;
        }
        add(csUrl);
    }

    // Disposes the clients even if somebody still holds a pointer to one; the captured pointer
    // keeps the collection alive until then.
    ref.onDispose([clients] {
        for (const auto& entry : clients->entries)
            entry.second->dispose();
    });
    return clients;
}

std::shared_ptr<CsGatewayClient> buildActiveCsGatewayClient(Ref& ref)
{
    const std::optional<Server> server = ref.watch(selectedServerProvider);
    const CsGatewayClientsPtr clients = ref.watch(csGatewayClientsProvider);
    // Checked after both watches, so a build that ends in null still depends on both and runs
    // again when either changes.
    if (!server || !clients)
        return nullptr;
    return clients->find(server->csUrl());
}

std::shared_ptr<CsGatewayClient> buildDmGatewayClient(Ref& ref)
{
    const std::optional<QString> selected = ref.watch(selectedCsUrlProvider);
    const CsGatewayClientsPtr clients = ref.watch(csGatewayClientsProvider);
    if (!selected || selected->isEmpty() || !clients)
        return nullptr;
    return clients->find(*selected);
}

std::unique_ptr<GatewayPingNotifier> buildCsServerPing(Ref& ref, const QString& csUrl)
{
    const CsGatewayClientsPtr clients = ref.watch(csGatewayClientsProvider);
    return followPing(clients ? clients->find(csUrl).get() : nullptr);
}

std::unique_ptr<GatewayStateNotifier> buildCsServerConnectionState(Ref& ref, const QString& csUrl)
{
    const CsGatewayClientsPtr clients = ref.watch(csGatewayClientsProvider);
    return followState(clients ? clients->find(csUrl).get() : nullptr);
}

QString defaultGlobalGatewayAddress(Ref&)
{
    return globalGatewayUrl(globalServiceUrl());
}

std::shared_ptr<QorGatewayClient> buildQorGatewayClient(Ref& ref)
{
    const QString token = ref.watch(authTokenProvider.select(&sameText));
    const QString address = ref.watch(globalGatewayAddressProvider);
    ProviderContainer& container = ref.container();
    auto client = owned(new QorGatewayClient(address, tokenFunction(container), invalidSessionHandler(container)));
    // Without a token the client is still handed out, only unconnected, so dependents need no null
    // case. A token arriving later changes the watched text and builds a new client.
    if (!token.isEmpty())
        client->connect();
    ref.onDispose([client] { client->dispose(); });
    return client;
}

std::unique_ptr<GatewayPingNotifier> buildQorPing(Ref& ref)
{
    return followPing(ref.watch(qorGatewayClientProvider).get());
}

std::unique_ptr<GatewayStateNotifier> buildQorConnectionState(Ref& ref)
{
    return followState(ref.watch(qorGatewayClientProvider).get());
}

} // namespace detail

} // namespace ch
