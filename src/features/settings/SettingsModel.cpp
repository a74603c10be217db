/*
 * Attaches a settings model to its container at most once and cancels its subscriptions on
 * destruction.
 */
#include "features/settings/SettingsModel.h"

#include "core/state/ProviderContainer.h"
#include "features/settings/SettingsLog.h"

namespace ch {

Q_LOGGING_CATEGORY(lcSettings, "corvidhall.settings")

SettingsModel::SettingsModel(QObject* parent) : QObject(parent) {}

SettingsModel::~SettingsModel()
{
    for (Subscription& s : subscriptions_)
        s.cancel();
}

void SettingsModel::attach()
{
    if (attached_)
        return;
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    if (!container_) {
        qCWarning(lcSettings) << "[settings] model without a provider container: it shows defaults and does nothing";
        return;
    }
    // Set before the hook runs, so isAttached() already holds inside it. changed() follows the
    // hook, so bindings reread what it prepared.
    attached_ = true;
    attached();
    emit changed();
}

} // namespace ch
