#pragma once

#include "core/state/ProviderContainer.h"

#include <QString>

#include <optional>

namespace ch {

// The base URL of the selected community server; null while none is selected.
class SelectedCsUrlNotifier : public Notifier<std::optional<QString>> {
    Q_OBJECT

public:
    SelectedCsUrlNotifier() : Notifier(std::nullopt) {}
    void select(const QString& csUrl) { setState(csUrl); }
    void clear() { setState(std::nullopt); }
};

inline const NotifierProvider<SelectedCsUrlNotifier> selectedCsUrlProvider{
    "selectedCsUrlProvider", [](Ref&) { return std::make_unique<SelectedCsUrlNotifier>(); }};

// The selected URL (read, not watched), or "" when none is selected.
QString activeCsBaseUrl(Ref& ref);
QString activeCsBaseUrl(ProviderContainer& container);

} // namespace ch
