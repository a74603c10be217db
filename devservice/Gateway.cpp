/*
 * Holds the gateway's open WebSockets, turns client frames into command calls and writes events
 * out. A listener hands an upgraded socket to adopt, which numbers it, wires its signals and runs
 * the open handlers that fit; later frames go through handleText to the command table. Outgoing
 * calls pick connections by listener and user, then leave the writing to each GatewayConnection.
 * Handlers belong in place before sockets arrive, since an open handler added later is not run for
 * connections already adopted.
 */
#include "devservice/Gateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace ch::devservice {

Q_LOGGING_CATEGORY(lcGateway, "devservice.gateway", QtInfoMsg)

namespace {

QString jsonString(const QString& text)
{
    // A one-element array is the shortest way to have Qt escape a JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets: ["hi"] is 6 bytes, so 4 bytes from index 1 leave "hi" with its
    // quotes.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

bool overlaps(Backend a, Backend b)
{
    // Any fits either side, so Global against Community is the one pairing that fails.
    return a == Backend::Any || b == Backend::Any || a == b;
}

}  // namespace

QString gatewayEventFrame(const QString& name, const QJsonObject& data, std::optional<qint64> seq)
{
    // Put together by hand because QJsonObject sorts its keys and would write d, s, t. Name "x",
    // number 3 and empty data give {"t":"x","s":3,"d":{}}.
    QString frame = QStringLiteral("{\"t\":") + jsonString(name);
    if (seq)
        frame += QStringLiteral(",\"s\":") + QString::number(*seq);
    frame += QStringLiteral(",\"d\":") + QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    frame += QLatin1Char('}');
    return frame;
}

// ---- GatewayConnection ----

GatewayConnection::GatewayConnection(int id, ListenerInfo listener, QWebSocket* socket)
    : m_id(id), m_listener(std::move(listener)), m_socket(socket)
{
}

bool GatewayConnection::isOpen() const
{
    // The QPointer turns null once the socket is destroyed; a socket still in its closing
    // handshake already counts as not open.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void GatewayConnection::sendText(const QString& frame)
{
    if (isOpen())
        m_socket->sendTextMessage(frame);
}

void GatewayConnection::sendBinary(const QByteArray& frame)
{
    if (isOpen())
        m_socket->sendBinaryMessage(frame);
}

void GatewayConnection::sendEvent(const QString& name, const QJsonObject& data)
{
    // The number is used up even when the socket is no longer open, and the observer still gets
    // the frame, so the count and the kept frames stay in step. After setSeq(7) the next event
    // carries 8.
    const qint64 seq = ++m_seq;
    const QString frame = gatewayEventFrame(name, data, seq);
    sendText(frame);
    if (m_sequencedObserver)
        m_sequencedObserver(seq, frame);
}

void GatewayConnection::sendUnsequenced(const QString& name, const QJsonObject& data)
{
    // Leaves the counter alone and bypasses the observer, so this frame leaves no gap in the
    // numbering.
    sendText(gatewayEventFrame(name, data, std::nullopt));
}

void GatewayConnection::close(int code, const QString& reason)
{
    if (m_socket)
        m_socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void GatewayConnection::drop()
{
    // The hub's disconnected slot can destroy this object before abort returns, so no member may
    // be used after this call.
    if (m_socket)
        m_socket->abort();
}

// ---- GatewayHub ----

GatewayHub::GatewayHub(QObject* parent) : QObject(parent) {}

GatewayHub::~GatewayHub()
{
    // Stop listening to the sockets first: dropping one reports its end synchronously.
    for (auto& [id, connection] : m_connections) {
        Q_UNUSED(id);
        if (QWebSocket* socket = connection->socket()) {
            // Otherwise the disconnected slot would erase the map entry this loop is standing on.
            socket->disconnect(this);
            socket->abort();
        }
    }
    // Frees only the connection objects; the sockets are children of the hub and go with its
    // QObject base.
    m_connections.clear();
}

void GatewayHub::onCommand(Backend backend, const QString& op, CommandHandler handler)
{
    // The same op may be registered once for Global and once for Community, but Any collides with
    // both. At most one command can therefore fit a frame, and the table's order does not matter.
    for (const Command& command : m_commands)
        if (command.op == op && overlaps(command.backend, backend))
            qFatal("devservice: gateway command %s registered twice", qPrintable(op));
    m_commands.append(Command{backend, op, std::move(handler)});
}

void GatewayHub::onOpen(Backend backend, OpenHandler handler)
{
    m_openHandlers.append({backend, std::move(handler)});
}

void GatewayHub::adopt(std::unique_ptr<QWebSocket> owned, const ListenerInfo& listener)
{
    QWebSocket* socket = owned.release();
    // From here the hub owns the socket as its parent, until a disconnect schedules its deletion.
    socket->setParent(this);
    if (socket->requestUrl().path() != QLatin1String(path)) {
        qCDebug(lcGateway) << "upgrade on an unknown path refused:" << socket->requestUrl().path();
        // A refused socket never enters m_connections, so it needs its own cleanup.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // Closed from the event loop: the listener is still busy with the socket's handshake here.
        QMetaObject::invokeMethod(socket, [socket] {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Not found"));
        }, Qt::QueuedConnection);
        return;
    }

    // Ids count up and are not reused, so a late signal with an old id finds nothing instead of a
    // newer connection.
    const int id = m_nextId++;
    auto& connection = m_connections[id];
    connection = std::make_unique<GatewayConnection>(id, listener, socket);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, id](const QString& frame) { handleText(id, frame); });
    connect(socket, &QWebSocket::disconnected, this, [this, id, socket] {
        socket->deleteLater();
        // The entry goes before the signal, so slots of connectionClosed no longer find this id.
        if (m_connections.erase(id) > 0)
            emit connectionClosed(id);
    });
    qCDebug(lcGateway) << "connection" << id << "opened on" << listener.id;
    emit connectionOpened(id);
    for (const auto& [backend, handler] : m_openHandlers) {
        // Looked up again each round, because a slot or an earlier handler may have ended the
        // connection.
        GatewayConnection* open = this->connection(id);
        if (!open)
            break;
        if (overlaps(backend, listener.kind))
            handler(*open);
    }
}

void GatewayHub::handleText(int id, const QString& frame)
{
    // Sent before parsing, so malformed frames are reported too. A slot may drop the connection,
    // hence the lookup after it.
    emit frameReceived(id, frame);
    GatewayConnection* source = connection(id);
    if (!source)
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &error);
    // Such a frame is ignored without an answer and the connection stays open.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();
    const QString op = object.value(QLatin1String("op")).toString();
    for (const Command& command : m_commands) {
        if (command.op == op && overlaps(command.backend, source->listener().kind)) {
            command.handler(*source, object.value(QLatin1String("d")).toObject(), object);
            return;
        }
    }
}

