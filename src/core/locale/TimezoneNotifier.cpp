/*
 * Holds the chosen time zone id as state: the constructor queues a load of the stored id, and
 * setTimezone overrides it.
 */
#include "core/locale/TimezoneNotifier.h"

#include "core/state/Microtask.h"

namespace ch {

TimezoneNotifier::TimezoneNotifier(Ref& ref)
    : Notifier(std::nullopt)
    , store_(ref.read(preferenceStoreProvider))
{
    scheduleMicrotask([this, alive = aliveToken()] {
        // The token is tested first, since changedByUser_ and store_ belong to a notifier that may
        // be gone by then.
        if (!alive || changedByUser_)
            return;
        if (const std::optional<QString> id = store_->getString(kPreferenceKey))
            setState(*id);
    });
}

void TimezoneNotifier::setTimezone(const std::optional<QString>& id)
{
    changedByUser_ = true;
    setState(id);
    if (id)
        store_->setString(kPreferenceKey, *id);
    else
        store_->remove(kPreferenceKey);
}

} // namespace ch
