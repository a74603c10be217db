/*
 * Keeps one WebSocket session alive: it opens the socket, identifies or resumes, sends heartbeats
 * and reconnects with growing delays. Frames pass from the socket through the parser to the common
 * session reactions, then to the client's handler and at last to the event stream. Failed writes,
 * missed acknowledgements, stalled handshakes and socket errors meet in handleConnectionLoss(),
 * which drops the socket and schedules the next open(). m_socket marks the current socket, and
 * signals from any other are ignored. The session id, sequence number and time of loss outlive a
 * socket and decide whether the next one may resume.
 */
#include "core/websocket/GatewayLink.h"

#include "core/api/CredentialRule.h"
#include "core/websocket/GatewayAddress.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ch {

namespace {

// A socket that was told to close but never finishes the closing handshake is ended after this.
constexpr int closeGraceMs = 5000;

// Accepts an empty pointer. The timer may be the one whose callback is running, as when
// heartbeatTick() ends in closeSocket(), so it is deleted later and not on the spot; stopping it
// first prevents another tick until then.
void cancel(QPointer<ClockTimer>& timer)
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    timer.clear();
}

template <class T>
std::unique_ptr<EventStream<T>> freshStream()
{
    return std::make_unique<EventStream<T>>();
}

} // namespace

// Opens nothing and does not check the address; open() does both. The clock and the tag text are
// kept by reference and pointer, so they must outlive the link.
GatewayLink::GatewayLink(QString url, TokenProvider tokenProvider, const QLoggingCategory& (*category)(),
                         const char* tag, Clock& clock, QObject* parent)
    : QObject(parent),
      m_url(std::move(url)),
      m_tokenProvider(std::move(tokenProvider)),
      m_category(category),
      m_tag(tag),
      m_clock(clock),
      m_events(freshStream<GatewayEvent>()),
      m_stateStream(freshStream<GatewayConnectionState>()),
      m_pingStream(freshStream<std::optional<std::int64_t>>())
{
}

GatewayLink::~GatewayLink()
{
    dispose();
}

std::chrono::milliseconds GatewayLink::reconnectDelay(std::int64_t attempts)
{
    // Tested before the shift, because shifting by a negative or very large count is undefined.
    // Five attempts would give 1000 << 5 = 32000 ms, already above the cap of 30000.
    if (attempts < 0 || attempts >= 5)
        return maxReconnectDelay;
    return std::min(maxReconnectDelay, std::chrono::milliseconds(1000LL << attempts));
}

bool GatewayLink::reconnectPending() const
{
    return m_reconnectTimer && m_reconnectTimer->isActive();
}

// ---- opening and closing ----

void GatewayLink::open()
{
    // The reconnecting state is let through on purpose: the back-off timer and reconnectNow() both
    // call open() in that state.
    if (m_disposed || m_state == GatewayConnectionState::connecting || m_state == GatewayConnectionState::connected)
        return;
    // A call by hand replaces the waiting attempt; otherwise the timer would fire later and open a
    // second time.
    cancel(m_reconnectTimer);
    closeSocket();
    setState(m_state == GatewayConnectionState::reconnecting || m_reconnectAttempts > 0
                 ? GatewayConnectionState::reconnecting
                 : GatewayConnectionState::connecting);

    const QUrl address(m_url);
    if (!address.isValid() || address.host().isEmpty()) {
        qCDebug(m_category).noquote() << m_tag << "cannot open the gateway address";
        scheduleReconnect();
        return;
    }
    // The first command carries the token: an unencrypted gateway is opened only on this machine,
    // the rule the REST client keeps for its bearer. Trying again would not change the address.
    if (!mayCarryCredentials(address)) {
        // Logs scheme and host only, which keeps a path or query in the address out of the log.
        qCWarning(m_category).noquote() << m_tag << "refusing an unencrypted gateway to another host:"
                                        << address.scheme() + QStringLiteral("://") + address.host();
        setState(GatewayConnectionState::disconnected);
        return;
    }
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    m_socketOpen = false;
    // Each handler captures the socket it belongs to, so a late signal from a replaced socket can
    // be told from one of the current socket.
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] { socketOpened(socket); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this, socket](const QString& frame) { receiveText(socket, frame); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [this, socket](const QByteArray& frame) { receiveBytes(socket, frame); });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] { socketLost(socket, "closed"); });
    // One loss may raise both error and disconnected. The first to arrive clears m_socket, so the
    // second is ignored and just one reconnect is counted.
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) { socketLost(socket, "failed"); });
    // Until the socket opens, the heartbeat timer guards the handshake (see heartbeatTick).
    startHeartbeat();
    socket->open(address);
}

