#pragma once

#include "models/AdminFleet.h"
#include "models/Diagnostics.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ProviderContainer;

// The detail of one fleet node: its metric history over the chosen window, the self-test with
// the datastore snapshot, and the global service's configuration for its own instances. Only the
// answer of the newest metrics request lands, and a window whose load failed shows no points of
// another window.
class NodeDetailModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString nodeId MEMBER nodeId_ NOTIFY changed)
    // "1h", "24h" or "7d".
    Q_PROPERTY(QString window READ window WRITE setWindow NOTIFY changed)
    Q_PROPERTY(bool metricsLoading READ metricsLoading NOTIFY changed)
    Q_PROPERTY(bool hasPoints READ hasPoints NOTIFY pointsChanged)
    Q_PROPERTY(bool selfTestLoading READ selfTestLoading NOTIFY changed)
    Q_PROPERTY(QString selfTestError READ selfTestError NOTIFY changed)
    Q_PROPERTY(bool hasSelfTest READ hasSelfTest NOTIFY changed)
    // One map per check: name, passed, error, duration.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    // The datastore card's lines (see FleetRules::datastoreLines).
    Q_PROPERTY(QVariantList datastore READ datastore NOTIFY changed)
public:
    explicit NodeDetailModel(QObject* parent = nullptr);
    ~NodeDetailModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    QString window() const { return window_; }
    void setWindow(const QString& window);
    bool metricsLoading() const { return metricsLoading_; }
    bool hasPoints() const { return !points_.isEmpty(); }
    bool selfTestLoading() const { return selfTestLoading_; }
    QString selfTestError() const { return selfTestError_; }
    bool hasSelfTest() const { return selfTest_.has_value(); }
    QVariantList results() const;
    QVariantList datastore() const;
    const QList<NodeMetricPoint>& points() const { return points_; }

    // The chart points of one series ("cpu", "ram", "disk" or "ping"): x in epoch milliseconds;
    // points without that value are left out.
    QList<QPointF> series(const QString& metric) const;
    // The last value rounded with its unit, "—" for an empty series.
    Q_INVOKABLE QString lastText(const QString& metric) const;

    Q_INVOKABLE void loadMetrics();
    Q_INVOKABLE void loadSelfTest();
    Q_INVOKABLE void showConfig();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void pointsChanged();
    // The redacted configuration, one map (key, value) per entry.
    void configReady(const QVariantList& entries);

private:
    QCoro::Task<void> runMetrics(QString nodeId, QString window);
    QCoro::Task<void> runSelfTest(QString nodeId);
    QCoro::Task<void> runConfig();
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    QString nodeId_;
    QString window_ = QStringLiteral("24h");
    bool metricsLoading_ = false;
    QList<NodeMetricPoint> points_;
    QString pointsWindow_;
    int metricsGeneration_ = 0;
    bool selfTestLoading_ = false;
    QString selfTestError_;
    std::optional<diagnostics::SelfTestResponse> selfTest_;
};

} // namespace ch
