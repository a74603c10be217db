#pragma once

#include "models/AdminReports.h"

#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The state of the reports tool: the loaded queue pages, the filters and the open report with
// its inspection and context page. Replaced whole on every change.
struct ReportsState {
    QList<AdminReport> reports;
    std::optional<QString> nextCursor;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<QString> error;
    std::optional<AdminReportDetail> selectedReport;
    // The report being opened; while it loads no other report's detail is on screen.
    std::optional<QString> openingId;
    bool isLoadingDetail = false;
    QString statusFilter;
    QString categoryFilter;
    std::optional<ReportInspector> inspector;
    bool isLoadingInspector = false;
    std::optional<ReportContextPage> contextPage;
    bool isLoadingContext = false;

    QString selectedId() const { return selectedReport ? selectedReport->reportId : QString(); }
};

} // namespace ch
