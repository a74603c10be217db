#include "features/admin/UsersModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/state/Clock.h"
#include "core/ui/ViewRoutines.h"

#include <QPointer>

namespace ch {

using namespace std::chrono_literals;

UsersModel::UsersModel(QObject* parent)
    : AdminStateView(parent),
      users_({"userId", "displayName", "handle", "email", "joined", "isAdmin", "isBanned", "letter"})
{
}

QString UsersModel::phase()
{
    const AdminState& s = state();
    if (s.isLoading && s.users.isEmpty())
        return QStringLiteral("spinner");
    if (s.usersError && s.users.isEmpty())
        return QStringLiteral("failed");
    return QStringLiteral("list");
}

bool UsersModel::refreshing()
{
    return state().isLoading && !state().users.isEmpty();
}

QString UsersModel::emptyText()
{
    return search_.isEmpty() ? tr("No users found") : tr("No users matching \"%1\"").arg(search_);
}

void UsersModel::setSearch(const QString& text)
{
    if (text == search_)
        return;
    search_ = text;
    emit searchChanged();
    emit stateChanged();
    if (!debounce_)
        debounce_ = Clock::instance().createTimer(300ms, TimerMode::SingleShot, this, [this] {
            // Sent exactly as typed, blanks included; an empty field lists everyone.
            if (container())
                startGuarded(notifier().loadUsers(search_.isEmpty() ? std::nullopt : std::optional<QString>(search_)));
        });
    debounce_->start();
}

void UsersModel::reload()
{
    if (container())
        startGuarded(notifier().loadUsers());
}

QString UsersModel::joinedText(const std::optional<DateTime>& createdAt)
{
    if (!createdAt)
        return QStringLiteral("-");
    return createdAt->toQDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString UsersModel::avatarLetter(const QString& displayName)
{
    return displayName.isEmpty() ? QStringLiteral("?") : displayName.left(1).toUpper();
}

void UsersModel::stateUpdated()
{
    users_.apply(rowsFor(state().users));
}

QList<KeyedRow> UsersModel::rowsFor(const QList<User>& users)
{
    QList<KeyedRow> rows;
    rows.reserve(users.size());
    for (const User& u : users)
        rows.append(KeyedRow{u.userId(),
                             {u.userId(), u.displayName(), u.globalHandle(), u.email(), joinedText(u.createdAt()),
                              u.isAdmin(), u.isBanned(), avatarLetter(u.displayName())}});
    return rows;
}

void UsersModel::ban(const QString& userId, const QString& reason)
{
    const QString trimmed = reason.trimmed();
    run(Action::Ban, userId, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

void UsersModel::unban(const QString& userId) { run(Action::Unban, userId); }
void UsersModel::makeAdmin(const QString& userId) { run(Action::MakeAdmin, userId); }
void UsersModel::removeAdmin(const QString& userId) { run(Action::RemoveAdmin, userId); }
void UsersModel::deactivate(const QString& userId) { run(Action::Deactivate, userId); }
void UsersModel::erase(const QString& userId) { run(Action::Erase, userId); }

void UsersModel::run(Action action, const QString& userId, std::optional<QString> reason)
{
    if (container())
        startGuarded(runAction(action, userId, std::move(reason)));
}

QCoro::Task<void> UsersModel::runAction(Action action, QString userId, std::optional<QString> reason)
{
    QPointer<UsersModel> self(this);
    AdminNotifier& ops = notifier();
    const QPointer<AdminNotifier> alive(&ops);
    switch (action) {
    case Action::Ban: co_await ops.banUser(userId, reason); break;
    case Action::Unban: co_await ops.unbanUser(userId); break;
    case Action::MakeAdmin: co_await ops.makeAdmin(userId); break;
    case Action::RemoveAdmin: co_await ops.removeAdmin(userId); break;
    case Action::Deactivate: co_await ops.deleteUser(userId); break;
    case Action::Erase: co_await ops.eraseUser(userId); break;
    }
    // The notifier keeps the list as it was and records the failure; say so, or the operator
    // takes a refused action for a done one.
    if (self && alive && alive->state().usersError)
        ViewRoutines::instance()->showAppSnackBar(*alive->state().usersError, SnackBarOptions::error());
}

} // namespace ch
