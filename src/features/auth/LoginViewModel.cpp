#include "features/auth/LoginViewModel.h"

#include <chrono>

#include "core/auth/AuthNotifier.h"
#include "core/router/RedirectRules.h"
#include "core/router/RouterProvider.h"
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"
#include "features/auth/AuthScreensLog.h"
#include "features/auth/SignInHelpers.h"

using namespace std::chrono_literals;

namespace ch {

LoginViewModel::LoginViewModel(QObject* parent) : AuthScreenModel(parent) {}

LoginViewModel::~LoginViewModel()
{
    stopCountdown();
}

bool LoginViewModel::isRateLimited() const
{
    return std::holds_alternative<AuthRateLimited>(authState());
}

bool LoginViewModel::isBanned() const
{
    return std::holds_alternative<AuthAccountBanned>(authState());
}

QString LoginViewModel::banDetail() const
{
    const auto* ban = std::get_if<AuthAccountBanned>(&authState());
    return ban && ban->detail ? *ban->detail : QString();
}

QString LoginViewModel::banEnd() const
{
    const auto* ban = std::get_if<AuthAccountBanned>(&authState());
    return ban && ban->bannedUntil ? *ban->bannedUntil : QString();
}

bool LoginViewModel::hasBanEnd() const
{
    const auto* ban = std::get_if<AuthAccountBanned>(&authState());
    return ban && ban->bannedUntil.has_value();
}

QString LoginViewModel::countdownText() const
{
    if (deadlineMs_ < 0)
        return {};
    return auth::formatRemainingTime(deadlineMs_ - Clock::instance().nowMs());
}

// A ban leaves the fields usable: an edit clears the notice, so that the person can try again
// once the ban has ended, or sign in with another account.
bool LoginViewModel::isFormEnabled() const
{
    return !isLoading() && !isRateLimited();
}

bool LoginViewModel::isLoginEnabled() const
{
    return isFormEnabled() && !isBanned();
}

void LoginViewModel::submit(const QString& login, const QString& password)
{
    if (!isAttached() || submitting_ || isLoading() || isRateLimited() || isBanned())
        return;
    const QString trimmed = login.trimmed();
    if (trimmed.isEmpty() || password.isEmpty())
        return;
    submitting_ = true;
    emit submittingChanged();
    runLogin(trimmed, password);
}

QCoro::Task<void> LoginViewModel::runLogin(QString login, QString password)
{
    QPointer<LoginViewModel> self(this);
    try {
        co_await notifier().login(std::move(login), std::move(password));
    } catch (const std::exception& e) {
        // login() reports through the state; anything escaping it is a fault of ours.
        qCWarning(lcAuthScreens) << "[AUTH] sign-in ended with an unexpected failure:" << e.what();
    } catch (...) {
        qCWarning(lcAuthScreens) << "[AUTH] sign-in ended with an unexpected failure";
    }
    if (!self)
        co_return;
    self->submitting_ = false;
    emit self->submittingChanged();
}

void LoginViewModel::clearError()
{
    if (!isAttached())
        return;
    const AuthState& state = authState();
    if (std::holds_alternative<AuthError>(state) || std::holds_alternative<AuthValidationError>(state)
        || std::holds_alternative<AuthAccountBanned>(state))
        notifier().clearError();
}

void LoginViewModel::onAuthState(const AuthState* previous, const AuthState& next)
{
    if (const auto* limited = std::get_if<AuthRateLimited>(&next)) {
        stopCountdown();
        deadlineMs_ = Clock::instance().nowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(limited->retryAfter).count();
        countdown_ = Clock::instance().periodic(1s, this, [this] { tick(); });
        emit countdownChanged();
    } else if (previous && std::holds_alternative<AuthRateLimited>(*previous)) {
        stopCountdown();
        emit countdownChanged();
    }

    if (std::holds_alternative<AuthAuthenticated>(next)) {
        moveOnAfterSignIn();
    } else if (const auto* unverified = std::get_if<AuthEmailNotVerified>(&next)) {
        go(auth::verifyInboxLocation(unverified->email));
    }
}

void LoginViewModel::tick()
{
    emit countdownChanged();
    if (deadlineMs_ >= 0 && Clock::instance().nowMs() > deadlineMs_) {
        stopCountdown();
        emit countdownChanged();
        if (isAttached())
            notifier().clearError();
    }
}

void LoginViewModel::stopCountdown()
{
    if (countdown_) {
        countdown_->stop();
        countdown_->deleteLater();
    }
    countdown_ = nullptr;
    deadlineMs_ = -1;
}

void LoginViewModel::moveOnAfterSignIn()
{
    const QString redirect = router() ? router()->queryParameter(QStringLiteral("redirect")) : QString();
    const QString target = safeRedirectTarget(redirect);
    // The router's own redirect must already see the session, or it would send the target back
    // to sign-in; it learns of it from the same change, possibly a moment later.
    ProviderContainer* c = container();
    movedOn_ = false;
    if (c->read(routerAuthViewProvider).authenticated) {
        movedOn_ = true;
        go(target);
        return;
    }
    QPointer<LoginViewModel> self(this);
    waitForRouter_ = c->listen(routerAuthViewProvider, [self, target](const RouterAuthView*, const RouterAuthView& view) {
        if (!self || !view.authenticated || self->movedOn_)
            return;
        self->movedOn_ = true;
        self->go(target);
    });
}

void LoginViewModel::pageShown()
{
    if (!router() || router()->queryParameter(QStringLiteral("verified")) != QLatin1String("true"))
        return;
    SnackBarOptions options;
    options.duration = 3s;
    ViewRoutines::instance()->showAppSnackBar(tr("Email verified!"), std::move(options));
}

} // namespace ch
