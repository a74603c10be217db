#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The profile tab of the per-server profile: the signed-in user's display name and avatar in
// one server. Every change goes to the server, then the server's member list is reloaded so
// that every avatar and list shows it.
class ServerProfileModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY serverIdChanged)
    // The own member's per-server name as the member list holds it now ("" when none).
    Q_PROPERTY(QString currentName READ currentName NOTIFY memberChanged)
    // What shows without a per-server name: the global display name, else the handle.
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY memberChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
public:
    explicit ServerProfileModel(QObject* parent = nullptr);
    explicit ServerProfileModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString userId() const;
    QString currentName() const;
    QString nameHint() const;
    bool busy() const { return busy_; }
    bool saved() const { return saved_; }
    QString status() const { return status_; }

    // Sends a non-blank name (a blank one sends nothing), then reloads; "✓ Saved" for 2 s.
    Q_INVOKABLE void save(const QString& name);
    // Clears the per-server avatar, then the name (no confirmation), then reloads.
    Q_INVOKABLE void resetToGlobal();
    // Uploads the cropped JPEG as the per-server avatar, then reloads.
    Q_INVOKABLE void uploadAvatar(const QByteArray& jpegBytes);

signals:
    void serverIdChanged();
    void memberChanged();
    void stateChanged();
    // The reset finished successfully: the name field empties.
    void resetDone();
    void finished();

private:
    QCoro::Task<void> runSave(QString name);
    QCoro::Task<void> runReset();
    QCoro::Task<void> runUpload(QByteArray bytes);
    QCoro::Task<void> reload();
    void setStatus(const QString& status);

    ProviderContainer* container_;
    QString serverId_;
    bool busy_ = false;
    bool saved_ = false;
    QString status_;
    Subscription member_;
    AliveFlag alive_;
};

} // namespace ch
