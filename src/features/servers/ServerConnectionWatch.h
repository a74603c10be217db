#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ch {

// QML's handle on the gateway connection of `serverId`'s community server: `unreachable` while
// its client is reconnecting or down (the rail's red dot), with the server's name for the line
// the channel view shows then. It follows the server to a new address.
class ServerConnectionWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(bool unreachable READ unreachable NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
public:
    explicit ServerConnectionWatch(QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool unreachable() const { return unreachable_; }
    QString serverName() const { return serverName_; }

signals:
    void serverIdChanged();
    void changed();

private:
    void follow();
    void take();

    QString serverId_;
    QString csUrl_;
    QString serverName_;
    bool unreachable_ = false;
    Subscription servers_;
    Subscription state_;
};

} // namespace ch
