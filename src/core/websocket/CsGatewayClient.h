#pragma once

#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/websocket/GatewayConnectionState.h"
#include "core/websocket/GatewayEvent.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace ch {

class GatewayLink;

// The realtime session with one community server: identifies or resumes, keeps the heartbeat,
// reconnects with back-off, remembers the subscribed channels with the last message id seen in
// each and subscribes them again after every READY and RESUMED, so the server replays what a
// channel missed. Every frame becomes a GatewayEvent on `events()`. Made by
// csGatewayClientsProvider; features only listen and send.
class CsGatewayClient final : public QObject {
    Q_OBJECT

public:
    using TokenProvider = std::function<QString()>;
    using InvalidSessionHandler = std::function<QCoro::Task<void>()>;

    // Builds the client disconnected; opens nothing. `clock` defaults to Clock::instance().
    CsGatewayClient(QString url, TokenProvider tokenProvider, InvalidSessionHandler onInvalidSession,
                    Clock* clock = nullptr, QObject* parent = nullptr);
    ~CsGatewayClient() override;

    // Opens a connection; nothing when disposed, connecting or connected.
    void connect();
    // Drops the current socket and connects at once, whatever the state.
    void reconnectNow();
    // Closes the connection and forgets the session; no reconnect follows.
    void disconnect();
    // Ends the client for good: no further state, send or reconnect.
    void dispose();

    // Remembers the channel (a channel keeps its first place) and writes SUBSCRIBE at once when
    // connected. There is no unsubscribe.
    void subscribe(const QString& channelId, const std::optional<QString>& lastMessageId);
    void sendTyping(const QString& channelId);
    void sendVoiceState(const QString& channelId, const QString& action, bool muted, bool deafened);
    void sendScreenshareThumbnail(const QString& channelId, const QString& imageB64);

    // Broadcast streams: a listener hears only what comes after it started listening.
    EventStream<GatewayEvent>& events();
    EventStream<GatewayConnectionState>& connectionState();
    // Each latency in milliseconds, and none when the connection is lost.
    EventStream<std::optional<std::int64_t>>& pingStream();
    EventStream<VoiceStateUpdateEvent>& voiceStates() { return *m_voiceStates; }

    GatewayConnectionState state() const;
    std::optional<std::int64_t> latencyMs() const;
    const QString& url() const;
    bool isDisposed() const;

    // What the session holds, for the views' diagnostics and the tests.
    QList<QPair<QString, std::optional<QString>>> subscriptions() const { return m_subscriptions; }
    std::optional<QString> sessionId() const;
    std::int64_t seq() const;
    std::int64_t reconnectAttempts() const;
    std::chrono::milliseconds heartbeatInterval() const;

private:
    bool applySessionEvent(const GatewayEvent& event);
    bool rememberMessage(const MessageCreateEvent& event);
    void resubscribeAll();

    GatewayLink* m_link;
    InvalidSessionHandler m_onInvalidSession;
    QList<QPair<QString, std::optional<QString>>> m_subscriptions;
    QHash<QString, qsizetype> m_subscriptionIndex;
    std::unique_ptr<EventStream<VoiceStateUpdateEvent>> m_voiceStates;
};

} // namespace ch
