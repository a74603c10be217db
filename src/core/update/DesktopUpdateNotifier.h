#pragma once

#include "core/state/Providers.h"
#include "core/update/Updater.h"

#include <QCoroTask>

#include <chrono>

namespace ch {

// True once an update has been downloaded and is ready to apply (the update banner shows then).
// It checks 15 s after it is built and then every 600 s, and stays true for the rest of the run.
class DesktopUpdateNotifier : public Notifier<bool> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kFirstCheck{15};
    static constexpr std::chrono::seconds kCheckPeriod{600};

    explicit DesktopUpdateNotifier(Ref& ref);

    // Checks at once, even when an update is already known.
    QCoro::Task<UpdateCheck> checkNow();

private:
    QCoro::Task<> check();
};

inline const NotifierProvider<DesktopUpdateNotifier> desktopUpdateProvider{
    "desktopUpdateProvider", [](Ref& ref) { return std::make_unique<DesktopUpdateNotifier>(ref); }};

// The sandboxed-package update and the generic update check exist as providers only: always false.
inline const StateProvider<bool> flatpakUpdateProvider{"flatpakUpdateProvider", false};
inline const StateProvider<bool> updateCheckerProvider{"updateCheckerProvider", false};

} // namespace ch
