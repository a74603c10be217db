/*
 * Notices that the client is back in use, then checks its session and renews its gateway
 * connections. Three signals lead to returnedToForeground: the application state, the window's
 * visibility and logind's wake announcement. One return can raise several of them, so they share a
 * time stamp that holds back repeats within the throttle interval. The reaction is either the
 * function given to the constructor or react, which gathers its targets from the provider
 * container and hands them to the coroutine handleResumeWith.
 */
#include "core/lifecycle/AppResumeReactor.h"

#include "core/auth/AuthNotifier.h"
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/websocket/GatewayProviders.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcResume, "corvidhall.lifecycle")

namespace ch {

AppResumeReactor::AppResumeReactor(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Read before connecting, so that the first change is compared with the real state.
        lastState_ = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppResumeReactor::onApplicationState);
    }
    // logind announces sleep and wake on the system bus; a missing bus only means no wake signal.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

AppResumeReactor::AppResumeReactor(ProviderContainer& container, std::function<void()> reaction, QObject* parent)
    : AppResumeReactor(parent)
{
    container_ = &container;
    reaction_ = std::move(reaction);
}

ProviderContainer& AppResumeReactor::container() const
{
    return container_ ? *container_ : ProviderContainer::app();
}

void AppResumeReactor::setWindow(QQuickWindow* window)
{
    if (window == window_)
        return;
    // The old window is cut off, so it can no longer trigger a return or overwrite
    // lastVisibility_.
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    if (window_) {
        lastVisibility_ = window_->visibility();
        connect(window_, &QWindow::visibilityChanged, this, &AppResumeReactor::onVisibility);
    }
    emit windowChanged();
}

void AppResumeReactor::onApplicationState(Qt::ApplicationState state)
{
    const Qt::ApplicationState previous = lastState_;
    lastState_ = state;
    // Coming from the inactive state does not count: merely losing and regaining the focus is no
    // return.
    if (state == Qt::ApplicationActive && (previous == Qt::ApplicationHidden || previous == Qt::ApplicationSuspended))
        returnedToForeground();
}

void AppResumeReactor::onVisibility(QWindow::Visibility visibility)
{
    const QWindow::Visibility previous = lastVisibility_;
    lastVisibility_ = visibility;
    const bool wasAway = previous == QWindow::Hidden || previous == QWindow::Minimized;
    // Minimized to windowed is a return; windowed to maximized is not, because the window was not
    // away.
    const bool shown = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    if (wasAway && shown)
        returnedToForeground();
}

void AppResumeReactor::onPrepareForSleep(bool sleeping)
{
    // logind sends true before sleep and false after waking.
    if (!sleeping)
        returnedToForeground();
}

void AppResumeReactor::returnedToForeground()
{
    const qint64 now = Clock::instance().nowMs();
    if (now - lastHandledMs_ < throttleMs)
        return;
    // Stamped before the reaction starts, so a second signal arriving close behind is held back
    // too.
    lastHandledMs_ = now;
    if (reaction_)
        reaction_();
    else
        react();
}

void AppResumeReactor::react()
{
    ProviderContainer& c = container();
    const AuthState state = c.read(authNotifierProvider);
    ResumeTargets targets;
    // The lambda shares ownership, so the client stays alive through the wait for revalidation
    // even if its provider drops it.
    if (const std::shared_ptr<QorGatewayClient> global = c.read(qorGatewayClientProvider))
        targets.reconnectGlobal = [global] { global->reconnectNow(); };
    if (const CsGatewayClientsPtr clients = c.read(csGatewayClientsProvider)) {
        for (const auto& entry : clients->entries)
            targets.reconnectCommunity.push_back([client = entry.second] { client->reconnectNow(); });
    }
    // Turns null when the notifier is deleted; the check in the lambda then skips revalidation.
    QPointer<AuthNotifier> notifier(&c.read(authNotifierProvider.notifier()));
    auto revalidate = [notifier]() -> QCoro::Task<void> {
        if (notifier && !notifier->isDisposed())
            co_await notifier->revalidateSession();
    };
    qCDebug(lcResume).noquote() << "[resume] back in the foreground";
    // Not awaited: the reaction runs on by itself (a dropped task finishes on its own).
    QCoro::Task<void> reaction = handleResumeWith(state, std::move(targets), std::move(revalidate));
    Q_UNUSED(reaction);
}

// The parameters are taken by value because react may have returned before the coroutine resumes.
// The frame must also keep `revalidate` alive, since the lambda's own coroutine reads the captured
// notifier.
QCoro::Task<void> AppResumeReactor::handleResumeWith(AuthState state, ResumeTargets targets,
                                                     std::function<QCoro::Task<void>()> revalidate)
{
    if (!std::holds_alternative<AuthAuthenticated>(state))
        co_return;
    try {
        co_await revalidate();
    } catch (const std::exception& e) {
        qCDebug(lcResume).noquote() << "[resume] revalidation failed:" << e.what();
    } catch (...) {
        qCDebug(lcResume) << "[resume] revalidation failed";
    }
    // Reached after a failed revalidation as well: the connections are renewed either way, but not
    // before the session check has ended.
    if (targets.reconnectGlobal)
        targets.reconnectGlobal();
    for (const auto& reconnect : targets.reconnectCommunity)
        reconnect();
}

} // namespace ch
