/*
 * Fetches pages of retention entries, keeps them in entries_, and turns them into display rows for
 * QML. Filter setters, refresh and loadMore all end in load, which appends or replaces entries_
 * and then calls rebuild to derive rows_ from it. A purge changes a single held entry in place and
 * rebuilds the same way, without fetching the list again. generation_ ties each answer to the
 * refresh it belongs to, so an answer overtaken by a newer refresh changes nothing. Work after a
 * co_await first checks a QPointer, because the model can be destroyed while a request runs.
 */
#include "features/admin/RetentionModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/admin/RetentionRules.h"

#include <QPointer>

namespace ch {

namespace {
// A page this long is taken as a sign that more follow. The size is not sent with the request, so
// it has to agree with what the server returns per page.
constexpr int pageSize = 50;
// The empty first value stands for no filter: it is shown as "All", and given() turns it into an
// absent request argument.
const QStringList entityTypes{QString(), QStringLiteral("message"), QStringLiteral("dm_message"), QStringLiteral("channel"),
                              QStringLiteral("category"), QStringLiteral("role"), QStringLiteral("server"),
                              QStringLiteral("attachment"), QStringLiteral("soundboard_sound"), QStringLiteral("custom_emoji"),
                              QStringLiteral("forum_post"), QStringLiteral("forum_comment"), QStringLiteral("dm_channel"),
                              QStringLiteral("user")};
const QStringList holdStatuses{QString(), QStringLiteral("active"), QStringLiteral("expired"), QStringLiteral("purged")};

std::optional<QString> given(const QString& s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}
} // namespace

// These role names are matched by position with the values rebuild puts in each row, so a role
// added or moved here needs the same change there.
RetentionModel::RetentionModel(QObject* parent)
    : QObject(parent),
      rows_({"entryId", "entityLabel", "status", "statusLabel", "statusColor", "inspectKind", "inspectServerId",
             "inspectChannelId", "inspectAnchorId", "purged", "serverLine", "clusterLine", "serverId", "deletedById",
             "deletedByHandle", "authorId", "authorHandle", "reasonLine", "holdLine"})
{
}

// Falls back to the application's container on first use unless setContainer supplied one before.
// The result is null while neither exists, which is why refresh, loadMore and purge test it before
// starting a task.
ProviderContainer* RetentionModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void RetentionModel::componentComplete()
{
    // The first load is deferred, and the model may be gone by the time the microtask runs, hence
    // the QPointer instead of a bare this.
    scheduleMicrotask([self = QPointer<RetentionModel>(this)] {
        if (self)
            self->refresh();
    });
}

QString RetentionModel::unreachableText() const
{
    if (unreachable_.isEmpty())
        return {};
    return tr("Partial data — %1 cluster(s) unreachable: %2").arg(unreachable_.size()).arg(unreachable_.join(QStringLiteral(", ")));
}

void RetentionModel::setEntityType(const QString& value)
{
    if (value == entityType_)
        return;
    entityType_ = value;
    emit changed();
    refresh();
}

void RetentionModel::setHoldStatus(const QString& value)
{
    if (value == holdStatus_)
        return;
    holdStatus_ = value;
    emit changed();
    refresh();
}

void RetentionModel::setIncludePurged(bool value)
{
    if (value == includePurged_)
        return;
    includePurged_ = value;
    emit changed();
    refresh();
}

// Unlike the other filter setters this one does not compare with the old value, so setting the
// same text again also reloads.
void RetentionModel::setAuthorFilter(const QString& value)
{
    author_ = value;
    emit changed();
    refresh();
}

QVariantList RetentionModel::entityTypeOptions() const
{
    QVariantList out;
    for (const QString& t : entityTypes)
        out.append(QVariantMap{{QStringLiteral("value"), t},
                               {QStringLiteral("text"), t.isEmpty() ? tr("All") : retention::entityTypeLabel(t)}});
    return out;
}

QVariantList RetentionModel::holdStatusOptions() const
{
    QVariantList out;
    for (const QString& s : holdStatuses)
        out.append(QVariantMap{{QStringLiteral("value"), s},
                               {QStringLiteral("text"), s.isEmpty() ? tr("All") : retention::holdStatusLabel(s)}});
    return out;
}

void RetentionModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    // Row texts are built in C++ and stored in the rows, so a language change has to rebuild them;
    // the entries themselves need no new request.
    rebuild();
}

