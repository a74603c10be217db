#pragma once

#include "features/admin/AdminStateView.h"

#include "core/state/KeyedListModel.h"
#include "models/DateTime.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ClockTimer;

// The users panel: the accounts of the shared state, the server-side search that waits 300 ms
// after the last key, and the account actions. A failed action is reported in a snack bar, so a
// refused erasure or ban never reads as done.
class UsersModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* users READ users CONSTANT)
    // "spinner" (nothing loaded yet), "failed" (nothing loaded) or "list".
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    // A load runs while a list stands.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
public:
    explicit UsersModel(QObject* parent = nullptr);

    KeyedListModel* users() { return &users_; }
    QString phase();
    bool refreshing();
    QString emptyText();
    QString search() const { return search_; }
    // Every change restarts the 300 ms wait; only the text standing when it ends is sent.
    void setSearch(const QString& text);

    Q_INVOKABLE void reload();
    // After the confirmation: the reason is trimmed, and an empty one is sent as none.
    Q_INVOKABLE void ban(const QString& userId, const QString& reason);
    Q_INVOKABLE void unban(const QString& userId);
    Q_INVOKABLE void makeAdmin(const QString& userId);
    Q_INVOKABLE void removeAdmin(const QString& userId);
    Q_INVOKABLE void deactivate(const QString& userId);
    Q_INVOKABLE void erase(const QString& userId);

    // Erasure is allowed only for the handle typed exactly: same case, no "@", no blanks.
    Q_INVOKABLE static bool erasureAllowed(const QString& typed, const QString& handle) { return typed == handle; }
    // The local calendar date as 2024-03-05, "-" without one.
    static QString joinedText(const std::optional<DateTime>& createdAt);
    static QString avatarLetter(const QString& displayName);
    static QList<KeyedRow> rowsFor(const QList<User>& users);

signals:
    void searchChanged();

protected:
    void stateUpdated() override;
    void firstLoad() override { reload(); }

private:
    enum class Action { Ban, Unban, MakeAdmin, RemoveAdmin, Deactivate, Erase };
    void run(Action action, const QString& userId, std::optional<QString> reason = std::nullopt);
    QCoro::Task<void> runAction(Action action, QString userId, std::optional<QString> reason);

    KeyedListModel users_;
    QString search_;
    QPointer<ClockTimer> debounce_;
};

} // namespace ch