void GatewayLink::socketOpened(QWebSocket* socket)
{
    if (socket != m_socket || m_disposed)
        return;
    // Must be set before sendInitialCommand(), since send() drops commands while the socket is not
    // marked open.
    m_socketOpen = true;
    // A heartbeat left unanswered on an earlier socket must not count against this one.
    m_awaitingAck = false;
    sendInitialCommand();
    if (m_socket != socket)
        return;  // the first write failed
    // Restarts the timer that guarded the handshake, so the first heartbeat comes a full interval
    // after opening.
    startHeartbeat();
    // Connected means that the socket is open and the first command is written; READY or RESUMED
    // may still be on its way.
    setState(GatewayConnectionState::connected);
}

void GatewayLink::socketLost(QWebSocket* socket, const char* why)
{
    if (socket != m_socket)
        return;
    qCDebug(m_category).noquote() << m_tag << "connection" << why;
    handleConnectionLoss(Retire::Close);
}

// Skips the back-off and does not ask the reconnect gate. The old socket is unhooked first, so
// that its closing cannot be taken for a loss of the new one.
void GatewayLink::reconnectNow()
{
    if (m_disposed)
        return;
    cancel(m_reconnectTimer);
    m_reconnectAttempts = 0;
    QWebSocket* old = m_socket;
    if (old)
        QObject::disconnect(old, nullptr, this, nullptr);
    m_socket = nullptr;
    m_socketOpen = false;
    cancel(m_heartbeatTimer);
    // Has to come before open(), which returns at once while the state is still connected or
    // connecting.
    setState(GatewayConnectionState::reconnecting);
    open();
    if (old)
        retire(old);
}

void GatewayLink::close()
{
    if (m_disposed)
        return;
    cancel(m_reconnectTimer);
    closeSocket();
    setState(GatewayConnectionState::disconnected);
    // Without an id canResumeSession() is false, so an open() after close() identifies. Unlike
    // dispose(), close() leaves the link usable.
    m_sessionId.reset();
    m_seq = 0;
    m_reconnectAttempts = 0;
}

void GatewayLink::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that nothing called from here on can schedule a reconnect or emit. The state
    // value stays as it was and no change is announced.
    m_disposed = true;
    cancel(m_reconnectTimer);
    closeSocket();
    // Fresh streams that never emit: listeners of the old ones hear nothing more, not even what
    // was added but not yet delivered.
    m_events = freshStream<GatewayEvent>();
    // Replacing a stream destroys the old one, so a reference taken earlier from connectionState()
    // must not be used after dispose().
    m_stateStream = freshStream<GatewayConnectionState>();
    m_pingStream = freshStream<std::optional<std::int64_t>>();
}

// Touches neither the state nor the time of loss and schedules nothing; callers add those steps as
// they need them.
void GatewayLink::closeSocket(Retire how)
{
    cancel(m_heartbeatTimer);
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    m_socketOpen = false;
    if (!socket)
        return;
    // Stop listening first, so that closing never reports a loss.
    QObject::disconnect(socket, nullptr, this, nullptr);
    retire(socket, how);
}

