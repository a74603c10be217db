#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminCompliance.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The retention registry: entries of deleted content with their holds, paged by offset and
// filtered, and the purge that removes an entry's content for good. A filter change while a page
// loads starts over at once (the older answer is dropped), so the list matches the filters shown.
class RetentionModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* entries READ entries CONSTANT)
    Q_PROPERTY(QString unreachableText READ unreachableText NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString entityTypeFilter READ entityTypeFilter WRITE setEntityType NOTIFY changed)
    Q_PROPERTY(QString holdStatusFilter READ holdStatusFilter WRITE setHoldStatus NOTIFY changed)
    Q_PROPERTY(bool includePurged READ includePurged WRITE setIncludePurged NOTIFY changed)
    Q_PROPERTY(QString authorFilter READ authorFilter WRITE setAuthorFilter NOTIFY changed)
    Q_PROPERTY(QVariantList entityTypeOptions READ entityTypeOptions CONSTANT)
    Q_PROPERTY(QVariantList holdStatusOptions READ holdStatusOptions CONSTANT)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit RetentionModel(QObject* parent = nullptr);

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* entries() { return &rows_; }
    const QList<RetentionEntry>& held() const { return entries_; }
    QString unreachableText() const;
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    QString error() const { return error_; }
    QString entityTypeFilter() const { return entityType_; }
    void setEntityType(const QString& value);
    QString holdStatusFilter() const { return holdStatus_; }
    void setHoldStatus(const QString& value);
    bool includePurged() const { return includePurged_; }
    void setIncludePurged(bool value);
    QString authorFilter() const { return author_; }
    void setAuthorFilter(const QString& value);
    QVariantList entityTypeOptions() const;
    QVariantList holdStatusOptions() const;
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    QCoro::Task<void> load(bool refresh);
    // The updated entry on success; the failure text otherwise.
    QCoro::Task<std::optional<QString>> purgeEntry(QString entryId, bool legalCleared, bool override);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    // After the purge dialog; shows the outcome in a snack bar.
    Q_INVOKABLE void purge(const QString& entryId, bool legalCleared, bool override);
    // What the purge dialog of an entry offers: showOverride, showLegalCleared.
    Q_INVOKABLE QVariantMap purgeRule(const QString& entryId) const;
    Q_INVOKABLE bool purgeAllowed(const QString& entryId, bool overrideTicked, bool legalClearedTicked) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    ProviderContainer* container();
    const RetentionEntry* entry(const QString& entryId) const;
    void rebuild();
    QCoro::Task<void> runPurge(QString entryId, bool legalCleared, bool override);

    ProviderContainer* container_ = nullptr;
    KeyedListModel rows_;
    QList<RetentionEntry> entries_;
    QStringList unreachable_;
    bool loading_ = false;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    QString error_;
    QString entityType_;
    QString holdStatus_;
    bool includePurged_ = false;
    QString author_;
    QString language_ = QStringLiteral("en");
    int generation_ = 0;
};

} // namespace ch
