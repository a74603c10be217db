/*
 * Follows two things in a chain: the server list, for the server's name and address, and the
 * connection state of that address. A change in the list leads to follow, which renews the state
 * subscription only when the address differs, and both paths end in take, which works out the
 * flag. Signals are emitted only for values that really changed.
 */
#include "features/servers/ServerConnectionWatch.h"

#include "core/servers/ServerState.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayProviders.h"

namespace ch {

ServerConnectionWatch::ServerConnectionWatch(QObject* parent) : QObject(parent) {}

void ServerConnectionWatch::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    emit serverIdChanged();
    servers_ = {};
    if (!serverId.isEmpty() && ProviderContainer::hasApp())
        servers_ = ProviderContainer::app().listen(serverProvider, [this](const auto*, const auto&) { follow(); });
    follow();
}

void ServerConnectionWatch::follow()
{
    // An empty id, no app container or an unknown server all give null, which clears name and
    // address below.
    const Server* server = serverId_.isEmpty() || !ProviderContainer::hasApp()
                               ? nullptr
                               : ProviderContainer::app().read(serverProvider).find(serverId_);
    const QString csUrl = server ? server->csUrl() : QString();
    const QString name = server ? server->name() : QString();
    if (name != serverName_) {
        serverName_ = name;
        emit changed();
    }
    if (csUrl != csUrl_) {
        csUrl_ = csUrl;
        // A non-empty address came from a server found in the app container, so the container
        // exists here.
        state_ = csUrl.isEmpty() ? Subscription()
                                 : ProviderContainer::app().listen(csServerConnectionStateProvider(csUrl),
                                                                   [this](const auto*, const auto&) { take(); });
    }
    take();
}

void ServerConnectionWatch::take()
{
    // Without an address there is no connection to judge, so the server does not count as
    // unreachable.
    bool down = false;
    if (!csUrl_.isEmpty()) {
        const GatewayConnectionState state = ProviderContainer::app().read(csServerConnectionStateProvider(csUrl_));
        // Just these two states count as down; any other one leaves the flag false.
        down = state == GatewayConnectionState::reconnecting || state == GatewayConnectionState::disconnected;
    }
    if (down == unreachable_)
        return;
    unreachable_ = down;
    emit changed();
}

} // namespace ch
