#pragma once

#include "features/users/UserActions.h"
#include "models/UserIdentity.h"

#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
#include <QQuickItem>

namespace ch {

// The people side for QML (the `People` singleton of CorvidHall.Users): identities of any record,
// the action context of a target for the signed-in viewer, the actions it offers, running one,
// and the context menu. Ranks are numbers or null/undefined (no rank).
class People : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(People)
    QML_SINGLETON
public:
    static People* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE ch::UserIdentity fromMember(const ch::Member& member) const { return UserIdentity::fromMember(member); }
    Q_INVOKABLE ch::UserIdentity fromUser(const ch::User& user) const { return UserIdentity::fromUser(user); }
    // An identity of any object with userId/user_id, displayName/display_name, globalHandle,
    // status, avatarHash and avatarThumbUrl or avatarUrl; a UserIdentity is returned as it is.
    Q_INVOKABLE ch::UserIdentity identityOf(const QVariant& record) const;
    Q_INVOKABLE ch::UserIdentity fromId(const QString& userId, const QVariant& name = QVariant()) const;
    Q_INVOKABLE QString fallbackName(const QString& userId) const { return UserIdentity::fallbackName(userId); }

    Q_INVOKABLE ch::UserActionContext context(const QVariant& identity, const QVariant& serverId = QVariant(),
                                              qint64 viewerPermissions = 0, const QVariant& targetRank = QVariant(),
                                              const QVariant& viewerRank = QVariant()) const;
    // The context of the profile dialog: no permissions, no ranks, relationship none.
    Q_INVOKABLE ch::UserActionContext strangerContext(const QVariant& identity, const QVariant& serverId = QVariant()) const;
    // [{ id, label, icon, destructive }] of buildUserActions, without "profile" when asked.
    Q_INVOKABLE QVariantList actions(const ch::UserActionContext& context, bool withoutProfile = false) const;
    Q_INVOKABLE void runAction(QQuickItem* viewContext, const QString& actionId, const ch::UserActionContext& context);
    Q_INVOKABLE void openContextMenu(QQuickItem* viewContext, const ch::UserActionContext& context, QPointF globalPosition);
    // Opens the profile card dialog.
    Q_INVOKABLE void showProfileCard(QQuickItem* viewContext, const QVariant& identity, const QVariant& serverId = QVariant());

private:
    explicit People(QObject* parent = nullptr);
};

// The profile card dialog, also installed as UserActionServices::showProfileCard.
QCoro::Task<void> showUserProfileCard(QQuickItem* viewContext, UserIdentity identity, std::optional<QString> serverId);

} // namespace ch
