#pragma once

#include "core/api/AuthSession.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/CsGatewayClient.h"
#include "core/websocket/GatewayConnectionState.h"
#include "core/websocket/QorGatewayClient.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace ch {

// The community-server clients of the signed-in user: one per distinct connectable URL, the
// selected server's first, then the servers in list order. Keys are the URLs as written.
struct CsGatewayClients {
    QList<QPair<QString, std::shared_ptr<CsGatewayClient>>> entries;

    std::shared_ptr<CsGatewayClient> find(const QString& csUrl) const;
    QStringList urls() const;
    bool isEmpty() const { return entries.isEmpty(); }
    qsizetype size() const { return entries.size(); }
};
using CsGatewayClientsPtr = std::shared_ptr<const CsGatewayClients>;

// A gateway client's latency or connection state as a value the views follow: the client's
// current value first, then every value of its stream.
class GatewayPingNotifier final : public Notifier<std::optional<std::int64_t>> {
public:
    explicit GatewayPingNotifier(std::optional<std::int64_t> initial) : Notifier(initial) {}
    void push(std::optional<std::int64_t> latencyMs) { setState(latencyMs); }
};
class GatewayStateNotifier final : public Notifier<GatewayConnectionState> {
public:
    explicit GatewayStateNotifier(GatewayConnectionState initial) : Notifier(initial) {}
    void push(GatewayConnectionState state) { setState(state); }
};

// What both kinds of client do on a non-resumable INVALID_SESSION: refresh the access token, and
// sign out when the refresh is refused (ApiUnauthorized, or status 400, 401 or 403). Any other
// failure is swallowed. Never throws.
QCoro::Task<void> refreshOrSignOut(std::shared_ptr<AuthSession> session);

namespace detail {
CsGatewayClientsPtr buildCsGatewayClients(Ref& ref);
std::shared_ptr<CsGatewayClient> buildActiveCsGatewayClient(Ref& ref);
std::shared_ptr<CsGatewayClient> buildDmGatewayClient(Ref& ref);
std::unique_ptr<GatewayPingNotifier> buildCsServerPing(Ref& ref, const QString& csUrl);
std::unique_ptr<GatewayStateNotifier> buildCsServerConnectionState(Ref& ref, const QString& csUrl);
std::shared_ptr<QorGatewayClient> buildQorGatewayClient(Ref& ref);
std::unique_ptr<GatewayPingNotifier> buildQorPing(Ref& ref);
std::unique_ptr<GatewayStateNotifier> buildQorConnectionState(Ref& ref);
QString defaultGlobalGatewayAddress(Ref& ref);
} // namespace detail

// Empty without an access token. Rebuilt, with every client disposed and made anew, when the
// token changes and when the server list is replaced by another list object; selecting a server
// alone rebuilds nothing.
inline const Provider<CsGatewayClientsPtr> csGatewayClientsProvider{"csGatewayClientsProvider",
                                                                    &detail::buildCsGatewayClients};

// The client of the selected server's csUrl, or null.
inline const Provider<std::shared_ptr<CsGatewayClient>> activeCsGatewayClientProvider{
    "activeCsGatewayClientProvider", &detail::buildActiveCsGatewayClient};

// The client whose key is the selected community-server URL, or null when that URL is none or empty.
inline const Provider<std::shared_ptr<CsGatewayClient>> dmGatewayClientProvider{"dmGatewayClientProvider",
                                                                               &detail::buildDmGatewayClient};

// Latency and connection state of one URL's client; none and disconnected when it has no client.
// Kept when nobody listens; they follow the client when it is replaced.
inline const NotifierFamily<GatewayPingNotifier, QString> csServerPingProvider{
    "csServerPingProvider", &detail::buildCsServerPing, KeepAlive};
inline const NotifierFamily<GatewayStateNotifier, QString> csServerConnectionStateProvider{
    "csServerConnectionStateProvider", &detail::buildCsServerConnectionState, KeepAlive};

// The global service's gateway address; tests point it at the local service.
inline const Provider<QString> globalGatewayAddressProvider{"globalGatewayAddressProvider",
                                                            &detail::defaultGlobalGatewayAddress};

// The one global client: always there, connected only while there is an access token, replaced
// on every change of the token.
inline const Provider<std::shared_ptr<QorGatewayClient>> qorGatewayClientProvider{"qorGatewayClientProvider",
                                                                                 &detail::buildQorGatewayClient};
inline const NotifierProvider<GatewayPingNotifier> qorPingProvider{"qorPingProvider", &detail::buildQorPing};
inline const NotifierProvider<GatewayStateNotifier> qorGatewayConnectionStateProvider{
    "qorGatewayConnectionStateProvider", &detail::buildQorConnectionState};

} // namespace ch
