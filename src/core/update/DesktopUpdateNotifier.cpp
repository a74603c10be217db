/*
 * Folds the outcome of update checks into one boolean that goes from false to true and not back.
 * Two timers drive check() in the background, while checkNow() serves a direct request and also
 * returns the detailed outcome.
 */
#include "core/update/DesktopUpdateNotifier.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/state/Clock.h"
#include "core/update/Updater.h"

#include <QLoggingCategory>

namespace ch {

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

DesktopUpdateNotifier::DesktopUpdateNotifier(Ref&) : Notifier<bool>(false)
{
    if (!desktopUpdaterActive())
        return;
    // Both timers are children of the notifier and stop when it is disposed.
    Clock::instance().singleShot(kFirstCheck, this, [this] { startGuarded(check()); });
    Clock::instance().periodic(kCheckPeriod, this, [this] { startGuarded(check()); });
}

QCoro::Task<> DesktopUpdateNotifier::check()
{
    // Once an update is ready the periodic timer still fires, but its checks end here without
    // asking the feed.
    if (state())
        co_return;
    // Taken before suspending, because the notifier may be disposed during the download; setState
    // must not run after that.
    const AliveToken alive = aliveToken();
    const bool ready = co_await checkAndDownloadUpdate();
    if (!alive || !ready)
        co_return;
    qCDebug(lcUpdater).noquote() << "[updater] desktop update ready — showing banner";
    setState(true);
}

QCoro::Task<UpdateCheck> DesktopUpdateNotifier::checkNow()
{
    const AliveToken alive = aliveToken();
    const UpdateCheck result = co_await checkForUpdate();
    if (alive && result == UpdateCheck::Ready)
        setState(true);
    co_return result;
}

} // namespace ch
