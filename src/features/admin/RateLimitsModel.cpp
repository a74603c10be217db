/*
 * Shows the rate-limit entries of the shared admin state as keyed rows and lets the operator lift
 * the blocks of one address. Loading and unblocking go through the notifier; stateUpdated() then
 * rebuilds the rows from the state, with texts and colours from the static helpers. The model
 * keeps no entries of its own beyond those rows.
 */
#include "features/admin/RateLimitsModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>
#include <QPointer>

namespace ch {

RateLimitsModel::RateLimitsModel(QObject* parent)
    : AdminStateView(parent), blocks_({"ip", "category", "label", "color", "line"})
{
}

bool RateLimitsModel::loading()
{
    // A refresh with entries already on screen does not count as loading, so the list stays
    // visible meanwhile.
    return state().isLoading && state().rateLimits.isEmpty();
}

QString RateLimitsModel::error()
{
    // An error shows only when there are no entries to show and no load is running.
    return !loading() && state().rateLimits.isEmpty() ? state().rateLimitsError.value_or(QString()) : QString();
}

QString RateLimitsModel::remainingText(qint64 ttlSeconds)
{
    if (ttlSeconds <= 60)
        return tr("%1s remaining").arg(ttlSeconds);
    // Adding 59 before the integer division rounds up: 61 seconds give 120 / 60 = 2 minutes, 120
    // give 179 / 60 = 2, and 121 give 3. Exactly 60 still reads as seconds.
    const qint64 minutes = (ttlSeconds + 59) / 60;
    return tr("%1m remaining").arg(minutes);
}

QString RateLimitsModel::categoryLabel(const QString& category)
{
    if (category == QLatin1String("login"))
        return tr("Login");
    if (category == QLatin1String("password_reset"))
        return tr("Password Reset (IP)");
    if (category == QLatin1String("password_reset_email"))
        return tr("Password Reset (Email)");
    // An unknown category shows its raw name, and categoryColor() gives it the grey default.
    return category;
}

QString RateLimitsModel::categoryColor(const QString& category)
{
    if (category == QLatin1String("login"))
        return QStringLiteral("#ed4245");
    if (category == QLatin1String("password_reset") || category == QLatin1String("password_reset_email"))
        return QStringLiteral("#ff9800");
    return QStringLiteral("#72767d");
}

void RateLimitsModel::reload()
{
    if (container())
        startGuarded(notifier().loadRateLimits());
}

void RateLimitsModel::unblock(const QString& ip)
{
    if (container())
        startGuarded(runUnblock(ip));
}

QCoro::Task<void> RateLimitsModel::runUnblock(QString ip)
{
    QPointer<RateLimitsModel> self(this);
    const bool lifted = co_await notifier().clearRateLimit(ip);
    // A silent failure would read as success: the block would seem lifted until the next load.
    if (self && !lifted)
        ViewRoutines::instance()->showAppSnackBar(tr("Could not unblock %1").arg(ip), SnackBarOptions::error());
}

void RateLimitsModel::stateUpdated()
{
    QList<KeyedRow> rows;
    const QList<RateLimitEntry>& entries = state().rateLimits;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RateLimitEntry& e = entries[i];
        const QString line = tr("%1 attempts").arg(e.attempts) + QStringLiteral(" · ") + remainingText(e.ttlSeconds);
        // The index keeps keys unique even if an address and category occur twice. It also means
        // that the rows after a removed entry get new keys.
        rows.append(KeyedRow{e.ip + QLatin1Char('|') + e.category + QLatin1Char('|') + QString::number(i),
                             {e.ip, e.category, categoryLabel(e.category), categoryColor(e.category), line}});
    }
    blocks_.apply(std::move(rows));
}

} // namespace ch
