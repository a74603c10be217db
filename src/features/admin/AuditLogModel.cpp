/*
 * Turns the shared audit entries into display rows and decides whether paging may go on. refresh()
 * and loadMore() only start the notifier's load; its outcome comes back through stateUpdated(),
 * which follows the paging flag and then rebuilds the rows.
 */
#include "features/admin/AuditLogModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"

namespace ch {

AuditLogModel::AuditLogModel(QObject* parent)
    : AdminStateView(parent),
      entries_({"operatorName", "action", "targetType", "targetId", "relativeTime", "details", "hasDetails"})
{
}

bool AuditLogModel::loading()
{
    return state().isLoading && state().auditLogs.isEmpty();
}

bool AuditLogModel::failed()
{
    // A failure shows only while the list is empty; when a later page fails, the loaded entries
    // stay in view.
    return !loading() && state().auditLogsError && state().auditLogs.isEmpty();
}

bool AuditLogModel::canLoadMore()
{
    // With 50 of 120 entries loaded this is true, unless the last page brought nothing new;
    // refresh() lifts that stop.
    return !exhausted_ && state().auditLogs.size() < state().auditLogTotal;
}

void AuditLogModel::setLanguage(const QString& language)
{
    if (language_ == language)
        return;
    language_ = language;
    emit languageChanged();
    // The relative times are stored in the rows as finished text, so a new language needs a
    // rebuild.
    stateUpdated();
}

QString AuditLogModel::detailsText(const QJsonObject& details)
{
    return QString::fromStdString(detail::jsonFromQt(QJsonValue(details)).dump(2));
}

void AuditLogModel::refresh()
{
    if (!container())
        return;
    exhausted_ = false;
    startGuarded(notifier().loadAuditLog(true));
}

void AuditLogModel::loadMore()
{
    if (container() && canLoadMore() && !state().isLoadingMoreAudit)
        startGuarded(notifier().loadAuditLog(false));
}

void AuditLogModel::stateUpdated()
{
    const AdminState& s = state();
    // An appended page that added nothing (and did not fail) would offer "Load More" for ever.
    if (s.isLoadingMoreAudit && !pendingMore_) {
        // lastCount_ still holds the size from the previous update. If that was 50 and the load
        // ends at 50 without an error, paging stops; at 80 it goes on.
        pendingMore_ = true;
        countBeforeMore_ = lastCount_;
    } else if (pendingMore_ && !s.isLoadingMoreAudit) {
        pendingMore_ = false;
        if (!s.auditLogsError && s.auditLogs.size() == countBeforeMore_)
            exhausted_ = true;
    }
    lastCount_ = s.auditLogs.size();

    std::optional<QString> zone;
    if (container())
        zone = container()->read(timezoneProvider);
    // A prefix test, so "de-AT" counts as German too; other values fall back to English.
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English), zone);
    QList<KeyedRow> rows;
    rows.reserve(s.auditLogs.size());
    for (qsizetype i = 0; i < s.auditLogs.size(); ++i) {
        const AuditLogEntry& e = s.auditLogs[i];
        const bool hasDetails = e.details() && !e.details()->isEmpty();
        // Pages may repeat an entry; each copy keeps its own row.
        rows.append(KeyedRow{QString::number(i) + QLatin1Char(':') + e.logId(),
                             {e.adminHandle().value_or(e.adminUserId()), e.action(), e.targetType(),
                              e.targetId().value_or(QString()), fmt.formatRelative(e.createdAt().toQDateTime()),
                              hasDetails ? detailsText(*e.details()) : QString(), hasDetails}});
    }
    entries_.apply(std::move(rows));
}

} // namespace ch
