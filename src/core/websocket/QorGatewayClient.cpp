/*
 * Drives one session with the global gateway over a GatewayLink: commands go straight to the link,
 * and the link hands session events to applySessionEvent. A non-resumable invalid session closes
 * the socket and starts a token refresh, during which the reconnect gate is shut. refreshFinished
 * opens the gate and schedules a retry if the client is still waiting to reconnect. After dispose,
 * a refresh that finishes late is ignored.
 */
#include "core/websocket/QorGatewayClient.h"

#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayLog.h"

#include <QPointer>

namespace ch {

// The order of the bases matters: QObject is built first because the link takes this object as its
// parent. The link gets a copy of the token provider before the member initializer moves the
// original away.
QorGatewayClient::QorGatewayClient(QString url, TokenProvider tokenProvider, InvalidSessionHandler onInvalidSession,
                                   Clock* clock, QObject* parent)
    : QObject(parent),
      GatewayLinkAccess(new GatewayLink(std::move(url), tokenProvider, &lcQorGateway, "[qor-gateway]",
                                        clock ? *clock : Clock::instance(), this)),
      m_onInvalidSession(std::move(onInvalidSession)),
      m_tokenProvider(std::move(tokenProvider))
{
    m_link->setSessionHandler([this](const GatewayEvent& event) { return applySessionEvent(event); });
    m_link->setReconnectGate([this] { return !m_refreshingToken; });
}

QorGatewayClient::~QorGatewayClient()
{
    dispose();
}

void QorGatewayClient::connect()
{
    m_link->open();
}

void QorGatewayClient::disconnect()
{
    if (m_link->isDisposed())
        return;
    m_link->close();
    // Opens the reconnect gate again. A refresh already running is not cancelled and still calls
    // refreshFinished when it ends.
    m_refreshingToken = false;
}

void QorGatewayClient::dispose()
{
    if (m_link->isDisposed())
        return;
    // Killed here and not at destruction, because a disposed client may exist for a while before
    // it is deleted.
    m_alive.kill();
    m_link->dispose();
}

void QorGatewayClient::updatePresence(UserStatus status)
{
    m_link->send(PresenceUpdateCommand{status});
}

void QorGatewayClient::dmSubscribe(const QString& channelId)
{
    m_link->send(DmSubscribeCommand{channelId});
}

void QorGatewayClient::dmUnsubscribe(const QString& channelId)
{
    m_link->send(DmUnsubscribeCommand{channelId});
}

void QorGatewayClient::sendDmTyping(const QString& channelId)
{
    m_link->send(DmTypingCommand{channelId});
}

void QorGatewayClient::sendDmMessage(const QString& channelId, const QString& content,
                                     const std::optional<QString>& replyToId, const std::optional<QString>& nonce)
{
    m_link->send(DmMessageCreateCommand{channelId, content, replyToId, nonce});
}

void QorGatewayClient::refreshAfterInvalidSession()
{
    // Set before the handler runs: if the handler throws at once, runDetached calls
    // refreshFinished before it returns, and that must be what clears the flag last.
    m_refreshingToken = true;
    if (!m_onInvalidSession) {
        refreshFinished();
        return;
    }
    qCInfo(lcQorGateway).noquote() << "[qor-gateway] session invalidated - refreshing the token";
    runDetached(m_onInvalidSession, [alive = m_alive.token(), self = QPointer<QorGatewayClient>(this)] {
        if (alive && self)
            self->refreshFinished();
    });
}

void QorGatewayClient::refreshFinished()
{
    m_refreshingToken = false;
    // A successful refresh or a sign-out replaces this client. Still here means the refresh
    // failed for a passing reason (no network, no stored refresh token): go on trying with
    // back-off instead of leaving direct messages, calls and presence dead until the window
    // comes to the foreground. Without a token there is nothing to connect with.
    if (m_link->isDisposed() || m_link->state() != GatewayConnectionState::reconnecting || m_link->hasSocket()
        || m_link->reconnectPending())
        return;
    // Only an empty token stops the retry; with no token provider set, the reconnect is still
    // scheduled.
    if (m_tokenProvider && m_tokenProvider().isEmpty())
        return;
    m_link->scheduleReconnect();
}

bool QorGatewayClient::applySessionEvent(const GatewayEvent& event)
{
    return std::visit(
        Overloaded{
            [this](const InvalidSessionEvent& e) {
                if (e.resumable) {
                    m_link->handleConnectionLoss();
                    return true;
                }
                // The socket is closed and the state set before the refresh starts, since
                // refreshFinished can run synchronously and retries only in the reconnecting state
                // with no socket.
                m_link->forgetSession();
                m_link->clearLatency();
                m_link->closeSocket();
                m_link->setState(GatewayConnectionState::reconnecting);
                refreshAfterInvalidSession();
                return true;
            },
            [this](const DisconnectEvent&) {
                m_link->handleConnectionLoss();
                return true;
            },
            [](const auto&) { return true; },
        },
        event);
}

} // namespace ch
