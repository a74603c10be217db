#include "core/locale/LocaleNotifier.h"

#include "core/locale/LanguageCode.h"
#include "core/state/Microtask.h"

namespace ch {

LocaleNotifier::LocaleNotifier(Ref& ref)
    : Notifier(std::nullopt)
    , store_(ref.read(preferenceStoreProvider))
{
    scheduleMicrotask([this, alive = aliveToken()] {
        if (!alive || changedByUser_)
            return;
        const std::optional<QString> code = store_->getString(kPreferenceKey);
        // A code the client has no texts for ("fr") is kept as it is; it resolves to English.
        if (code && !code->isEmpty())
            setState(languageCodeOf(*code));
    });
}

void LocaleNotifier::setLocale(const QString& locale)
{
    changedByUser_ = true;
    setState(locale);
    store_->setString(kPreferenceKey, languageCodeOf(locale));
}

} // namespace ch
