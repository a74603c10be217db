/*
 * Loads one node's metric history, its self-test and the service configuration in coroutines, and
 * shapes the answers for QML. loadMetrics(), loadSelfTest() and showConfig() check for a container
 * before they start a guarded task. After its await, the task touches the members again only once
 * a QPointer shows that the model still lives. Metrics requests also carry a generation number, so
 * that a slow early answer can't replace a later one. The readers, such as series() and results(),
 * rebuild their values from the stored answer on every call.
 */
#include "features/admin/NodeDetailModel.h"

#include "features/admin/AdminNotifier.h"
#include "features/admin/FleetRules.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/services/DiagnosticsService.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"

#include <QPointer>
#include <QVariantMap>

#include <cmath>

namespace ch {

NodeDetailModel::NodeDetailModel(QObject* parent) : QObject(parent) {}

NodeDetailModel::~NodeDetailModel() = default;

ProviderContainer* NodeDetailModel::container()
{
    // A container given through setContainer() wins; otherwise the application's one is looked up
    // and remembered. The result is null while neither exists, so callers test it before use.
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void NodeDetailModel::componentComplete()
{
    // The loads run from a microtask, after this call has returned, and the model may be gone by
    // then; hence the QPointer. Writing nodeId later only emits changed(), so a new id needs its
    // own calls of the two loads.
    scheduleMicrotask([self = QPointer<NodeDetailModel>(this)] {
        if (!self)
            return;
        self->loadSelfTest();
        self->loadMetrics();
    });
}

void NodeDetailModel::setWindow(const QString& window)
{
    // Choosing the current window again sends no request; a refresh of the same window goes
    // through loadMetrics().
    if (window == window_)
        return;
    window_ = window;
    emit changed();
    loadMetrics();
}

void NodeDetailModel::loadMetrics()
{
    if (container() && !nodeId_.isEmpty())
        startGuarded(runMetrics(nodeId_, window_));
}

// The strings are taken by value so that they live in the coroutine frame: nodeId_ and window_ may
// change, or vanish with the model, while the request is under way.
QCoro::Task<void> NodeDetailModel::runMetrics(QString nodeId, QString window)
{
    QPointer<NodeDetailModel> self(this);
    // Choosing "24h" and then "7d" gives, say, generations 1 and 2. If the "24h" answer comes
    // last, its 1 no longer equals 2 and it is dropped.
    const int generation = ++metricsGeneration_;
    metricsLoading_ = true;
    emit changed();
    std::optional<NodeMetricsResponse> answer;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        answer = NodeMetricsResponse::fromJson(co_await admin->getNodeMetrics(nodeId, window));
    } catch (...) {
    }
    // The life check has to come first, because metricsGeneration_ is itself a member. An
    // overtaken request leaves metricsLoading_ set, since the newer one is still running and
    // clears it.
    if (!self || generation != metricsGeneration_)
        co_return;
    metricsLoading_ = false;
    // A failure while points of the same window are shown keeps them: with "24h" on screen, a
    // failed "24h" refresh changes nothing, while a failed "7d" load clears the chart.
    if (answer) {
        points_ = answer->points;
        pointsWindow_ = window;
        emit pointsChanged();
    } else if (pointsWindow_ != window && !points_.isEmpty()) {
        // The points on screen belong to another window than the chip now highlighted.
        points_.clear();
        pointsWindow_.clear();
        emit pointsChanged();
    }
    emit changed();
}

void NodeDetailModel::loadSelfTest()
{
    if (!container() || nodeId_.isEmpty() || selfTestLoading_)
        return;
    startGuarded(runSelfTest(nodeId_));
}

QCoro::Task<void> NodeDetailModel::runSelfTest(QString nodeId)
{
    QPointer<NodeDetailModel> self(this);
    selfTestLoading_ = true;
    selfTestError_.clear();
    emit changed();
    std::optional<diagnostics::SelfTestResponse> answer;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        answer = diagnostics::SelfTestResponse::fromJson(co_await admin->getNodeSelfTest(nodeId));
    } catch (...) {
        // The exception is kept because its text is built after the catch block, once the model is
        // known to live.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    selfTestLoading_ = false;
    // A failed run keeps the previous self-test, so hasSelfTest() and an error text can both be
    // set.
    if (answer)
        selfTest_ = answer;
    else
        selfTestError_ = adminFailureText(failure);
    emit changed();
}

QVariantList NodeDetailModel::results() const
{
    QVariantList out;
    if (!selfTest_)
        return out;
    for (const diagnostics::SelfTestResult& r : selfTest_->results())
        out.append(QVariantMap{{QStringLiteral("name"), r.name()},
                               {QStringLiteral("passed"), r.passed()},
                               {QStringLiteral("error"), r.error().value_or(QString())},
                               {QStringLiteral("duration"), QString::number(r.durationMs(), 'f', 1) + QStringLiteral(" ms")}});
    return out;
}

QVariantList NodeDetailModel::datastore() const
{
    return FleetRules::datastoreLines(selfTest_ ? selfTest_->datastore() : std::nullopt);
}

QList<QPointF> NodeDetailModel::series(const QString& metric) const
{
    QList<QPointF> out;
    out.reserve(points_.size());
    for (const NodeMetricPoint& p : points_) {
        std::optional<double> v;
        if (metric == QLatin1String("cpu"))
            v = p.cpuPercent;
        else if (metric == QLatin1String("ram"))
            v = p.ramPercent;
        else if (metric == QLatin1String("disk"))
            v = p.diskPercent;
        else if (p.pingMs)
            v = double(*p.pingMs);
        // A sample without this value gives no point rather than a zero, so a series may be
        // shorter than points_. Any metric name other than the first three reads the ping.
        if (v)
            out.append(QPointF(double(p.ts.toQDateTime().toMSecsSinceEpoch()), *v));
    }
    return out;
}

QString NodeDetailModel::lastText(const QString& metric) const
{
    const QList<QPointF> s = series(metric);
    if (s.isEmpty())
        return QStringLiteral("—");
    const QString unit = metric == QLatin1String("ping") ? QStringLiteral("ms") : QStringLiteral("%");
    // Takes the last point in stored order, without decimals: 41.6 for "cpu" gives "42 %".
    return QString::number(s.last().y(), 'f', 0) + QLatin1Char(' ') + unit;
}

void NodeDetailModel::showConfig()
{
    if (container())
        startGuarded(runConfig());
}

QCoro::Task<void> NodeDetailModel::runConfig()
{
    QPointer<NodeDetailModel> self(this);
    std::optional<diagnostics::ConfigResponse> answer;
    try {
        std::shared_ptr<DiagnosticsService> service = container()->read(diagnosticsServiceProvider);
        answer = co_await service->getConfig();
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!answer) {
        ViewRoutines::instance()->showAppSnackBar(tr("Failed to load config"), SnackBarOptions::error());
        co_return;
    }
    QVariantList entries;
    const QJsonObject config = answer->config();
    // Each value passes through FleetRules::configValue() with its key before it reaches the
    // signal; appending it.value() directly would bypass that step.
    for (auto it = config.begin(); it != config.end(); ++it)
        entries.append(QVariantMap{{QStringLiteral("key"), it.key()},
                                   {QStringLiteral("value"), FleetRules::configValue(it.key(), it.value())}});
    emit configReady(entries);
}

} // namespace ch
