/*
 * Turns the shared admin state into the texts and the storage share that the dashboard binds to;
 * reload has the notifier load the metrics anew.
 */
#include "features/admin/DashboardModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/services/FormatBytes.h"

#include <algorithm>

namespace ch {

namespace {
constexpr double storageScale = 107374182400.0; // 100 GiB
}

bool DashboardModel::loading()
{
    return state().isLoading && !state().metrics;
}

QString DashboardModel::error()
{
    return !state().metrics && state().metricsError ? *state().metricsError : QString();
}

// Takes a pointer to the count to show, so the counters share one rule: empty text until metrics
// have arrived, which keeps an unknown figure apart from a real 0.
QString DashboardModel::figure(qint64 AdminMetrics::*field)
{
    return state().metrics ? QString::number((*state().metrics).*field) : QString();
}

QString DashboardModel::storageText()
{
    return state().metrics ? formatBytes(state().metrics->totalStorageBytes) : QString();
}

double DashboardModel::storageFraction()
{
    if (!state().metrics)
        return 0;
    return std::clamp(double(state().metrics->totalStorageBytes) / storageScale, 0.0, 1.0);
}

void DashboardModel::reload()
{
    if (container())
        startGuarded(notifier().loadMetrics());
}

} // namespace ch
