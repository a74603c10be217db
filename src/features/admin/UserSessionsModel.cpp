#include "features/admin/UserSessionsModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"

#include <QPointer>

namespace ch {

UserSessionsModel::UserSessionsModel(QObject* parent)
    : AdminStateView(parent),
      sessions_({"sessionId", "device", "osBrowser", "ip", "location", "created", "lastUsed", "current"})
{
}

void UserSessionsModel::setUserId(const QString& userId)
{
    if (userId_ == userId)
        return;
    userId_ = userId;
    requested_ = false;
    failed_ = false;
    emit userIdChanged();
    stateUpdated();
    emit stateChanged();
}

QString UserSessionsModel::phase()
{
    const AdminState& s = state();
    if (s.isLoadingSessionsAction)
        return QStringLiteral("spinner");
    if (failed_ && s.sessionsError)
        return QStringLiteral("failed");
    if (const auto it = s.userSessionsCache.constFind(userId_); it != s.userSessionsCache.cend())
        return it->sessions().isEmpty() ? QStringLiteral("empty") : QStringLiteral("table");
    return QStringLiteral("spinner");
}

QString UserSessionsModel::error()
{
    return failed_ ? state().sessionsError.value_or(QString()) : QString();
}

QString UserSessionsModel::locationText(const std::optional<QString>& city, const std::optional<QString>& country)
{
    QStringList parts;
    for (const std::optional<QString>& p : {city, country})
        if (p && !p->isEmpty())
            parts.append(*p);
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(", "));
}

QString UserSessionsModel::timeText(const DateTime& at)
{
    return at.toQDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void UserSessionsModel::stateUpdated()
{
    if (userId_.isEmpty() || !container())
        return;
    const AdminState& s = state();
    const auto it = s.userSessionsCache.constFind(userId_);
    QList<KeyedRow> rows;
    if (it != s.userSessionsCache.cend()) {
        for (const ActiveSession& a : it->sessions())
            rows.append(KeyedRow{a.id(),
                                 {a.id(), a.deviceName().isEmpty() ? tr("Unknown") : a.deviceName(),
                                  a.os() + QStringLiteral(" / ") + a.browser(), a.ipAddress().value_or(QStringLiteral("—")),
                                  locationText(a.city(), a.country()), timeText(a.createdAt()), timeText(a.lastUsedAt()),
                                  a.isCurrent()}});
    } else if (!requested_ && !failed_ && !s.isLoadingSessionsAction) {
        // Fetched once, after the change that showed the dialog has been delivered.
        requested_ = true;
        scheduleMicrotask([self = QPointer<UserSessionsModel>(this)] {
            if (self)
                startGuarded(self->runLoad());
        });
    }
    sessions_.apply(std::move(rows));
}

void UserSessionsModel::retry()
{
    if (!container())
        return;
    failed_ = false;
    requested_ = true;
    emit stateChanged();
    startGuarded(runLoad());
}

QCoro::Task<void> UserSessionsModel::runLoad()
{
    QPointer<UserSessionsModel> self(this);
    const QString userId = userId_;
    const std::optional<UserSessionsPage> page = co_await notifier().loadUserSessions(userId);
    if (!self || userId != userId_)
        co_return;
    failed_ = !page;
    stateUpdated();
    emit stateChanged();
}

void UserSessionsModel::revoke(const QString& sessionId)
{
    if (container())
        startGuarded(runRevoke(sessionId));
}

void UserSessionsModel::revokeAll()
{
    if (container())
        startGuarded(runRevoke(std::nullopt));
}

QCoro::Task<void> UserSessionsModel::runRevoke(std::optional<QString> sessionId)
{
    QPointer<UserSessionsModel> self(this);
    const QString userId = userId_;
    failed_ = false;
    bool done = false;
    if (sessionId)
        done = co_await notifier().revokeUserSession(userId, *sessionId);
    else
        done = co_await notifier().revokeAllUserSessions(userId);
    if (!self || userId != userId_)
        co_return;
    if (!done) {
        failed_ = true;
        emit stateChanged();
        co_return;
    }
    // The held page was dropped: this fetches the sessions afresh.
    co_await runLoad();
}

} // namespace ch
