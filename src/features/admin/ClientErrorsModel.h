#pragma once

#include "core/state/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ProviderContainer;
struct ClientErrorGroupDetail;

// The client errors panel: the error groups the service gathered, with sort and filters, one
// group's detail with its sample stack and recent events, and resolving or reopening a group.
// The list shows when no group is selected, the detail otherwise.
class ClientErrorsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* groups READ groups CONSTANT)
    Q_PROPERTY(ch::KeyedListModel* events READ events CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // "last_seen" or "count".
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
    // "all", "unresolved" or "resolved".
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString build MEMBER build_ NOTIFY changed)
    Q_PROPERTY(QString platform MEMBER platform_ NOTIFY changed)
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    Q_PROPERTY(bool detailLoading READ detailLoading NOTIFY changed)
    Q_PROPERTY(QString detailError READ detailError NOTIFY changed)
    // The open group's fields for the header (empty while none is loaded).
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit ClientErrorsModel(QObject* parent = nullptr);
    ~ClientErrorsModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* groups() { return &groups_; }
    KeyedListModel* events() { return &events_; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    QString sort() const { return sort_; }
    void setSort(const QString& sort);
    QString status() const;
    void setStatus(const QString& status);
    QString selected() const { return selected_.value_or(QString()); }
    bool detailLoading() const { return detailLoading_; }
    QString detailError() const { return detailError_; }
    QVariantMap detail() const { return detailMap_; }
    bool busy() const { return busy_; }
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void open(const QString& fingerprint);
    Q_INVOKABLE void closeDetail();
    // After the dialogs: resolve with the notes (trimmed; empty sends none), or reopen.
    Q_INVOKABLE void resolve(const QString& notes);
    Q_INVOKABLE void unresolve();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<void> runList();
    QCoro::Task<void> runDetail(QString fingerprint);
    QCoro::Task<void> runResolve(QString fingerprint, bool resolved, std::optional<QString> notes);
    ProviderContainer* container();
    void showDetail(const ClientErrorGroupDetail& d);

    ProviderContainer* container_ = nullptr;
    KeyedListModel groups_;
    KeyedListModel events_;
    bool loading_ = false;
    QString error_;
    QString sort_ = QStringLiteral("last_seen");
    std::optional<bool> resolved_ = false;
    QString build_;
    QString platform_;
    std::optional<QString> selected_;
    bool detailLoading_ = false;
    QString detailError_;
    QVariantMap detailMap_;
    bool busy_ = false;
    QString language_ = QStringLiteral("en");
    // Overlapping list loads: only the newest one's answer is shown.
    int listGeneration_ = 0;
};

} // namespace ch
