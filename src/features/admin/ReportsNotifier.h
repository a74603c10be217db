#pragma once

#include "core/state/Notifier.h"
#include "features/admin/ReportsState.h"
#include "models/AdminStorage.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ch {

class AdminApi;
class ProviderContainer;

// The reports queue and the open report, for as long as the reports tool is on screen.
//
// A refresh always wins: one asked for while a page loads (a filter change, above all) starts at
// once and the older answer is dropped, so the list always matches the filters shown. Opening a
// report takes the previous one off screen until the new one arrives, so no action can hit a
// report the operator has left; the last report asked for wins over answers arriving out of
// order, and inspect and context answers apply only to the report they were asked for.
class ReportsNotifier : public Notifier<ReportsState> {
    Q_OBJECT
public:
    explicit ReportsNotifier(ProviderContainer& container, QObject* parent = nullptr);

    QCoro::Task<void> load(bool refresh = false);
    void setStatusFilter(const QString& status);
    void setCategoryFilter(const QString& category);
    QCoro::Task<void> selectReport(QString reportId);
    void clearSelection();
    QCoro::Task<void> loadContext(std::optional<QString> cursor, std::optional<QString> direction);
    // None without an open report or on any failure.
    QCoro::Task<std::optional<AttachmentPreview>> loadPreviewUrl(QString attachmentId);
    // True when the status change was accepted; then the list and the report are fetched again.
    QCoro::Task<bool> actionReport(QString reportId, QString status, std::optional<QString> notes);
    QCoro::Task<bool> escalate(QString reportId, QString authority);

signals:
    // A report could not be opened (or fetched again); the text is for the operator.
    void openFailed(const QString& text);

private:
    std::unique_ptr<AdminApi> api();

    ProviderContainer& container_;
    int listGeneration_ = 0;
    int detailGeneration_ = 0;
    int contextGeneration_ = 0;
};

} // namespace ch
