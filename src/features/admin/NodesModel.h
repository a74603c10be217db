#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ch {

class AdminApi;
class ProviderContainer;

// The clusters and nodes panel: every cluster with its nodes, the nodes outside every known
// cluster, and the changes to both. Every successful change reloads both lists; a failure is
// reported in a red snack bar and leaves them alone.
class NodesModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // One row per cluster; "nodes" holds that cluster's node maps.
    Q_PROPERTY(ch::KeyedListModel* clusters READ clusters CONSTANT)
    // The nodes without a cluster, and those whose cluster the list does not hold (so that
    // they can still be moved and keyed).
    Q_PROPERTY(QVariantList unassigned READ unassigned NOTIFY changed)
    // Every cluster as a drop-down item: value (id) and text (name).
    Q_PROPERTY(QVariantList clusterChoices READ clusterChoices NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit NodesModel(QObject* parent = nullptr);
    ~NodesModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* clusters() { return &clusters_; }
    QVariantList unassigned() const { return unassigned_; }
    QVariantList clusterChoices() const;
    bool loading() const { return loading_; }
    QString error() const { return error_; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void createCluster(const QString& name, const QString& ingressUrl, const QString& region);
    Q_INVOKABLE void updateCluster(const QString& clusterId, const QString& name, const QString& ingressUrl);
    Q_INVOKABLE void deleteCluster(const QString& clusterId);
    Q_INVOKABLE void addNode(const QString& clusterId, const QString& name);
    Q_INVOKABLE void renameNode(const QString& nodeId, const QString& name);
    // Nothing is sent without a cluster or for the node's own cluster.
    Q_INVOKABLE void moveNode(const QString& nodeId, const QString& clusterId, const QString& currentClusterId);
    // Blanks send nothing; a private key is refused before anything leaves the machine.
    Q_INVOKABLE void enrollKey(const QString& nodeId, const QString& pem);
    Q_INVOKABLE void copy(const QString& label, const QString& text);

    // Empty when the text may be sent as a node's public key, else why not.
    static QString publicKeyFault(const QString& pem);
    // Exactly "active" or "online".
    static bool isUp(const QString& status);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    // A node was added: the view shows its id for the node's configuration.
    void nodeCreated(const QString& nodeId);

private:
    QCoro::Task<void> runLoad();
    // Runs one change; success shows `done` (given the answer's id) and reloads, failure shows
    // `failedPrefix` with the failure.
    QCoro::Task<void> runAction(std::function<QCoro::Task<QString>(AdminApi&)> action,
                                std::function<QString(const QString&)> done, QString failedPrefix, bool nodeAdded);
    ProviderContainer* container();
    void show(const QList<Cluster>& clusters, const QList<CsNode>& nodes);

    ProviderContainer* container_ = nullptr;
    KeyedListModel clusters_;
    QList<Cluster> clusterList_;
    QVariantList unassigned_;
    bool loading_ = true;
    QString error_;
};

} // namespace ch