void RetentionModel::refresh()
{
    if (container())
        startGuarded(load(true));
}

void RetentionModel::loadMore()
{
    if (container())
        startGuarded(load(false));
}

// Needs a container, which the callers in this class check first. With refresh false it asks for
// the page after the held entries; with refresh true it starts again at offset 0.
QCoro::Task<void> RetentionModel::load(bool refresh)
{
    QPointer<RetentionModel> self(this);
    // Paging gives way to a load already running and stops at the end of the list; a refresh
    // passes this test regardless.
    if (!refresh && (loading_ || loadingMore_ || !hasMore_))
        co_return;
    // A refresh takes a new number, while a further page shares the current one. If a page starts
    // at generation 3 and a filter change then raises it to 4, the page's answer still carries 3
    // and is dropped below.
    const int generation = refresh ? ++generation_ : generation_;
    if (refresh) {
        loading_ = true;
        // A page overtaken by this refresh returns without touching the flags, so its loading
        // state must be ended here.
        loadingMore_ = false;
        error_.clear();
    } else {
        loadingMore_ = true;
    }
    emit changed();
    const int offset = refresh ? 0 : int(entries_.size());
    // The filters are copied before the request is awaited, so it is made with the values that
    // were set when the load began.
    const std::optional<QString> author = given(author_.trimmed());
    const std::optional<QString> type = given(entityType_);
    const std::optional<QString> hold = given(holdStatus_);
    const bool purged = includePurged_;
    std::optional<RetentionListResponse> page;
    std::exception_ptr failure;
    try {
        // Held in a local so that the API object lives until the awaited answer has arrived.
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        page = RetentionListResponse::fromJson(co_await admin->listRetention(author, type, hold, purged, offset));
    } catch (...) {
        failure = std::current_exception();
    }
    // An outdated answer leaves before the flags are reset, because they now describe the newer
    // load.
    if (!self || generation != generation_)
        co_return;
    loading_ = false;
    loadingMore_ = false;
    // On failure the held entries and hasMore_ stay as they were, so a failed further page can be
    // asked for again at the same offset.
    if (!page) {
        error_ = errorTextFor(failure, tr("Could not load the retention registry — please try again"));
        emit changed();
        co_return;
    }
    // The old entries go only once the new page is here, so they stay in the list while a refresh
    // runs.
    if (refresh)
        entries_.clear();
    entries_.append(page->entries);
    // Replaced, not merged: the warning describes the latest page alone.
    unreachable_ = page->unreachableClusters;
    // A full page of 50 keeps paging on and one of 49 ends it. If the last page happens to hold
    // exactly 50, one more request returns an empty page and ends it then.
    hasMore_ = page->entries.size() >= pageSize;
    error_.clear();
    rebuild();
}

// The pointer leads into entries_ and is valid only until that list changes, so it must not be
// kept across a co_await.
const RetentionEntry* RetentionModel::entry(const QString& entryId) const
{
    for (const RetentionEntry& e : entries_)
        if (e.entryId == entryId)
            return &e;
    return nullptr;
}

QVariantMap RetentionModel::purgeRule(const QString& entryId) const
{
    const RetentionEntry* e = entry(entryId);
    if (!e)
        return {};
    // Expiry is judged at the time of the call, so a hold that ran out after the rows were built
    // already counts as expired here.
    const retention::PurgeRule rule = retention::purgeRuleOf(e->isExpired(QDateTime::currentDateTimeUtc()), e->isLegalHold());
    return QVariantMap{{QStringLiteral("showOverride"), rule.showOverride}, {QStringLiteral("showLegalCleared"), rule.showLegalCleared}};
}

bool RetentionModel::purgeAllowed(const QString& entryId, bool overrideTicked, bool legalClearedTicked) const
{
    const RetentionEntry* e = entry(entryId);
    return e && !e->purgedAt
        && retention::purgeAllowed(e->isExpired(QDateTime::currentDateTimeUtc()), e->isLegalHold(), overrideTicked, legalClearedTicked);
}

