#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"
#include "core/storage/PreferenceStore.h"

#include <QString>

#include <memory>
#include <optional>

namespace ch {

// The display time zone: an id of the zone table, or none (as "__device__") for the device's own
// zone. Kept under the preference "app_timezone"; absent means none.
class TimezoneNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT

public:
    static inline const QString kPreferenceKey = QStringLiteral("app_timezone");

    // Starts as none and reads the stored id in a microtask, published only while this notifier
    // is still current.
    explicit TimezoneNotifier(Ref& ref);

    // Publishes the id at once, then stores it, or removes the preference for none (the write is
    // not waited for).
    void setTimezone(const std::optional<QString>& id);

private:
    std::shared_ptr<PreferenceStore> store_;
    bool changedByUser_ = false; // a choice made before the load finished wins over it
};

inline const NotifierProvider<TimezoneNotifier> timezoneProvider{
    "timezoneProvider", [](Ref& ref) { return std::make_unique<TimezoneNotifier>(ref); }};

} // namespace ch
