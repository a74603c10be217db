/*
 * Loads the stored consent in a microtask and lets setConsent wait for that through the loaded()
 * signal, so the stored value is always read before a new one is written.
 */
#include "core/services/DiagnosticsConsent.h"

#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QCoroSignal>
#include <QPointer>

namespace ch {

DiagnosticsConsentNotifier::DiagnosticsConsentNotifier(Ref& ref)
    : Notifier<bool>(true), store_(ref.read(preferenceStoreProvider))
{
    scheduleMicrotask([self = QPointer<DiagnosticsConsentNotifier>(this)] {
        if (self)
            self->load();
    });
}

void DiagnosticsConsentNotifier::load()
{
    if (loaded_)
        return;
    const bool value = store_->getBool(diagnosticsConsentKey).value_or(true);
    // Set before the state changes and the signal goes out, so whoever reacts to either already
    // sees isLoaded() as true.
    loaded_ = true;
    if (!isDisposed())
        setState(value);
    emit loaded();
}

QCoro::Task<void> DiagnosticsConsentNotifier::setConsent(bool value)
{
    const AliveToken alive = aliveToken();
    if (!loaded_) {
        QPointer<DiagnosticsConsentNotifier> self(this);
        co_await qCoro(this, &DiagnosticsConsentNotifier::loaded);
        if (!self)
            co_return;
    }
    // Also covers a notifier that was disposed but not yet destroyed.
    if (!alive)
        co_return;
    setState(value);
    store_->setBool(diagnosticsConsentKey, value);
}

} // namespace ch
