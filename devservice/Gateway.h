#pragma once

#include "devservice/Router.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebSocket>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ch::devservice {

// Which gateway connections a push or a drop reaches: every connection by default, narrowed to one
// listener ("global" or a community server id) and/or to the connections bound to one user.
struct GatewayTarget {
    QString listener;
    QString userId;

    static GatewayTarget all() { return {}; }
    static GatewayTarget global() { return {ListenerInfo::globalId(), {}}; }
    static GatewayTarget server(const QString& serverId) { return {serverId, {}}; }
    static GatewayTarget user(const QString& userId) { return {{}, userId}; }
};

// One open gateway WebSocket. `userId` is empty until a session command binds the connection to a
// user; `seq` counts the events sent with a sequence number.
class GatewayConnection {
public:
    GatewayConnection(int id, ListenerInfo listener, QWebSocket* socket);

    int id() const { return m_id; }
    const ListenerInfo& listener() const { return m_listener; }
    const QString& userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }
    qint64 seq() const { return m_seq; }
    // A resumed session goes on counting where its earlier connection stopped.
    void setSeq(qint64 seq) { m_seq = seq; }
    // Called with every sequenced event frame after it was written, whoever sent it (the session
    // keeps them for a later replay).
    void setSequencedObserver(std::function<void(qint64 seq, const QString& frame)> observer)
    {
        m_sequencedObserver = std::move(observer);
    }
    bool isOpen() const;
    QWebSocket* socket() const { return m_socket; }

    // Writes one text frame as given.
    void sendText(const QString& frame);
    // Writes one frame of bytes as given.
    void sendBinary(const QByteArray& frame);
    // Writes an event in the envelope {"t": name, "s": next sequence number, "d": data}.
    void sendEvent(const QString& name, const QJsonObject& data);
    // Writes an event without a sequence number: {"t": name, "d": data}.
    void sendUnsequenced(const QString& name, const QJsonObject& data);
    void close(int code, const QString& reason);
    // Ends the connection without a closing handshake, as a lost link would.
    void drop();

private:
    int m_id;
    ListenerInfo m_listener;
    QPointer<QWebSocket> m_socket;
    QString m_userId;
    qint64 m_seq = 0;
    std::function<void(qint64, const QString&)> m_sequencedObserver;
};

// Frames of an event envelope, keys in the order the wire shows them.
QString gatewayEventFrame(const QString& name, const QJsonObject& data, std::optional<qint64> seq);

// All gateway connections of every listener. Features add the commands a client may send
// (`onCommand`) and what happens when a connection opens (`onOpen`); route handlers push events
// through `emitEvent`.
class GatewayHub : public QObject {
    Q_OBJECT

public:
    static constexpr const char* path = "/api/v1/gateway";

    // Called with the connection, the command's "d" (an empty object when not an object) and the
    // whole frame.
    using CommandHandler = std::function<void(GatewayConnection&, const QJsonObject& data, const QJsonObject& frame)>;
    using OpenHandler = std::function<void(GatewayConnection&)>;

    explicit GatewayHub(QObject* parent = nullptr);
    ~GatewayHub() override;

    void onCommand(Backend backend, const QString& op, CommandHandler handler);
    void onOpen(Backend backend, OpenHandler handler);

    // Takes over a socket upgraded by a listener; one on another path than `path` is closed.
    void adopt(std::unique_ptr<QWebSocket> socket, const ListenerInfo& listener);

    // Write a raw frame / an event to every matching connection; return how many were reached.
    int send(const GatewayTarget& target, const QString& frame);
    int sendBinary(const GatewayTarget& target, const QByteArray& frame);
    int emitEvent(const GatewayTarget& target, const QString& name, const QJsonObject& data);
    // Ends every matching connection without a closing handshake; returns how many.
    int drop(const GatewayTarget& target);

    GatewayConnection* connection(int id);
    QList<GatewayConnection*> connections(const GatewayTarget& target = GatewayTarget::all());

signals:
    void connectionOpened(int id);
    void connectionClosed(int id);
    // Every text frame a client writes, before its command handler runs.
    void frameReceived(int id, const QString& frame);

private:
    void handleText(int id, const QString& frame);
    static bool matches(const GatewayConnection& connection, const GatewayTarget& target);

    int m_nextId = 1;
    std::map<int, std::unique_ptr<GatewayConnection>> m_connections;
    struct Command {
        Backend backend;
        QString op;
        CommandHandler handler;
    };
    QList<Command> m_commands;
    QList<QPair<Backend, OpenHandler>> m_openHandlers;
};

}  // namespace ch::devservice
