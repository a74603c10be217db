/*
 * Keeps the sign-in token fresh with one periodic timer while the user is signed in and the
 * background setting is on. The controller's builder watches both conditions and starts or stops
 * the timer to match; each tick launches a token refresh whose failure is ignored.
 */
#include "core/notifications/BackgroundService.h"

#include "core/auth/AuthNotifier.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/state/Clock.h"

#include <QPointer>

namespace ch {
namespace {

// The owner of the one keep-alive timer; lives for the process.
QObject& keepAliveContext()
{
    static QObject* context = new QObject;
    return *context;
}

// A QPointer, so it reads as null once the timer object has been deleted.
QPointer<ClockTimer>& keepAliveTimer()
{
    static QPointer<ClockTimer> timer;
    return timer;
}

// The pointer is taken by value so that it lives in the coroutine's own frame. Errors end here
// because nobody awaits the task; the next tick simply tries again.
QCoro::Task<void> refreshQuietly(QPointer<AuthNotifier> auth)
{
    if (!auth)
        co_return;
    try {
        co_await auth->refreshToken();
    } catch (...) {
    }
}

void stopTokenKeepAlive()
{
    if (ClockTimer* timer = keepAliveTimer().data()) {
        timer->stop();
        timer->deleteLater();
    }
    keepAliveTimer().clear();
}

void startTokenKeepAlive(AuthNotifier& auth)
{
    // Any earlier timer goes first, so repeated starts never leave two running.
    stopTokenKeepAlive();
    keepAliveTimer() = Clock::instance().periodic(kTokenKeepAlivePeriod, &keepAliveContext(),
                                                  [notifier = QPointer<AuthNotifier>(&auth)] {
                                                      [[maybe_unused]] auto task = refreshQuietly(notifier);
                                                  });
}

} // namespace

void startBackgroundService() {}
void stopBackgroundService() {}

bool isTokenKeepAliveRunning()
{
    return keepAliveTimer() && keepAliveTimer()->isActive();
}

namespace detail {
std::shared_ptr<BackgroundServiceController> buildBackgroundServiceController(Ref& ref)
{
    // Both values are watched before they are combined; inside the condition, && would skip the
    // setting while signed out.
    const bool signedIn = isAuthenticated(ref.watch(authNotifierProvider));
    const bool enabled = ref.watch(
        notificationSettingsProvider.select([](const NotificationSettings& s) { return s.backgroundServiceEnabled(); }));
    if (signedIn && enabled) {
        startBackgroundService();
        startTokenKeepAlive(ref.read(authNotifierProvider.notifier()));
    } else {
        stopBackgroundService();
        stopTokenKeepAlive();
    }
    // The timer belongs to a context that lives as long as the process, so it has to be stopped
    // explicitly here.
    ref.onDispose([] { stopTokenKeepAlive(); });
    return std::make_shared<BackgroundServiceController>();
}
} // namespace detail

} // namespace ch
