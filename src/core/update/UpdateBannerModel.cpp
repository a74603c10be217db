/*
 * Mirrors the update notifier's boolean into a QML property: the constructor takes the present
 * value, then a listener passes on changes.
 */
#include "core/update/UpdateBannerModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/update/DesktopUpdateNotifier.h"
#include "core/update/Updater.h"

namespace ch {

UpdateBannerModel::UpdateBannerModel(QObject* parent) : QObject(parent)
{
    // Without an application container there is nothing to listen to, and ready_ stays false.
    if (!ProviderContainer::hasApp())
        return;
    ProviderContainer& container = ProviderContainer::app();
    ready_ = container.read(desktopUpdateProvider);
    subscription_ = container.listen(desktopUpdateProvider, [this](const bool*, const bool& next) {
        if (next == ready_)
            return;
        ready_ = next;
        emit readyChanged();
    });
}

void UpdateBannerModel::apply()
{
    startGuarded(applyUpdateAndRestart());
}

} // namespace ch