bool GatewayHub::matches(const GatewayConnection& connection, const GatewayTarget& target)
{
    // An empty field puts no limit on the match; when both are set, both must hold. A connection
    // not yet bound to a user is missed by a target that names one.
    return (target.listener.isEmpty() || connection.listener().id == target.listener)
        && (target.userId.isEmpty() || connection.userId() == target.userId);
}

GatewayConnection* GatewayHub::connection(int id)
{
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second.get();
}

QList<GatewayConnection*> GatewayHub::connections(const GatewayTarget& target)
{
    // A snapshot in ascending id order. Its pointers last only as long as their connections, so
    // code that ends connections should carry ids instead.
    QList<GatewayConnection*> found;
    for (auto& [id, connection] : m_connections) {
        Q_UNUSED(id);
        if (matches(*connection, target))
            found.append(connection.get());
    }
    return found;
}

int GatewayHub::send(const GatewayTarget& target, const QString& frame)
{
    int count = 0;
    for (GatewayConnection* connection : connections(target)) {
        if (connection->isOpen()) {
            connection->sendText(frame);
            ++count;
        }
    }
    return count;
}

int GatewayHub::sendBinary(const GatewayTarget& target, const QByteArray& frame)
{
    int count = 0;
    for (GatewayConnection* connection : connections(target)) {
        if (connection->isOpen()) {
            connection->sendBinary(frame);
            ++count;
        }
    }
    return count;
}

int GatewayHub::emitEvent(const GatewayTarget& target, const QString& name, const QJsonObject& data)
{
    int count = 0;
    for (GatewayConnection* connection : connections(target)) {
        if (connection->isOpen()) {
            // Each connection numbers the event itself, so one event may be 4 on one and 9 on
            // another; a shared frame through send could not do that.
            connection->sendEvent(name, data);
            ++count;
        }
    }
    return count;
}

int GatewayHub::drop(const GatewayTarget& target)
{
    // Dropping can close a socket synchronously, which removes its connection: collect ids first.
    QList<int> ids;
    for (GatewayConnection* connection : connections(target))
        ids.append(connection->id());
    int count = 0;
    for (int id : std::as_const(ids)) {
        // Ending one connection may already have removed another from the list.
        if (GatewayConnection* connection = this->connection(id)) {
            connection->drop();
            ++count;
        }
    }
    return count;
}

}  // namespace ch::devservice
