#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The roles of a server highest first, with creating and reordering; the selected role opens in
// the role editor. The roles are the server settings store's; failures show in a snack bar.
class RolesTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    // [{roleId, name, color ("#RRGGBB", "" for none), isBase}] by position, highest first.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rolesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY rolesChanged)
    // "Error loading roles: …" while the load failed and no roles are present, else "".
    Q_PROPERTY(QString loadError READ loadError NOTIFY rolesChanged)
    Q_PROPERTY(QString selectedRoleId READ selectedRoleId WRITE setSelectedRoleId NOTIFY selectionChanged)
    // False when the selected id names no role (any more).
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
public:
    explicit RolesTabModel(QObject* parent = nullptr);
    explicit RolesTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QVariantList roles() const;
    bool loading() const;
    QString loadError() const;
    QString selectedRoleId() const { return selectedRoleId_; }
    void setSelectedRoleId(const QString& id);
    bool hasSelection() const;

    // The roles by position, highest first (the store keeps the server's order).
    static QList<Role> displayOrder(QList<Role> roles);

    // Creates a role with the trimmed name; a blank name sends nothing.
    Q_INVOKABLE void createRole(const QString& name);
    // Moves the role at display index `from` to `to` and sends the new order.
    Q_INVOKABLE void moveRole(int from, int to);

signals:
    void serverIdChanged();
    void rolesChanged();
    void selectionChanged();

private:
    QCoro::Task<void> runCreate(QString name);
    QCoro::Task<void> runReorder(QList<Role> topFirst);
    QList<Role> storeRoles() const;

    ProviderContainer* container_;
    QString serverId_;
    QString selectedRoleId_;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch
