/*
 * Runs the report requests of the admin API and keeps their results in one ReportsState. A request
 * typically copies the state, marks it as loading, waits, and then changes a fresh copy. Separate
 * generation counters for list, detail and context let an answer overtaken by a newer request be
 * dropped, and an alive token guards against the notifier having been destroyed during the wait.
 * Actions and escalations reload what they affect through the same load and selectReport the view
 * uses.
 */
#include "features/admin/ReportsNotifier.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"

#include <QCoreApplication>
#include <QSet>

namespace ch {

ReportsNotifier::ReportsNotifier(ProviderContainer& container, QObject* parent)
    : Notifier<ReportsState>(ReportsState{}, parent), container_(container)
{
}

std::unique_ptr<AdminApi> ReportsNotifier::api()
{
    return container_.read(apiClientProvider)->admin();
}

QCoro::Task<void> ReportsNotifier::load(bool refresh)
{
    const AliveToken alive = aliveToken();
    ReportsState s = state();
    // A refresh is let through even while another load runs; a next page needs an idle list and a
    // cursor.
    if (!refresh && (s.isLoading || s.isLoadingMore || !s.nextCursor))
        co_return;
    // A refresh opens a new generation, while a next page joins the current one. If a page started
    // in generation 4 is still under way when a filter change makes it 5, its answer is discarded.
    const int generation = refresh ? ++listGeneration_ : listGeneration_;
    const std::optional<QString> cursor = refresh ? std::nullopt : s.nextCursor;
    if (refresh) {
        s.isLoading = true;
        s.isLoadingMore = false;
        // With the cursor gone no next page can start during the refresh. The old reports stay
        // listed until the new ones arrive.
        s.nextCursor.reset();
        s.error.reset();
    } else {
        s.isLoadingMore = true;
    }
    setState(s);
    const std::optional<QString> status = s.statusFilter.isEmpty() ? std::nullopt : std::optional<QString>(s.statusFilter);
    const std::optional<QString> category =
        s.categoryFilter.isEmpty() ? std::nullopt : std::optional<QString>(s.categoryFilter);
    std::optional<AdminReportPage> page;
    std::exception_ptr failure;
    try {
        // Held in the coroutine frame, so the API object lives until the awaited call has
        // finished.
        std::unique_ptr<AdminApi> admin = api();
        // Category, cursor and status are passed with the same type, so swapping them would still
        // compile.
        page = AdminReportPage::fromJson(co_await admin->listReports(category, cursor, status));
    } catch (...) {
        // Kept rather than handled at once, so that the check below comes first and an outdated
        // failure does not write an error.
        failure = std::current_exception();
    }
    // The token is tested first, because listGeneration_ may be read only while the notifier
    // exists.
    if (!alive || generation != listGeneration_)
        co_return;
    // Taken anew: the selection may have changed during the wait, and writing back the earlier
    // copy would undo that.
    ReportsState next = state();
    next.isLoading = false;
    next.isLoadingMore = false;
    // The listed reports and the cursor are left alone, so a failed next page can be requested
    // again.
    if (!page) {
        next.error = errorTextFor(failure, QCoreApplication::translate("ReportsTab", "Could not load reports — please try again"));
        setState(std::move(next));
        co_return;
    }
    if (refresh)
        next.reports.clear();
    // A page that repeats a report already listed (the queue moved meanwhile) adds it once.
    QSet<QString> seen;
    for (const AdminReport& r : std::as_const(next.reports))
        seen.insert(r.reportId);
    for (AdminReport& r : page->reports)
        if (!seen.contains(r.reportId)) {
            seen.insert(r.reportId);
            next.reports.append(std::move(r));
        }
    next.nextCursor = page->nextCursor;
    next.error.reset();
    setState(std::move(next));
}

// The filter is stored before the load, which reads it from the state; the refresh then makes
// answers for the old filter outdated.
void ReportsNotifier::setStatusFilter(const QString& status)
{
    ReportsState s = state();
    s.statusFilter = status;
    setState(std::move(s));
    startGuarded(load(true));
}

void ReportsNotifier::setCategoryFilter(const QString& category)
{
    ReportsState s = state();
    s.categoryFilter = category;
    setState(std::move(s));
    startGuarded(load(true));
}

// Opens a report in two steps: the detail is published as soon as it arrives, then the inspection
// is fetched and added.
QCoro::Task<void> ReportsNotifier::selectReport(QString reportId)
{
    const AliveToken alive = aliveToken();
    const int generation = ++detailGeneration_;
    // Context requests of the report shown before are made outdated too.
    ++contextGeneration_;
    ReportsState s = state();
    s.isLoadingDetail = true;
    s.openingId = reportId;
    s.inspector.reset();
    s.isLoadingInspector = false;
    s.contextPage.reset();
    s.isLoadingContext = false;
    // Reloading the same report, as after an action, keeps its detail on screen until the new one
    // arrives.
    if (s.selectedReport && s.selectedReport->reportId != reportId)
        s.selectedReport.reset();
    setState(std::move(s));

    std::optional<AdminReportDetail> detail;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = api();
        detail = AdminReportDetail::fromJson(co_await admin->getReport(reportId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != detailGeneration_)
        co_return;
    ReportsState next = state();
    next.isLoadingDetail = false;
    next.openingId.reset();
    if (!detail) {
        // Also a report that went away while open: it leaves the screen rather than stay
        // actionable under a stale status.
        const QString text =
            errorTextFor(failure, QCoreApplication::translate("ReportsTab", "Could not open the report — please try again"));
        next.error = text;
        next.selectedReport.reset();
        setState(std::move(next));
        emit openFailed(text);
        co_return;
    }
    next.selectedReport = std::move(*detail);
    next.isLoadingInspector = true;
    setState(std::move(next));

    std::optional<ReportInspector> inspector;
    try {
        std::unique_ptr<AdminApi> admin = api();
        inspector = reportInspectorFromJson(co_await admin->inspectReport(reportId));
    } catch (...) {
    }
    // The report may have been closed or replaced while the inspection was loading. A failed
    // inspection gets past this check with an empty value, which ends the loading state without an
    // error text.
    if (!alive || generation != detailGeneration_ || state().selectedId() != reportId)
        co_return;
    ReportsState done = state();
    done.isLoadingInspector = false;
    done.inspector = std::move(inspector);
    setState(std::move(done));
}

void ReportsNotifier::clearSelection()
{
    // Answers still under way become outdated and cannot reopen the report. As they no longer
    // write anything, the loading flags have to be cleared here.
    ++detailGeneration_;
    ++contextGeneration_;
    ReportsState s = state();
    s.selectedReport.reset();
    s.openingId.reset();
    s.isLoadingDetail = false;
    s.inspector.reset();
    s.isLoadingInspector = false;
    s.contextPage.reset();
    s.isLoadingContext = false;
    setState(std::move(s));
}

QCoro::Task<void> ReportsNotifier::loadContext(std::optional<QString> cursor, std::optional<QString> direction)
{
    const AliveToken alive = aliveToken();
    const QString reportId = state().selectedId();
    if (reportId.isEmpty())
        co_return;
    // Only the latest context request counts, so quick paging cannot end on an earlier page.
    const int generation = ++contextGeneration_;
    ReportsState s = state();
    s.isLoadingContext = true;
    setState(std::move(s));
    std::optional<ReportContextPage> page;
    try {
        std::unique_ptr<AdminApi> admin = api();
        page = ReportContextPage::fromJson(co_await admin->getReportContext(reportId, cursor, direction));
    } catch (...) {
    }
    if (!alive || generation != contextGeneration_ || state().selectedId() != reportId)
        co_return;
    ReportsState next = state();
    next.isLoadingContext = false;
    // A new page replaces the previous one, and a failed request leaves the previous one in place.
    if (page)
        next.contextPage = std::move(page);
    setState(std::move(next));
}

// Changes no state and touches no member after the wait, so it needs neither a token nor a
// generation. No open report and a failed request both give an empty result.
QCoro::Task<std::optional<AttachmentPreview>> ReportsNotifier::loadPreviewUrl(QString attachmentId)
{
    const QString reportId = state().selectedId();
    if (reportId.isEmpty())
        co_return std::nullopt;
    try {
        std::unique_ptr<AdminApi> admin = api();
        AttachmentPreview preview = co_await admin->reportPreviewUrl(reportId, attachmentId);
        co_return preview;
    } catch (...) {
        co_return std::nullopt;
    }
}

// True means that the server accepted the action; a reload that fails afterwards does not alter
// the answer.
QCoro::Task<bool> ReportsNotifier::actionReport(QString reportId, QString status, std::optional<QString> notes)
{
    const AliveToken alive = aliveToken();
    try {
        std::unique_ptr<AdminApi> admin = api();
        co_await admin->actionReport(reportId, notes, status);
    } catch (...) {
        co_return false;
    }
    if (!alive)
        co_return true;
    // The new status may no longer fit the active filter, so the list is fetched again from its
    // first page.
    co_await load(true);
    // The token is tested again because the reload was another wait, and the user may have moved
    // to a different report by now.
    if (alive && state().selectedId() == reportId)
        co_await selectReport(reportId);
    co_return true;
}

QCoro::Task<bool> ReportsNotifier::escalate(QString reportId, QString authority)
{
    const AliveToken alive = aliveToken();
    try {
        std::unique_ptr<AdminApi> admin = api();
        (void)co_await admin->escalateReport(reportId, authority);
    } catch (...) {
        co_return false;
    }
    // Only the report is reloaded, which brings its new list of authorities; the queue stays as it
    // is.
    if (alive && state().selectedId() == reportId)
        co_await selectReport(reportId);
    co_return true;
}

} // namespace ch
