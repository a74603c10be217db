/*
 * Connects the reports view to ReportsNotifier: calls from the view start coroutines on the
 * notifier, and its changed signal leads back into rebuild, which turns the state into rows and
 * maps ready to draw. The notifier is created on first need and requires a container, so the
 * methods test notifier_ before using it. Actions, escalations and previews run in coroutines of
 * this class that hold a QPointer to the model, because it can be destroyed while they wait. Their
 * outcome reaches the user as a snack bar or as previewReady.
 */
#include "features/admin/ReportsModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"
#include "features/admin/ReportInspectorView.h"
#include "features/admin/ReportLabels.h"
#include "features/admin/ReportsNotifier.h"

#include <QPointer>

namespace ch {

namespace {
// The order here is the order of the filter options. The empty first entry stands for no filter
// and is labelled "All".
const QStringList statuses{QString(), QStringLiteral("pending"), QStringLiteral("under_review"), QStringLiteral("resolved"),
                           QStringLiteral("dismissed"), QStringLiteral("withdrawn")};
const QStringList categories{QString(), QStringLiteral("csam"), QStringLiteral("illegal_content"),
                             QStringLiteral("terrorism"), QStringLiteral("hate_speech"), QStringLiteral("harassment"),
                             QStringLiteral("spam"), QStringLiteral("misinformation"), QStringLiteral("other")};

QVariantMap infoRow(const QString& label, const QString& value)
{
    return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}
} // namespace

// The values that rebuild puts into a KeyedRow follow the order of these role names, so a role
// added or moved here must be added or moved there too.
ReportsModel::ReportsModel(QObject* parent)
    : QObject(parent),
      rows_({"reportId", "category", "status", "statusColor", "priorityColor", "entityLine", "reporter", "selected"})
{
}

// Defined here, where ReportsNotifier is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ReportsModel::~ReportsModel() = default;

ProviderContainer* ReportsModel::container()
{
    // Falls back to the application's container only when none was set, and keeps it for later
    // calls.
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

// Safe to repeat: an existing notifier is kept. Without a container it creates nothing, so callers
// check notifier_ again afterwards. The notifier is built on the container known at this moment,
// so a later setContainer does not move it to another one.
void ReportsModel::ensureNotifier()
{
    if (notifier_ || !container())
        return;
    notifier_ = std::make_unique<ReportsNotifier>(*container());
    // Whatever the notifier changes in its state, the rows and maps are derived again as a whole.
    connect(notifier_.get(), &NotifierBase::changed, this, &ReportsModel::rebuild);
    connect(notifier_.get(), &ReportsNotifier::openFailed, this, [](const QString& text) {
        ViewRoutines::instance()->showAppSnackBar(text, SnackBarOptions::error());
    });
}

void ReportsModel::componentComplete()
{
    ensureNotifier();
    // The first load runs from a microtask, by which time the model may be gone; the QPointer is
    // then null and nothing happens.
    scheduleMicrotask([self = QPointer<ReportsModel>(this)] {
        if (self)
            self->refresh();
    });
}

bool ReportsModel::loading() const { return notifier_ && notifier_->state().isLoading; }
bool ReportsModel::loadingMore() const { return notifier_ && notifier_->state().isLoadingMore; }
// A cursor left by the last page is the sign that another page can be asked for.
bool ReportsModel::hasMore() const { return notifier_ && notifier_->state().nextCursor.has_value(); }
bool ReportsModel::failed() const
{
    // An error while reports are listed does not count, so a failed next page leaves the list on
    // screen.
    return notifier_ && notifier_->state().error && notifier_->state().reports.isEmpty();
}
QString ReportsModel::statusFilter() const { return notifier_ ? notifier_->state().statusFilter : QString(); }
QString ReportsModel::categoryFilter() const { return notifier_ ? notifier_->state().categoryFilter : QString(); }
QString ReportsModel::selectedId() const { return notifier_ ? notifier_->state().selectedId() : QString(); }
bool ReportsModel::detailShown() const
{
    // openingId covers the time between the click and the arrival of the detail, when
    // selectedReport can still be empty.
    return notifier_ && (notifier_->state().selectedReport || notifier_->state().openingId);
}
bool ReportsModel::detailLoading() const { return notifier_ && notifier_->state().isLoadingDetail; }
bool ReportsModel::inspectorLoading() const { return notifier_ && notifier_->state().isLoadingInspector; }
bool ReportsModel::contextLoading() const { return notifier_ && notifier_->state().isLoadingContext; }

void ReportsModel::setStatusFilter(const QString& status)
{
    ensureNotifier();
    // Writing the current value again is ignored; otherwise it would start a needless reload,
    // since the notifier's setter loads the list itself.
    if (notifier_ && status != statusFilter())
        notifier_->setStatusFilter(status);
}

void ReportsModel::setCategoryFilter(const QString& category)
{
    ensureNotifier();
    if (notifier_ && category != categoryFilter())
        notifier_->setCategoryFilter(category);
}

QVariantList ReportsModel::statusOptions() const
{
    QVariantList out;
    for (const QString& s : statuses)
        out.append(QVariantMap{{QStringLiteral("value"), s},
                               {QStringLiteral("text"), s.isEmpty() ? tr("All") : reportlabels::statusLabel(s)}});
    return out;
}

QVariantList ReportsModel::categoryOptions() const
{
    QVariantList out;
    for (const QString& c : categories)
        out.append(QVariantMap{{QStringLiteral("value"), c},
                               {QStringLiteral("text"), c.isEmpty() ? tr("All") : reportlabels::categoryLabel(c)}});
    return out;
}

void ReportsModel::setLanguage(const QString& language)
{
    if (language_ == language)
        return;
    language_ = language;
    rebuild();
}

// A language code that starts with "de", such as "de-AT", selects German, and other codes select
// English. The time zone is read from the container on each call, so a rebuild formats with the
// zone valid at that moment.
AppDateFormatter ReportsModel::formatter()
{
    const bool german = language_.startsWith(QLatin1String("de"));
    return AppDateFormatter(Texts(german ? Language::German : Language::English), container()->read(timezoneProvider));
}

void ReportsModel::refresh()
{
    ensureNotifier();
    if (notifier_)
        startGuarded(notifier_->load(true));
}

void ReportsModel::loadMore()
{
    // No notifier is created here, because without a first page there is no cursor to continue
    // from. load(false) itself ignores the call while a list load runs or when no cursor is left.
    if (notifier_)
        startGuarded(notifier_->load(false));
}

void ReportsModel::open(const QString& reportId)
{
    ensureNotifier();
    if (notifier_)
        startGuarded(notifier_->selectReport(reportId));
}

void ReportsModel::close()
{
    if (notifier_)
        notifier_->clearSelection();
}

void ReportsModel::loadContext(const QString& cursor, const QString& direction)
{
    if (!notifier_)
        return;
    // The view passes plain strings, so an empty cursor or direction is turned into an absent
    // value here.
    startGuarded(notifier_->loadContext(cursor.isEmpty() ? std::nullopt : std::optional<QString>(cursor),
                                        direction.isEmpty() ? std::nullopt : std::optional<QString>(direction)));
}

void ReportsModel::requestPreview(const QString& attachmentId)
{
    if (notifier_)
        startGuarded(runPreview(attachmentId));
}

// The id is taken by value, because the coroutine goes on after the caller's reference may have
// ended.
QCoro::Task<void> ReportsModel::runPreview(QString attachmentId)
{
    // Taken before the wait, since members must not be touched afterwards unless the model still
    // exists.
    QPointer<ReportsModel> self(this);
    const std::optional<AttachmentPreview> preview = co_await notifier_->loadPreviewUrl(attachmentId);
    if (self)
        emit previewReady(attachmentId, preview ? preview->url : QString());
}

void ReportsModel::act(const QString& status, const QString& notes)
{
    // One action at a time, and only on a report whose detail has arrived; one still being opened
    // is not enough.
    if (!notifier_ || actionRunning_ || !notifier_->state().selectedReport)
        return;
    const QString trimmed = notes.trimmed();
    // The id is fixed now, so selecting another report during the request does not redirect the
    // action.
    startGuarded(runAction(notifier_->state().selectedId(), status,
                           trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)));
}

QCoro::Task<void> ReportsModel::runAction(QString reportId, QString status, std::optional<QString> notes)
{
    QPointer<ReportsModel> self(this);
    // A QCoro task runs at once up to its first suspension, so the flag is set before act returns
    // and a second click is turned away.
    actionRunning_ = true;
    emit changed();
    // The notifier answers a successful action only after reloading the list and, if still
    // selected, the report, so actionRunning_ stays true until then.
    const bool ok = co_await notifier_->actionReport(reportId, status, notes);
    if (!self)
        co_return;
    actionRunning_ = false;
    emit changed();
    if (ok)
        ViewRoutines::instance()->showAppSnackBar(tr("Report marked as %1").arg(status), SnackBarOptions::success());
    else
        ViewRoutines::instance()->showAppSnackBar(tr("Action failed"), SnackBarOptions::error());
}

void ReportsModel::escalate(const QString& authority)
{
    // The flag is separate from actionRunning_, so an escalation does not block an action, nor the
    // other way round.
    if (!notifier_ || escalationRunning_ || !notifier_->state().selectedReport)
        return;
    startGuarded(runEscalation(notifier_->state().selectedId(), authority));
}

QCoro::Task<void> ReportsModel::runEscalation(QString reportId, QString authority)
{
    QPointer<ReportsModel> self(this);
    escalationRunning_ = true;
    emit changed();
    const bool ok = co_await notifier_->escalate(reportId, authority);
    if (!self)
        co_return;
    escalationRunning_ = false;
    emit changed();
    if (ok)
        ViewRoutines::instance()->showAppSnackBar(tr("Escalated to %1").arg(authority), SnackBarOptions::success());
    else
        ViewRoutines::instance()->showAppSnackBar(tr("Escalation failed"), SnackBarOptions::error());
}

// Derives everything the view draws from the notifier's state. It runs on each change of that
// state and on a change of language, and emits changed last, when the rows and all three maps
// agree with each other.
void ReportsModel::rebuild()
{
    if (!notifier_)
        return;
    const ReportsState& s = notifier_->state();
    const QString selected = s.selectedId();
    QList<KeyedRow> rows;
    rows.reserve(s.reports.size());
    // The report id serves as the row key; the notifier lists a report once, so the keys do not
    // collide. The entity line of type "user" with id "1234567890" reads "user · 12345678…".
    for (const AdminReport& r : s.reports)
        rows.append(KeyedRow{r.reportId,
                             {r.reportId, reportlabels::categoryLabel(r.category), reportlabels::statusLabel(r.status),
                              reportlabels::statusColor(r.status), reportlabels::priorityColor(r.priority),
                              r.entityType + QStringLiteral(" · ") + reportlabels::shortId(r.entityId),
                              r.reporterHandle.value_or(QString()), r.reportId == selected}});
    rows_.apply(std::move(rows));

    // Emptied first, so that after closing, or while the inspection is still on its way, no data
    // of an earlier report remains.
    detail_.clear();
    inspector_.clear();
    context_.clear();
    if (s.selectedReport) {
        const AdminReportDetail& d = *s.selectedReport;
        const AppDateFormatter fmt = formatter();
        const auto when = [&fmt](const DateTime& t) {
            return fmt.formatDate(t.toQDateTime()) + QLatin1Char(' ') + fmt.formatTime(t.toQDateTime());
        };
        // These rows are always present; the optional ones below appear only when the report has
        // the value, and detail and notes also only when they are not empty.
        QVariantList info{infoRow(tr("Category"), reportlabels::categoryLabel(d.category)),
                          infoRow(tr("Entity type"), d.entityType), infoRow(tr("Entity ID"), d.entityId)};
        if (d.reporterHandle)
            info.append(infoRow(tr("Reporter"), *d.reporterHandle));
        info.append(infoRow(tr("Priority"), QString::number(d.priority)));
        info.append(infoRow(tr("Created"), when(d.createdAt)));
        if (d.detail && !d.detail->isEmpty())
            info.append(infoRow(tr("Detail"), *d.detail));
        if (d.assignedTo)
            info.append(infoRow(tr("Assigned to"), *d.assignedTo));
        if (d.reviewedBy)
            info.append(infoRow(tr("Reviewed by"), *d.reviewedBy));
        if (d.actionTaken)
            info.append(infoRow(tr("Action taken"), *d.actionTaken));
        if (d.actionNotes && !d.actionNotes->isEmpty())
            info.append(infoRow(tr("Notes"), *d.actionNotes));
        if (d.preserveUntil)
            info.append(infoRow(tr("Preserve until"), when(*d.preserveUntil)));
        QStringList escalations;
        for (const QJsonObject& a : d.authorities) {
            // The submission time is shown as the text the server sent, not run through the
            // formatter. A missing key gives an empty text here.
            QString line = a.value(QStringLiteral("authority")).toString() + tr(" — submitted: ")
                         + a.value(QStringLiteral("submitted_at")).toString();
            // A null or missing reference is not a string, so the line then ends after the time.
            if (a.value(QStringLiteral("reference")).isString())
                line += tr(" · ref: ") + a.value(QStringLiteral("reference")).toString();
            escalations.append(line);
        }
        // The raw status goes along with its label, as the label is translated and cannot be
        // compared against.
        detail_ = QVariantMap{
            {QStringLiteral("reportId"), d.reportId},
            {QStringLiteral("title"), tr("Report %1").arg(reportlabels::shortId(d.reportId))},
            {QStringLiteral("status"), d.status},
            {QStringLiteral("statusLabel"), reportlabels::statusLabel(d.status)},
            {QStringLiteral("statusColor"), reportlabels::statusColor(d.status)},
            {QStringLiteral("rows"), info},
            {QStringLiteral("escalations"), escalations},
            {QStringLiteral("open"), d.isOpenForHandling()},
            {QStringLiteral("pending"), d.status == QLatin1String("pending")},
        };
        // The notifier publishes the detail before the inspection, so the first rebuild after
        // opening leaves this map empty and a later one fills it.
        if (s.inspector)
            inspector_ = reportInspectorView(*s.inspector, d, fmt);
        if (s.contextPage)
            context_ = reportContextView(*s.contextPage, fmt);
    }
    emit changed();
}

} // namespace ch
