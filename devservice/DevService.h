#pragma once

#include "devservice/Control.h"
#include "devservice/Gateway.h"
#include "devservice/Router.h"
#include "devservice/World.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QHttpServerRequest;
class QTcpSocket;

namespace ch::devservice {

class Listener;

// The local service: the global service and every community server of its world, each on its own
// loopback listener with REST and the gateway on one port, all sharing one world, route table,
// gateway hub and control interface.
class DevService : public QObject {
    Q_OBJECT

public:
    explicit DevService(QObject* parent = nullptr);
    ~DevService() override;

    // Starts the global listener on 127.0.0.1:`globalPort` (0: any free port) and a listener for
    // every community server of the world: on the port of its address from the last run when the
    // world kept one and it is free, else on any free port. False (see errorString) when one fails.
    bool start(quint16 globalPort = 0);
    void stop();
    bool isRunning() const { return m_global != nullptr; }
    QString errorString() const { return m_error; }

    QString globalUrl() const;
    // Starts a listener for a community server added to the world after start(); returns its base
    // URL (also stored as the server's csUrl), or an empty text when it cannot listen.
    QString startCommunityServer(const QString& serverId);
    QString csUrl(const QString& serverId) const;
    // The base URLs of the running community listeners, in the world's order, each once.
    QStringList csUrls() const;
    // "http://…" -> "ws://…/api/v1/gateway"
    static QString gatewayUrl(const QString& baseUrl);

    World& world() { return m_world; }
    Router& router() { return m_router; }
    GatewayHub& gateway() { return m_gateway; }
    Control& control() { return m_control; }

private:
    friend class Listener;
    struct Pending;
    void handle(const ListenerInfo& listener, const QHttpServerRequest& request, QTcpSocket* socket);
    void process(const Pending& pending, QTcpSocket* socket, bool afterFault);
    Reply answer(const Pending& pending);
    static void write(QTcpSocket* socket, const Reply& reply, bool closeAfter);
    static void stream(QTcpSocket* socket, const Fault& fault);
    std::unique_ptr<Listener> open(ListenerInfo info, quint16 port);

    World m_world;
    Router m_router;
    GatewayHub m_gateway;
    Control m_control;
    std::unique_ptr<Listener> m_global;
    std::map<QString, std::unique_ptr<Listener>> m_community;
    QString m_error;
};

}  // namespace ch::devservice
