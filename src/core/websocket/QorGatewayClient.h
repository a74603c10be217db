#pragma once

#include "core/state/AliveToken.h"
#include "core/state/Clock.h"
#include "core/websocket/GatewayLinkAccess.h"
#include "models/User.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ch {

// The realtime session with the global service: direct messages, friends, presence, calls, the
// server registry's status and the user's settings. Runs the same session machine as
// CsGatewayClient without channel subscriptions (the direct-message feature subscribes its
// channels again when it is handed a new client). After a non-resumable INVALID_SESSION it waits
// for the token refresh instead of reconnecting on its own; when that refresh fails for a
// transient reason, it goes back to reconnecting with back-off rather than stopping for good.
class QorGatewayClient final : public QObject, public GatewayLinkAccess {
    Q_OBJECT

public:
    QorGatewayClient(QString url, TokenProvider tokenProvider, InvalidSessionHandler onInvalidSession,
                     Clock* clock = nullptr, QObject* parent = nullptr);
    ~QorGatewayClient() override;

    void connect();
    void disconnect();
    void dispose();

    void updatePresence(UserStatus status);
    void dmSubscribe(const QString& channelId);
    void dmUnsubscribe(const QString& channelId);
    void sendDmTyping(const QString& channelId);
    void sendDmMessage(const QString& channelId, const QString& content, const std::optional<QString>& replyToId,
                       const std::optional<QString>& nonce = std::nullopt);

    bool isRefreshingToken() const { return m_refreshingToken; }

private:
    bool applySessionEvent(const GatewayEvent& event);
    void refreshAfterInvalidSession();
    void refreshFinished();

    InvalidSessionHandler m_onInvalidSession;
    TokenProvider m_tokenProvider;
    bool m_refreshingToken = false;
    AliveFlag m_alive;
};

} // namespace ch
