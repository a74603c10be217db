#pragma once

#include "features/admin/AdminStateView.h"

#include "core/state/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The audit log panel: the loaded entries as rows, in the service's order, 50 a page. Every
// creation starts again from the first page.
class AuditLogModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY stateChanged)
    // "en" or "de": the language of the relative times.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    explicit AuditLogModel(QObject* parent = nullptr);

    KeyedListModel* entries() { return &entries_; }
    bool loading();
    bool failed();
    bool loadingMore() { return state().isLoadingMoreAudit; }
    bool canLoadMore();
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();

    // The details as JSON indented by two spaces a level.
    static QString detailsText(const QJsonObject& details);

signals:
    void languageChanged();

protected:
    void stateUpdated() override;
    void firstLoad() override { refresh(); }

private:
    KeyedListModel entries_;
    QString language_ = QStringLiteral("en");
    // A page with nothing new while entries are still missing stops the paging.
    bool exhausted_ = false;
    qsizetype lastCount_ = 0;
    qsizetype countBeforeMore_ = 0;
    bool pendingMore_ = false;
};

} // namespace ch
