#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QCoroTask>

namespace ch {

class PreferenceStore;

inline const QString diagnosticsConsentKey = QStringLiteral("diagnostics_consent");

// Whether the user lets the client send diagnostic reports (error and battery reports). Stored
// under "diagnostics_consent"; absent means yes. The state is true from creation until the
// stored value has been read, which happens in a microtask right after creation.
class DiagnosticsConsentNotifier final : public Notifier<bool> {
    Q_OBJECT
public:
    explicit DiagnosticsConsentNotifier(Ref& ref);

    // Waits for the stored value to be read, then sets and stores the new one.
    QCoro::Task<void> setConsent(bool value);
    bool isLoaded() const { return loaded_; }

signals:
    void loaded();

private:
    void load();

    std::shared_ptr<PreferenceStore> store_;
    bool loaded_ = false;
};

inline const NotifierProvider<DiagnosticsConsentNotifier> diagnosticsConsentProvider{
    "diagnosticsConsentProvider", [](Ref& ref) { return std::make_unique<DiagnosticsConsentNotifier>(ref); }};

} // namespace ch
