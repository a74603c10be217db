#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminFleet.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The fleet panel: every node grouped by cluster, and the one node whose detail is open. A reload
// re-points the open detail to the fresh record of its node, or closes it when the node is gone.
class FleetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The open node's id; empty while the list is shown.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // The open node's figures for the detail's header and overview.
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
public:
    explicit FleetModel(QObject* parent = nullptr);
    ~FleetModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    int count() const { return int(nodes_.size()); }
    QString selectedId() const { return selectedId_; }
    QVariantMap selected() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void openDetail(const QString& nodeId);
    Q_INVOKABLE void closeDetail();
    // The heading of a group key, in upper case.
    Q_INVOKABLE QString headingOf(const QString& groupKey) const { return headings_.value(groupKey); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<void> runLoad();
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    KeyedListModel rows_;
    QList<FleetNode> nodes_;
    QHash<QString, QString> headings_;
    bool loading_ = false;
    QString error_;
    QString selectedId_;
    QString language_ = QStringLiteral("en");
};

} // namespace ch
