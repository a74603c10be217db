#pragma once

#include "devservice/Router.h"

#include <QAbstractHttpServer>

namespace ch::devservice {

class DevService;

// One loopback HTTP listener that hands every request to the service's one dispatcher and every
// WebSocket upgrade to the gateway hub.
class Listener : public QAbstractHttpServer {
    Q_OBJECT

public:
    Listener(DevService& service, ListenerInfo info);

    // Listens on 127.0.0.1 only; returns the port, or 0 on failure.
    quint16 listenOnLoopback(quint16 port);
    const ListenerInfo& info() const { return m_info; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    DevService& m_service;
    ListenerInfo m_info;
};

}  // namespace ch::devservice
