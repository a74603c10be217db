/*
 * Fetches the fleet, keeps the nodes in nodes_ and flattens the groups from FleetRules into list
 * rows, with the headings held apart by group key. The open detail is remembered only as a node
 * id; selected looks it up in nodes_ at each read, so a reload refreshes the detail without
 * further steps. A failed load keeps nodes, rows and open detail as they were.
 */
#include "features/admin/FleetModel.h"

#include "features/admin/FleetRules.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"

#include <QPointer>

namespace ch {

// Names and values are matched by position: the row built in runLoad must list its values in this
// order.
FleetModel::FleetModel(QObject* parent)
    : QObject(parent),
      rows_({"nodeId", "groupKey", "statusLabel", "statusColor", "type", "typeColor", "host", "cpu", "ram", "ping",
             "errors", "version"})
{
}

FleetModel::~FleetModel() = default;

// Takes the application's container on first use unless one was set, and keeps it in container_,
// where the const selected can read it.
ProviderContainer* FleetModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void FleetModel::componentComplete()
{
    scheduleMicrotask([self = QPointer<FleetModel>(this)] {
        if (self)
            self->reload();
    });
}

void FleetModel::reload()
{
    if (container())
        startGuarded(runLoad());
}

QCoro::Task<void> FleetModel::runLoad()
{
    QPointer<FleetModel> self(this);
    loading_ = true;
    error_.clear();
    emit changed();
    std::optional<FleetResponse> fleet;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        fleet = FleetResponse::fromJson(co_await admin->getFleet());
    } catch (...) {
        failure = std::current_exception();
    }
    // The model can be destroyed while the request is under way, so this check must come before
    // members are used.
    if (!self)
        co_return;
    loading_ = false;
    if (!fleet) {
        error_ = errorTextFor(failure, tr("Could not load fleet metrics — please try again"));
        emit changed();
        co_return;
    }
    nodes_ = fleet->nodes;
    bool stillThere = false;
    QList<KeyedRow> rows;
    headings_.clear();
    // Rows are added group by group, which keeps the nodes of a cluster next to each other even
    // when the answer mixes them.
    for (const FleetGroup& g : FleetRules::groups(nodes_)) {
        headings_.insert(g.key, g.heading.toUpper());
        for (const FleetNode& n : g.nodes) {
            stillThere = stillThere || n.nodeId == selectedId_;
            // Guards the uses of latest below: without a reading, CPU, RAM and ping show a dash.
            const bool reading = n.latest.has_value();
            const QString ping = reading && n.latest->pingMs ? QString::number(*n.latest->pingMs) + QStringLiteral(" ms")
                                                             : QStringLiteral("—");
            rows.append(KeyedRow{n.nodeId,
                                 {n.nodeId, g.key, FleetRules::statusLabel(n.status), FleetRules::statusColor(n.status),
                                  n.type.toUpper(), FleetRules::typeColor(n.type), n.hostname.value_or(n.nodeId),
                                  FleetRules::percent(reading ? n.latest->cpuPercent : std::nullopt),
                                  FleetRules::percent(reading ? n.latest->ramPercent : std::nullopt), ping,
                                  FleetRules::errorBadge(n.errorCount24h), n.version.value_or(QString())}});
        }
    }
    rows_.apply(std::move(rows));
    // The node whose detail is open went away with this answer: back to the list.
    if (!stillThere)
        selectedId_.clear();
    emit changed();
}

void FleetModel::openDetail(const QString& nodeId)
{
    // The id isn't checked here; for an id not in nodes_, selected gives an empty map.
    selectedId_ = nodeId;
    emit changed();
}

void FleetModel::closeDetail()
{
    selectedId_.clear();
    emit changed();
}

QVariantMap FleetModel::selected() const
{
    for (const FleetNode& n : nodes_) {
        if (n.nodeId != selectedId_)
            continue;
        QString heartbeat = QStringLiteral("—");
        // container_ is read directly because container() isn't const; reload has called
        // container() before nodes can be loaded.
        if (n.lastHeartbeat && container_) {
            const bool german = language_.startsWith(QLatin1String("de"));
            const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                                       container_->read(timezoneProvider));
            const QDateTime at = n.lastHeartbeat->toQDateTime();
            heartbeat = fmt.formatDate(at) + QLatin1Char(' ') + fmt.formatTime(at);
        }
        // Unlike the list's badge, errors is the full count here, so 250 stays 250 instead of
        // "99+".
        return QVariantMap{
            {QStringLiteral("nodeId"), n.nodeId},
            {QStringLiteral("type"), n.type},
            {QStringLiteral("typeLabel"), n.type.toUpper()},
            {QStringLiteral("typeColor"), FleetRules::typeColor(n.type)},
            {QStringLiteral("host"), n.hostname.value_or(n.nodeId)},
            {QStringLiteral("statusLabel"), FleetRules::statusLabel(n.status)},
            {QStringLiteral("statusColor"), FleetRules::statusColor(n.status)},
            {QStringLiteral("version"), n.version.value_or(QStringLiteral("—"))},
            {QStringLiteral("uptime"), FleetRules::uptime(n.uptimeSecs)},
            {QStringLiteral("users"), n.connectedUsers ? QString::number(*n.connectedUsers) : QStringLiteral("—")},
            {QStringLiteral("heartbeat"), heartbeat},
            {QStringLiteral("errors"), n.errorCount24h},
        };
    }
    return {};
}

} // namespace ch
