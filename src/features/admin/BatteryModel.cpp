/*
 * Fetches the battery figures and shows them as preformatted text rows. load() starts run(), which
 * raises the loading flag, awaits the reply and then either sets the error text or replaces the
 * rows, signalling changed() at both ends.
 */
#include "features/admin/BatteryModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "models/AdminTelemetry.h"

#include <QPointer>

namespace ch {

BatteryModel::BatteryModel(QObject* parent)
    : QObject(parent), rows_({"platform", "build", "drain", "reconnects", "samples"})
{
}

ProviderContainer* BatteryModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void BatteryModel::componentComplete()
{
    scheduleMicrotask([self = QPointer<BatteryModel>(this)] {
        if (self)
            self->load();
    });
}

QString BatteryModel::drainText(std::optional<double> value)
{
    // A measured zero gives "0.0%", which keeps it distinct from the dash for a missing figure.
    return value ? QString::number(*value, 'f', 1) + QLatin1Char('%') : QStringLiteral("—");
}

QString BatteryModel::reconnectsText(std::optional<double> value)
{
    return value ? QString::number(*value, 'f', 1) : QStringLiteral("—");
}

void BatteryModel::load()
{
    // A call while a load is running is ignored, not queued.
    if (container() && !loading_)
        startGuarded(run());
}

QCoro::Task<void> BatteryModel::run()
{
    // The panel may be destroyed during the co_await, so no member may be touched afterwards until
    // this pointer has been checked.
    QPointer<BatteryModel> self(this);
    loading_ = true;
    error_.clear();
    emit changed();
    std::optional<BatteryStatsPage> page;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        page = BatteryStatsPage::fromJson(co_await admin->getBatteryStats());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    // No page means that the request or the parsing threw. The rows of an earlier load stay in
    // place beside the error.
    if (!page) {
        error_ = errorTextFor(failure, tr("Could not load battery stats — please try again"));
        emit changed();
        co_return;
    }
    QList<KeyedRow> rows;
    for (qsizetype i = 0; i < page->stats.size(); ++i) {
        const BatteryStatRow& r = page->stats[i];
        rows.append(KeyedRow{QString::number(i),
                             {r.platform, r.build, drainText(r.avgDropPctPerHour), reconnectsText(r.avgReconnects),
                              QString::number(r.sampleCount)}});
    }
    rows_.apply(std::move(rows));
    emit changed();
}

} // namespace ch
