#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminCompliance.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// Users' export and erasure requests, filtered by kind and status, with approving (after the
// operator confirmed it) and rejecting a pending one. A request's controls stay disabled while
// its review runs; of overlapping loads only the newest is shown.
class DataRequestsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* requests READ requests CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString kindFilter READ kindFilter WRITE setKindFilter NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY changed)
    Q_PROPERTY(QVariantList kindOptions READ kindOptions CONSTANT)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit DataRequestsModel(QObject* parent = nullptr);

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* requests() { return &rows_; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    QString kindFilter() const { return kind_; }
    void setKindFilter(const QString& kind);
    QString statusFilter() const { return status_; }
    void setStatusFilter(const QString& status);
    QVariantList kindOptions() const;
    QVariantList statusOptions() const;
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    QCoro::Task<void> load();
    // The failure text, none on success.
    QCoro::Task<std::optional<QString>> review(QString requestId, bool approve, std::optional<QString> note);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void approve(const QString& requestId);
    // The note as typed; empty sends none.
    Q_INVOKABLE void reject(const QString& requestId, const QString& note);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    ProviderContainer* container();
    void rebuild();
    QCoro::Task<void> runReview(QString requestId, bool approve, std::optional<QString> note);

    ProviderContainer* container_ = nullptr;
    KeyedListModel rows_;
    QList<AdminDataRequest> list_;
    QSet<QString> busy_;
    bool loading_ = true;
    QString error_;
    QString kind_;
    QString status_;
    QString language_ = QStringLiteral("en");
    int generation_ = 0;
};

} // namespace ch
