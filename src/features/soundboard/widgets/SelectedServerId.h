#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The id of the server selected in the shell ("" when none), for views that are built per server.
class SelectedServerId : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId NOTIFY serverIdChanged)
public:
    explicit SelectedServerId(QObject* parent = nullptr);
    SelectedServerId(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }

signals:
    void serverIdChanged();

private:
    QString serverId_;
    Subscription sub_;
};

} // namespace ch
