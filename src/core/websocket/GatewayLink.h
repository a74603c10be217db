#pragma once

#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/websocket/GatewayCommand.h"
#include "core/websocket/GatewayConnectionState.h"
#include "core/websocket/GatewayEvent.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace ch {

// The session machine both gateway clients run on one WebSocket: open, IDENTIFY or RESUME,
// HELLO/READY/RESUMED and the heartbeat with its latency, reconnect with back-off, frame parsing.
// Each client owns one and adds what differs (its reaction to the other session events, its
// subscriptions and commands); GatewayLinkAccess gives both the same read side.
//
// Dead links are noticed: a heartbeat tick that finds the previous HEARTBEAT still
// unacknowledged, or the socket still not open one interval after opening began, counts as a
// lost connection.
class GatewayLink final : public QObject {
    Q_OBJECT

public:
    using TokenProvider = std::function<QString()>;
    // Reacts to one parsed event before listeners see it; false keeps it off the event stream.
    using SessionHandler = std::function<bool(const GatewayEvent&)>;
    // Asked before a reconnect is scheduled; false holds it back.
    using ReconnectGate = std::function<bool()>;
    // Runs after READY or RESUMED has been applied, before the session's first ping.
    using SessionStartedHandler = std::function<void()>;

    static constexpr std::chrono::milliseconds defaultHeartbeatInterval{30000};
    static constexpr std::chrono::milliseconds resumeWindow{60000};
    static constexpr std::chrono::milliseconds maxReconnectDelay{30000};

    GatewayLink(QString url, TokenProvider tokenProvider, const QLoggingCategory& (*category)(), const char* tag,
                Clock& clock, QObject* parent = nullptr);
    ~GatewayLink() override;

    void setSessionHandler(SessionHandler handler) { m_sessionHandler = std::move(handler); }
    void setReconnectGate(ReconnectGate gate) { m_reconnectGate = std::move(gate); }
    void setSessionStartedHandler(SessionStartedHandler handler) { m_sessionStarted = std::move(handler); }

    void open();
    void reconnectNow();
    void close();
    void dispose();

    // Writes a command when a socket is open; drops it otherwise. A failed write is a lost
    // connection.
    void send(const GatewayCommand& command);

    // Building blocks of the session reactions the clients compose.
    void startHeartbeat();
    // How an old socket goes: closing politely (its peer may still be there), or at once when it
    // reported its connection gone.
    enum class Retire { Close, Abort };
    void handleConnectionLoss(Retire how = Retire::Close);
    void closeSocket(Retire how = Retire::Close);
    void setState(GatewayConnectionState state);
    void scheduleReconnect();
    // Session id none, sequence 0, no loss time: the next connection identifies.
    void forgetSession();
    void clearLatency();

    EventStream<GatewayEvent>& events() { return *m_events; }
    EventStream<GatewayConnectionState>& connectionState() { return *m_stateStream; }
    EventStream<std::optional<std::int64_t>>& pingStream() { return *m_pingStream; }

    const QString& url() const { return m_url; }
    GatewayConnectionState state() const { return m_state; }
    std::optional<std::int64_t> latencyMs() const { return m_latencyMs; }
    std::optional<QString> sessionId() const { return m_sessionId; }
    std::int64_t seq() const { return m_seq; }
    std::int64_t reconnectAttempts() const { return m_reconnectAttempts; }
    std::chrono::milliseconds heartbeatInterval() const { return m_heartbeatInterval; }
    bool isDisposed() const { return m_disposed; }
    bool hasSocket() const { return m_socket != nullptr; }
    bool reconnectPending() const;

    // The reconnect delay after `attempts` earlier attempts: 1, 2, 4, 8, 16, then 30 s.
    static std::chrono::milliseconds reconnectDelay(std::int64_t attempts);

private:
    void socketOpened(QWebSocket* socket);
    void socketLost(QWebSocket* socket, const char* why);
    void receiveText(QWebSocket* socket, const QString& frame);
    void receiveBytes(QWebSocket* socket, const QByteArray& frame);
    void handleFrame(const QString& frame);
    // HELLO, READY, RESUMED and HEARTBEAT_ACK, the same for every client.
    void applyCommonSessionEvent(const GatewayEvent& event);
    void applyHello(const HelloEvent& event);
    void applyReady(const ReadyEvent& event);
    void applyResumed(const ResumedEvent& event);
    void applyHeartbeatAck();
    void sendInitialCommand();
    bool canResumeSession() const;
    void heartbeatTick();
    void writeHeartbeat();
    static void retire(QWebSocket* socket, Retire how = Retire::Close);

    QString m_url;
    TokenProvider m_tokenProvider;
    const QLoggingCategory& (*m_category)();
    const char* m_tag;
    Clock& m_clock;
    SessionHandler m_sessionHandler;
    ReconnectGate m_reconnectGate;
    SessionStartedHandler m_sessionStarted;

    QWebSocket* m_socket = nullptr;
    bool m_socketOpen = false;
    QPointer<ClockTimer> m_heartbeatTimer;
    QPointer<ClockTimer> m_reconnectTimer;
    std::unique_ptr<EventStream<GatewayEvent>> m_events;
    std::unique_ptr<EventStream<GatewayConnectionState>> m_stateStream;
    std::unique_ptr<EventStream<std::optional<std::int64_t>>> m_pingStream;

    std::int64_t m_seq = 0;
    std::int64_t m_reconnectAttempts = 0;
    std::optional<QString> m_sessionId;
    std::optional<qint64> m_disconnectedAtMs;
    std::optional<qint64> m_pingSentAtMs;
    bool m_awaitingAck = false;
    std::optional<std::int64_t> m_latencyMs;
    std::chrono::milliseconds m_heartbeatInterval = defaultHeartbeatInterval;
    bool m_disposed = false;
    GatewayConnectionState m_state = GatewayConnectionState::disconnected;
};

} // namespace ch
