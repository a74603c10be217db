#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ServerApi;

// Ticks roles to give one member of a server and assigns them, one request per role. It only
// adds roles: it neither shows which ones the member holds nor removes any; the member's roles in
// the server settings store follow the server's events.
class RoleAssignmentDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY rolesChanged)
    Q_PROPERTY(QString userId MEMBER userId_ NOTIFY userIdChanged)
    // [{roleId, name, color ("#RRGGBB"; grey for none), checked}] of every role but the base one,
    // in the store's order, taken once when the server is set.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rolesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    explicit RoleAssignmentDialogModel(QObject* parent = nullptr);
    explicit RoleAssignmentDialogModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QVariantList roles() const;
    bool saving() const { return saving_; }

    Q_INVOKABLE void setChecked(const QString& roleId, bool checked);
    // Assigns every ticked role in the offered order, a failure not stopping the others, then
    // shows one snack bar for the failures (if any) and emits finished.
    Q_INVOKABLE void save();

    // The snack bar's text for `failures` failed assignments whose first failed with `firstText`.
    static QString failureSummary(int failures, const QString& firstText);

signals:
    void rolesChanged();
    void userIdChanged();
    void savingChanged();
    void finished();

private:
    QCoro::Task<void> runSave(QStringList roleIds);

    ProviderContainer* container_;
    QString serverId_;
    QString userId_;
    QList<Role> offered_;
    QSet<QString> checked_;
    bool saving_ = false;
    AliveFlag alive_;
};

} // namespace ch
