#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The general settings of a server: name, description, join mode and the role new members get,
// saved in one partial update; and deleting the server once its name is typed. Starts from the
// server as the server list knows it and offers the roles the settings store holds.
class OverviewTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY serverIdChanged)
    Q_PROPERTY(QString description READ description NOTIFY serverIdChanged)
    Q_PROPERTY(QString joinMode READ joinMode WRITE setJoinMode NOTIFY editsChanged)
    // "" for no choice made (the server has no automatic role), "__none__" for "None", else a role id.
    Q_PROPERTY(QString selectedRole READ selectedRole WRITE setSelectedRole NOTIFY editsChanged)
    // [{value, label}]: "None" first, then every role but the base role, as the server lists them.
    Q_PROPERTY(QVariantList roleOptions READ roleOptions NOTIFY rolesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
public:
    static constexpr int maxNameLength = 100;

    explicit OverviewTabModel(QObject* parent = nullptr);
    explicit OverviewTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString name() const { return name_; }
    QString description() const { return description_; }
    QString joinMode() const { return joinMode_; }
    void setJoinMode(const QString& mode);
    QString selectedRole() const { return selectedRole_; }
    void setSelectedRole(const QString& role);
    QVariantList roleOptions() const;
    bool saving() const { return saving_; }
    bool saved() const { return saved_; }
    bool deleting() const { return deleting_; }
    QString error() const { return error_; }

    // Sends the trimmed name and description, the join mode and the automatic role; a blank
    // name sends nothing. "✓ Saved" shows for 2 s after success.
    Q_INVOKABLE void save(const QString& name, const QString& description);
    // True when the typed text, trimmed, is the server's name exactly.
    Q_INVOKABLE bool confirmsDeletion(const QString& typed) const;
    // Deletes the server when `typed` confirms it; on success the server leaves the list and
    // `deleted` is emitted.
    Q_INVOKABLE void deleteServer(const QString& typed);

signals:
    void serverIdChanged();
    void editsChanged();
    void rolesChanged();
    void stateChanged();
    void deleted();

private:
    QCoro::Task<void> runSave(QString name, QString description);
    QCoro::Task<void> runDelete();

    ProviderContainer* container_;
    QString serverId_;
    QString name_;
    QString description_;
    QString joinMode_ = QStringLiteral("open");
    QString selectedRole_;
    bool saving_ = false;
    bool saved_ = false;
    bool deleting_ = false;
    QString error_;
    Subscription roles_;
    AliveFlag alive_;
};

} // namespace ch