void GatewayLink::retire(QWebSocket* socket, Retire how)
{
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    // A socket that reported its connection gone has no closing handshake to wait for: kept for
    // the grace period, every quick loss in a row would hold one more socket and its buffers.
    if (how == Retire::Close && socket->state() == QAbstractSocket::ConnectedState) {
        // Connected after the general disconnect above, which would otherwise cut this link too
        // and leave deletion to the grace timer.
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // The grace timer is the socket's child, so that it goes with the socket: a context-bound
        // single shot would stay registered for the whole grace after a quick close, one more per
        // loss in a row.
        auto* grace = new QTimer(socket);
        grace->setSingleShot(true);
        QObject::connect(grace, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        grace->start(closeGraceMs);
        // Comes last, so that the deletion hook and the grace timer are in place however quickly
        // the close finishes.
        socket->close();
    } else {
        // Also taken under Retire::Close when the socket is not connected, for example when its
        // handshake never finished.
        socket->abort();
        socket->deleteLater();
    }
}

// ---- frames ----

void GatewayLink::receiveText(QWebSocket* socket, const QString& frame)
{
    if (socket == m_socket && !m_disposed)
        handleFrame(frame);
}

void GatewayLink::receiveBytes(QWebSocket* socket, const QByteArray& frame)
{
    if (socket != m_socket || m_disposed)
        return;
    const std::optional<QString> text = decodeGatewayBytes(frame);
    if (!text) {
        // Remote data is no fault of the application: dropped here, never reported as a crash.
        qCWarning(m_category).noquote() << m_tag << "dropped a frame of bytes that is not UTF-8 (" << frame.size()
                                        << "bytes)";
        return;
    }
    handleFrame(*text);
}

void GatewayLink::handleFrame(const QString& frame)
{
    GatewayParseResult parsed = parseGatewayFrame(frame);
    if (!parsed.ok()) {
        // The reason names keys and kinds only, never values (frames may carry tokens).
        qCWarning(m_category).noquote() << m_tag << "dropped an unreadable frame"
                                        << (parsed.failure.eventName.isEmpty() ? QStringLiteral("(no name)")
                                                                               : parsed.failure.eventName)
                                        << "-" << parsed.failure.reason;
        return;
    }
    const GatewayEvent& event = *parsed.event;
    // Stored before the handlers run, so the heartbeat written on READY already carries this
    // frame's number. It stays stored even if a handler throws.
    if (const std::optional<std::int64_t> seq = gatewayEventSeq(event))
        m_seq = *seq;
    bool keep = true;
    try {
        applyCommonSessionEvent(event);
        // A false result hides the event from listeners but undoes nothing: the common reactions
        // have already been applied.
        if (m_sessionHandler)
            keep = m_sessionHandler(event);
    } catch (const std::exception& error) {
        qCWarning(m_category).noquote() << m_tag << "dropped a frame its handling failed on:" << error.what();
        keep = false;
    }
    // The handler may have disposed the link, so the flag is checked again before emitting.
    if (keep && !m_disposed)
        m_events->add(std::move(*parsed.event));
}

void GatewayLink::send(const GatewayCommand& command)
{
    if (!m_socket || !m_socketOpen || m_disposed)
        return;
    const QString text = QString::fromUtf8(encodeGatewayCommand(command));
    const qint64 written = m_socket->sendTextMessage(text);
    // The loss is handled inside this call, so m_socket may be null when send() returns; a caller
    // that goes on must check, as socketOpened() does.
    if (written <= 0) {
        qCDebug(m_category).noquote() << m_tag << "a write failed";
        handleConnectionLoss();
    }
}

void GatewayLink::sendInitialCommand()
{
    // Asked anew for each connection, so a token that changed since the last one is picked up.
    // Without a provider the token is empty.
    const QString token = m_tokenProvider ? m_tokenProvider() : QString();
    if (canResumeSession()) {
        send(ResumeCommand{token, m_sessionId, m_seq});
        return;
    }
    m_sessionId.reset();
    m_seq = 0;
    send(IdentifyCommand{token});
}

bool GatewayLink::canResumeSession() const
{
    // Needs an id, a sequence above 0 and a recent loss. With a loss at 100000 ms, a socket opened
    // at 160000 still resumes and one at 160001 identifies.
    return m_sessionId && m_seq > 0 && m_disconnectedAtMs
        && m_clock.nowMs() - *m_disconnectedAtMs <= resumeWindow.count();
}

// ---- heartbeat ----

void GatewayLink::startHeartbeat()
{
    // Keeps a single timer running. A changed m_heartbeatInterval has no effect until this method
    // is called again.
    cancel(m_heartbeatTimer);
    m_heartbeatTimer = m_clock.periodic(m_heartbeatInterval, this, [this] { heartbeatTick(); });
}

void GatewayLink::heartbeatTick()
{
    if (m_disposed)
        return;
    if (m_socket && !m_socketOpen) {
        qCInfo(m_category).noquote() << m_tag << "no connection within one heartbeat interval - reconnecting";
        handleConnectionLoss();
        return;
    }
    // With a 30000 ms interval and a heartbeat written at 30 s, an acknowledgement still missing
    // at the 60 s tick ends the connection.
    if (m_socket && m_awaitingAck) {
        qCInfo(m_category).noquote() << m_tag << "heartbeat not acknowledged - reconnecting";
        handleConnectionLoss();
        return;
    }
    writeHeartbeat();
}

void GatewayLink::writeHeartbeat()
{
    m_pingSentAtMs = m_clock.nowMs();
    // Raised before send(), because a failed write lowers it again through clearLatency(). Raised
    // afterwards, it would stay up with no socket behind it.
    if (m_socket && m_socketOpen)
        m_awaitingAck = true;
    send(HeartbeatCommand{m_seq});
}

void GatewayLink::applyHeartbeatAck()
{
    m_awaitingAck = false;
    // An acknowledgement with no recorded heartbeat clears the flag but yields no latency.
    if (!m_pingSentAtMs)
        return;
    // Sent at 5000 and acknowledged at 5042 gives 42 ms. The floor of 0 covers a clock that was
    // set back in between.
    m_latencyMs = std::max<qint64>(0, m_clock.nowMs() - *m_pingSentAtMs);
    m_pingStream->add(m_latencyMs);
}

// ---- session events ----

namespace {

std::optional<std::chrono::milliseconds> usableInterval(std::int64_t ms)
{
    // None tells the caller to keep its present interval; a zero or negative one could not drive a
    // timer sensibly.
    if (ms <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(std::min<std::int64_t>(ms, INT_MAX));
}

// READY's interval: "heartbeat_interval_ms", or when that key is absent "heartbeat_interval".
std::optional<std::chrono::milliseconds> readyInterval(const QJsonObject& data)
{
    // The first key wins by being present, not by being usable: if it is null, the result is none
    // even when "heartbeat_interval" holds 45000.
    const QJsonValue value = data.contains(QLatin1String("heartbeat_interval_ms"))
        ? data.value(QLatin1String("heartbeat_interval_ms"))
        : data.value(QLatin1String("heartbeat_interval"));
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 1)
        return std::nullopt;
    // Capped before the cast, since converting a double beyond the 64-bit range is undefined.
    // Fractions are cut off: 41250.9 becomes 41250.
    return usableInterval(static_cast<std::int64_t>(std::min(value.toDouble(), double(INT_MAX))));
}

} // namespace

void GatewayLink::applyCommonSessionEvent(const GatewayEvent& event)
{
    if (const auto* hello = std::get_if<HelloEvent>(&event)) {
        applyHello(*hello);
    } else if (const auto* ready = std::get_if<ReadyEvent>(&event)) {
        applyReady(*ready);
        if (m_sessionStarted)
            m_sessionStarted();
        // Pings at once, so a latency is known without waiting a whole interval. It follows the
        // started handler, so commands sent there go out first.
        writeHeartbeat();
    } else if (const auto* resumed = std::get_if<ResumedEvent>(&event)) {
        applyResumed(*resumed);
        if (m_sessionStarted)
            m_sessionStarted();
        writeHeartbeat();
    } else if (std::holds_alternative<HeartbeatAckEvent>(event)) {
        applyHeartbeatAck();
    }
}

void GatewayLink::applyHello(const HelloEvent& event)
{
    if (const auto interval = usableInterval(event.heartbeatIntervalMs))
        m_heartbeatInterval = *interval;
    // Restarts the timer even if the interval was unusable, so the next tick is counted from
    // HELLO.
    startHeartbeat();
}

void GatewayLink::applyReady(const ReadyEvent& event)
{
    if (const std::optional<QString> id = event.sessionId())
        m_sessionId = *id;
    if (const auto interval = readyInterval(event.data))
        m_heartbeatInterval = *interval;
    // Reset here and not when the socket opens: a server that accepts connections and drops them
    // before READY keeps facing longer delays.
    m_reconnectAttempts = 0;
    m_disconnectedAtMs.reset();
    startHeartbeat();
}

void GatewayLink::applyResumed(const ResumedEvent& event)
{
    if (const std::optional<QString> id = event.sessionId())
        m_sessionId = *id;
    m_reconnectAttempts = 0;
    m_disconnectedAtMs.reset();
}

void GatewayLink::handleConnectionLoss(Retire how)
{
    if (m_disposed)
        return;
    clearLatency();
    // Keeps the first loss, so failed retries do not stretch the resume window. Lost at 10 s with
    // a failed retry at 40 s, the session can no longer be resumed at 75 s.
    if (!m_disconnectedAtMs)
        m_disconnectedAtMs = m_clock.nowMs();
    closeSocket(how);
    setState(GatewayConnectionState::reconnecting);
    scheduleReconnect();
}

void GatewayLink::clearLatency()
{
    m_latencyMs.reset();
    m_pingSentAtMs.reset();
    m_awaitingAck = false;
    // Emitted on each call, even if no latency was known, so listeners may get none several times
    // in a row.
    m_pingStream->add(std::nullopt);
}

void GatewayLink::forgetSession()
{
    m_sessionId.reset();
    m_seq = 0;
    m_disconnectedAtMs.reset();
}

void GatewayLink::scheduleReconnect()
{
    cancel(m_heartbeatTimer);
    // A second call while a timer is waiting neither restarts it nor counts another attempt.
    if (m_disposed || reconnectPending())
        return;
    // When the gate refuses, no timer is left behind, so something else has to call open() or
    // reconnectNow() later.
    if (m_reconnectGate && !m_reconnectGate())
        return;
    // Read before the counter goes up: the first loss waits 1000 << 0 = 1 s, the next 2 s.
    const std::chrono::milliseconds delay = reconnectDelay(m_reconnectAttempts);
    ++m_reconnectAttempts;
    qCDebug(m_category).noquote() << m_tag << "reconnecting in" << delay.count() << "ms";
    m_reconnectTimer = m_clock.singleShot(delay, this, [this] {
        // Forgets the timer that is firing, so that open() does not try to cancel it.
        m_reconnectTimer.clear();
        open();
    });
}

void GatewayLink::setState(GatewayConnectionState state)
{
    const bool changed = state != m_state;
    // Stored before emitting, so a listener that asks state() sees the new value. Setting the same
    // state again emits nothing.
    m_state = state;
    if (changed && !m_disposed)
        m_stateStream->add(state);
}

} // namespace ch
