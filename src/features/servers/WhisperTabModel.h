#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The server's two whisper switches; only Manage Server (or Administrator) may turn them. A
// failed change puts the switch back without a message.
class WhisperTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(bool usersAllowed READ usersAllowed NOTIFY changed)
    Q_PROPERTY(bool channelAllowed READ channelAllowed NOTIFY changed)
    Q_PROPERTY(bool canChange READ canChange NOTIFY changed)
public:
    explicit WhisperTabModel(QObject* parent = nullptr);
    explicit WhisperTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool usersAllowed() const;
    bool channelAllowed() const;
    bool canChange() const;

    Q_INVOKABLE void setUsersAllowed(bool allowed);
    Q_INVOKABLE void setChannelAllowed(bool allowed);

signals:
    void changed();

private:
    ProviderContainer* container_;
    QString serverId_;
    Subscription switches_;
    Subscription store_;
};

} // namespace ch
