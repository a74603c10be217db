/*
 * Binds one loopback port and passes its requests to the service and its WebSocket upgrades to the
 * hub.
 */
#include "devservice/Listener.h"

#include "devservice/DevService.h"

#include <QHostAddress>

namespace ch::devservice {

Listener::Listener(DevService& service, ListenerInfo info) : m_service(service), m_info(std::move(info))
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Drains the queue, as several upgrades may be waiting by the time this runs.
        while (hasPendingWebSocketConnections())
            m_service.gateway().adopt(nextPendingWebSocketConnection(), m_info);
    });
}

quint16 Listener::listenOnLoopback(quint16 port)
{
    const quint16 bound = listen(QHostAddress(QHostAddress::LocalHost), port);
    // Built from the bound port, since asking for port 0 lets the system choose one.
    if (bound != 0)
        m_info.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(bound);
    return bound;
}

bool Listener::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    m_service.handle(m_info, request, socket);
    // True tells Qt the request is taken.
    return true;
}

void Listener::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Not reached: handleRequest answers every request, with 404 where no route matches.
}

}  // namespace ch::devservice
