#pragma once

#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The friends side for QML: the friendships by kind with live presence, the unseen-request
// count, the friend operations, the own status the user sets, and the add-by-handle search.
// Each list is keyed by userId with the roles userId, displayName, globalHandle, identity,
// status, incoming and kind ("friend", "pending" or "blocked"): a presence change repaints its
// person's row, or moves them in or out of the online list.
class FriendsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* all READ all CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* online READ online CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* pending READ pending CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* blocked READ blocked CONSTANT)
    Q_PROPERTY(int unreadRequestCount READ unreadRequestCount NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // The signed-in user's own status ("online", "idle", "dnd", "invisible"…) and identity.
    Q_PROPERTY(QString ownStatus READ ownStatus NOTIFY changed)
    Q_PROPERTY(QVariant me READ me NOTIFY changed)
public:
    explicit FriendsModel(QObject* parent = nullptr);
    ~FriendsModel() override;

    KeyedListModel* all() { return &all_; }
    KeyedListModel* online() { return &online_; }
    KeyedListModel* pending() { return &pending_; }
    KeyedListModel* blocked() { return &blocked_; }
    int unreadRequestCount() const;
    bool isLoading() const;
    QString errorMessage() const;
    QString ownStatus() const;
    QVariant me() const;

    Q_INVOKABLE void clearUnreadCount();
    // done(error text, "" on success).
    Q_INVOKABLE void accept(const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void reject(const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void cancel(const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void remove(const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void block(const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void reload();
    // done({ result: "success" | "notFound" | "error", message }), with the handle trimmed and in
    // lower case.
    Q_INVOKABLE void addFriendByHandle(const QString& handle, const QJSValue& done = QJSValue());
    // The status the user sets: sent to the global service and applied locally.
    Q_INVOKABLE void setOwnStatus(const QString& status);

signals:
    void changed();

private:
    void refresh();
    void finish(const QJSValue& done, const QVariant& value);

    KeyedListModel all_;
    KeyedListModel online_;
    KeyedListModel pending_;
    KeyedListModel blocked_;
    std::vector<Subscription> subs_;
};

} // namespace ch
