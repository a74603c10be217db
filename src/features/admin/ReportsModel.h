/*
 * Declares the QML element behind the reports view. Properties read either the notifier's state
 * directly or the maps that rebuild prepared, and nearly all share the one signal changed. The
 * invokable methods return at once and their results arrive later through changed, previewReady or
 * a snack bar. A container has to be available, set or from the application, before the first load
 * can start.
 */
#pragma once

#include "core/state/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ch {

class ProviderContainer;
// Only declared here, so code that creates or deletes the notifier belongs in the source file.
class ReportsNotifier;
class AppDateFormatter;

// The reports tool: the queue with its filters and paging, the open report with its rows,
// escalations and inspection, the actions and the escalation. Everything the view draws comes
// ready from here (texts, colours, formatted times); the view decides nothing.
class ReportsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* reports READ reports CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    // A failure while no report is listed.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY changed)
    Q_PROPERTY(QString categoryFilter READ categoryFilter WRITE setCategoryFilter NOTIFY changed)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions NOTIFY changed)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // A report is open or being opened.
    Q_PROPERTY(bool detailShown READ detailShown NOTIFY changed)
    Q_PROPERTY(bool detailLoading READ detailLoading NOTIFY changed)
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)
    Q_PROPERTY(bool inspectorLoading READ inspectorLoading NOTIFY changed)
    Q_PROPERTY(QVariantMap inspector READ inspector NOTIFY changed)
    Q_PROPERTY(bool contextLoading READ contextLoading NOTIFY changed)
    Q_PROPERTY(QVariantMap context READ context NOTIFY changed)
    Q_PROPERTY(bool actionRunning READ actionRunning NOTIFY changed)
    Q_PROPERTY(bool escalationRunning READ escalationRunning NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit ReportsModel(QObject* parent = nullptr);
    ~ReportsModel() override;

    // Has to be called before the notifier is created, that is before componentComplete, a
    // refresh, an open or a filter change; the notifier keeps the container it was built with.
    void setContainer(ProviderContainer* container) { container_ = container; }
    // Null until a container was found; the model keeps ownership.
    ReportsNotifier* notifier() { return notifier_.get(); }

    // Points to a member, so the address stays the same for the model's whole life and only the
    // rows in it change.
    KeyedListModel* reports() { return &rows_; }
    bool loading() const;
    bool loadingMore() const;
    bool hasMore() const;
    bool failed() const;
    QString statusFilter() const;
    void setStatusFilter(const QString& status);
    QString categoryFilter() const;
    void setCategoryFilter(const QString& category);
    QVariantList statusOptions() const;
    QVariantList categoryOptions() const;
    QString selectedId() const;
    bool detailShown() const;
    bool detailLoading() const;
    // A copy of what the last rebuild stored; empty while no report is loaded.
    QVariantMap detail() const { return detail_; }
    bool inspectorLoading() const;
    QVariantMap inspector() const { return inspector_; }
    bool contextLoading() const;
    QVariantMap context() const { return context_; }
    bool actionRunning() const { return actionRunning_; }
    bool escalationRunning() const { return escalationRunning_; }
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void open(const QString& reportId);
    Q_INVOKABLE void close();
    // Empty texts stand for none.
    Q_INVOKABLE void loadContext(const QString& cursor, const QString& direction);
    // Answers with previewReady.
    Q_INVOKABLE void requestPreview(const QString& attachmentId);
    // Notes are trimmed; blanks send none.
    Q_INVOKABLE void act(const QString& status, const QString& notes);
    // After the operator confirmed the authority.
    Q_INVOKABLE void escalate(const QString& authority);

    // Required by QQmlParserStatus; the work waits for componentComplete, when the properties set
    // in QML have been assigned.
    void classBegin() override {}
    void componentComplete() override;

signals:
    // Carries no hint of what changed, so bindings on any property that names it are evaluated
    // again.
    void changed();
    // url is empty when no link came.
    void previewReady(const QString& attachmentId, const QString& url);

private:
    ProviderContainer* container();
    void ensureNotifier();
    void rebuild();
    AppDateFormatter formatter();
    // The coroutines take their arguments by value, because references would dangle once the
    // starting call has returned.
    QCoro::Task<void> runAction(QString reportId, QString status, std::optional<QString> notes);
    QCoro::Task<void> runEscalation(QString reportId, QString authority);
    QCoro::Task<void> runPreview(QString attachmentId);

    // Not owned; it has to outlive the notifier, which is built on a reference to it.
    ProviderContainer* container_ = nullptr;
    std::unique_ptr<ReportsNotifier> notifier_;
    KeyedListModel rows_;
    // These three maps are written by rebuild alone, and the latter two are filled only along with
    // detail_.
    QVariantMap detail_;
    QVariantMap inspector_;
    QVariantMap context_;
    // True from the start of the request until the reload that follows it has finished; act
    // refuses to start meanwhile.
    bool actionRunning_ = false;
    bool escalationRunning_ = false;
    // Decides the formatter's language; codes other than those starting with "de" format in
    // English.
    QString language_ = QStringLiteral("en");
};

} // namespace ch
