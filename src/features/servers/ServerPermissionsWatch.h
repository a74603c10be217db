#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ch {

// QML's handle on myServerPermissionsProvider: the user's permission bits in `serverId`, 0 while
// they load, when the request failed and when no server is given.
class ServerPermissionsWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(qint64 bits READ bits NOTIFY bitsChanged)
public:
    explicit ServerPermissionsWatch(QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    qint64 bits() const { return bits_; }

signals:
    void serverIdChanged();
    void bitsChanged();

private:
    void take(qint64 bits);

    QString serverId_;
    qint64 bits_ = 0;
    Subscription subscription_;
};

} // namespace ch