// An empty result means success, and also that the model was destroyed meanwhile; a text is the
// failure to show. An id that is not held fails without a request.
QCoro::Task<std::optional<QString>> RetentionModel::purgeEntry(QString entryId, bool legalCleared, bool override)
{
    QPointer<RetentionModel> self(this);
    const RetentionEntry* e = entry(entryId);
    if (!e)
        co_return tr("Purge failed");
    // Copied out now because a load finishing during the request could change entries_ and leave e
    // dangling.
    const std::optional<QString> cluster = e->clusterId;
    std::optional<RetentionEntry> updated;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        updated = RetentionEntry::fromJson(co_await admin->finalizeRetention(entryId, cluster, legalCleared, override));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    if (!updated)
        co_return errorTextFor(failure, tr("Purge failed"));
    // A purged entry stays, with its updated data, only if the current filters show purged ones;
    // otherwise its row is removed.
    const bool purgedShown = holdStatus_ == QLatin1String("purged") || includePurged_;
    // The entry is looked up again by id, since its position may have changed during the request.
    // If it is no longer held, nothing is replaced.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].entryId == entryId) {
            if (purgedShown)
                entries_[i] = *updated;
            else
                entries_.removeAt(i);
            break;
        }
    rebuild();
    co_return std::nullopt;
}

void RetentionModel::purge(const QString& entryId, bool legalCleared, bool override)
{
    if (container())
        startGuarded(runPurge(entryId, legalCleared, override));
}

QCoro::Task<void> RetentionModel::runPurge(QString entryId, bool legalCleared, bool override)
{
    // purgeEntry gives the same empty result for a destroyed model as for a success, so a separate
    // check is needed before reporting "Entry purged".
    QPointer<RetentionModel> self(this);
    const std::optional<QString> failure = co_await purgeEntry(entryId, legalCleared, override);
    if (!self)
        co_return;
    if (failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions::error());
    else
        ViewRoutines::instance()->showAppSnackBar(tr("Entry purged"), SnackBarOptions::success());
}

void RetentionModel::rebuild()
{
    // Matches regional codes too: "de-AT" gives German formatting, and whatever does not start
    // with "de" gives English.
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                               container() ? container()->read(timezoneProvider) : std::optional<QString>());
    // Taken once so that all rows are judged against the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<KeyedRow> rows;
    for (const RetentionEntry& e : entries_) {
        const QString status = retention::holdStatusOf(e, now);
        const retention::InspectTarget target = retention::inspectTargetOf(e);
        const QString kind = target.kind == retention::InspectTarget::Kind::Server ? QStringLiteral("server")
                           : target.kind == retention::InspectTarget::Kind::Dm     ? QStringLiteral("dm")
                           : target.kind == retention::InspectTarget::Kind::Channel ? QStringLiteral("channel")
                                                                                    : QString();
        // An entry with a server id but no name reads "Unknown server"; one with neither reads "No
        // server".
        const QString serverLine = e.serverName ? *e.serverName : e.serverId ? tr("Unknown server") : tr("No server");
        const QString clusterLine = e.clusterName ? *e.clusterName
                                  : e.source == QLatin1String("qor") ? QStringLiteral("QOR") : e.source;
        const QString holdLine = e.purgedAt ? tr("Purged %1").arg(fmt.formatMessageTime(e.purgedAt->toQDateTime()))
                                            : tr("Hold until %1").arg(fmt.formatMessageTime(e.holdUntil.toQDateTime()));
        // The values follow the order of the role names in the constructor, and the entry id
        // serves as the row's key.
        rows.append(KeyedRow{e.entryId,
                             {e.entryId, retention::entityTypeLabel(e.entityType), status, retention::holdStatusLabel(status),
                              retention::holdStatusColor(status), kind, target.serverId, target.channelId, target.anchorId,
                              e.purgedAt.has_value(), serverLine, clusterLine, e.serverId.value_or(QString()), e.deletedBy,
                              e.deletedByHandle.value_or(QString()), e.authorUserId.value_or(QString()),
                              e.authorHandle.value_or(QString()),
                              e.deletedReason + QStringLiteral(" · ") + fmt.formatMessageTime(e.createdAt.toQDateTime()),
                              holdLine}});
    }
    rows_.apply(std::move(rows));
    emit changed();
}

} // namespace ch
