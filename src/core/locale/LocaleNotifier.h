#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"
#include "core/storage/PreferenceStore.h"

#include <QString>

#include <memory>
#include <optional>

namespace ch {

// The user's language choice: a locale name ("de", "en") or none, which follows the system's
// languages. Kept under the preference "app_locale" as the language code alone. Once a language
// has been chosen there is no way back to following the system.
class LocaleNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT

public:
    static inline const QString kPreferenceKey = QStringLiteral("app_locale");

    // Starts as none and reads the stored choice in a microtask; a stored code becomes the state
    // unless this notifier has been disposed meanwhile.
    explicit LocaleNotifier(Ref& ref);

    // Publishes the locale at once, then stores its language code (the write is not waited for).
    void setLocale(const QString& locale);

private:
    std::shared_ptr<PreferenceStore> store_;
    bool changedByUser_ = false; // a choice made before the load finished wins over it
};

// Lives for the process.
inline const NotifierProvider<LocaleNotifier> localeProvider{
    "localeProvider", [](Ref& ref) { return std::make_unique<LocaleNotifier>(ref); }};

} // namespace ch
