/*
 * Backs three account recovery pages: asking for a reset link, entering a new password, and
 * waiting for an address to be verified. The two that send something set a running flag, start a
 * coroutine on the auth notifier, and clear the flag when it ends, keeping the failure text for
 * the page. The sent view does not follow from the request returning but from the auth state
 * reaching AuthForgotPasswordSuccess.
 */
#include "features/auth/RecoveryViewModels.h"

#include <QPointer>

#include "core/auth/AuthNotifier.h"
#include "core/ui/ErrorText.h"
#include "features/auth/AuthScreensLog.h"
#include "features/auth/SignInHelpers.h"

namespace ch {

// ---- ForgotPasswordViewModel ----------------------------------------------------------------

ForgotPasswordViewModel::ForgotPasswordViewModel(QObject* parent) : AuthScreenModel(parent)
{
    // formError falls back to the auth state's message and busy includes its loading flag, so a
    // state change has to announce both again.
    connect(this, &AuthScreenModel::authStateChanged, this, &ForgotPasswordViewModel::formErrorChanged);
    connect(this, &AuthScreenModel::authStateChanged, this, &ForgotPasswordViewModel::requestChanged);
}

void ForgotPasswordViewModel::setEmail(const QString& text)
{
    if (text == email_)
        return;
    email_ = text;
    emit emailChanged();
}

void ForgotPasswordViewModel::submit()
{
    const QString address = email_.trimmed();
    // isBusy covers this page's own request as well as a loading auth state, so a second press
    // cannot start a parallel request.
    if (address.isEmpty() || !isAttached() || isBusy())
        return;
    // Set before the coroutine starts, because it runs at once up to its first suspension and may
    // even finish there; setting the flag afterwards would leave the page busy.
    requesting_ = true;
    requestError_.clear();
    emit requestChanged();
    emit formErrorChanged();
    runRequest(address);
}

QCoro::Task<void> ForgotPasswordViewModel::runRequest(QString email)
{
    // The page can be destroyed while the request is awaited, so members are touched afterwards
    // only through this guarded pointer.
    QPointer<ForgotPasswordViewModel> self(this);
    QString failure;
    try {
        co_await notifier().forgotPassword(std::move(email));
    } catch (...) {
        failure = errorTextFor(std::current_exception(), tr("Could not send the reset link — please try again"));
        qCInfo(lcAuthScreens) << "[AUTH] reset e-mail request failed";
    }
    if (!self)
        co_return;
    self->requesting_ = false;
    self->requestError_ = failure;
    emit self->requestChanged();
    emit self->formErrorChanged();
}

void ForgotPasswordViewModel::onAuthState(const AuthState* previous, const AuthState& next)
{
    // Only the change into the success state counts, and a missing previous state counts as a
    // change.
    const bool arrived = std::holds_alternative<AuthForgotPasswordSuccess>(next)
        && !(previous && std::holds_alternative<AuthForgotPasswordSuccess>(*previous));
    if (!arrived || sent_)
        return;
    sent_ = true;
    // Taken before the field is emptied below, otherwise the sent view would have no address to
    // show.
    sentAddress_ = email_.trimmed();
    emit sentChanged();
    setEmail(QString());
}

// ---- ResetPasswordViewModel -----------------------------------------------------------------

ResetPasswordViewModel::ResetPasswordViewModel(QObject* parent) : AuthScreenModel(parent) {}

void ResetPasswordViewModel::submit(const QString& password, const QString& confirmation)
{
    if (password.isEmpty() || confirmation.isEmpty())
        return;
    if (password != confirmation) {
        setNotice(QString());
        if (isAttached())
            notifier().setValidationError();
        return;
    }
    // No request sets a password from here: the reset link of the e-mail does.
    setNotice(tr("To set your new password, open the reset link in the email we sent you."));
}

void ResetPasswordViewModel::clearErrors()
{
    setNotice(QString());
    if (isAttached())
        notifier().clearErrors();
}

void ResetPasswordViewModel::setNotice(const QString& text)
{
    if (text == notice_)
        return;
    notice_ = text;
    emit noticeChanged();
}

// ---- VerifyInboxViewModel -------------------------------------------------------------------

VerifyInboxViewModel::VerifyInboxViewModel(QObject* parent) : AuthScreenModel(parent)
{
    // canResend depends on being attached.
    connect(this, &AuthScreenModel::attachedChanged, this, &VerifyInboxViewModel::resendChanged);
}

void VerifyInboxViewModel::setEmail(const QString& email)
{
    if (email == email_)
        return;
    email_ = email;
    emit emailChanged();
    emit resendChanged();
}

void VerifyInboxViewModel::setVerified(bool verified)
{
    if (verified == verified_)
        return;
    verified_ = verified;
    emit verifiedChanged();
}

void VerifyInboxViewModel::resend()
{
    if (email_.isEmpty() || sending_ || !isAttached())
        return;
    sending_ = true;
    success_.clear();
    error_.clear();
    emit resendChanged();
    runResend(email_);
}

QCoro::Task<void> VerifyInboxViewModel::runResend(QString email)
{
    QPointer<VerifyInboxViewModel> self(this);
    QString failure;
    // Kept apart from the text, so that a failure with an empty message is not reported as a sent
    // e-mail.
    bool failed = false;
    try {
        co_await notifier().resendVerification(std::move(email));
    } catch (const AuthActionError& e) {
        failed = true;
        failure = e.message();
    } catch (...) {
        failed = true;
        failure = errorTextFor(std::current_exception());
    }
    if (!self)
        co_return;
    self->sending_ = false;
    if (failed)
        self->error_ = auth::withoutExceptionPrefix(failure);
    else
        self->success_ = tr("Email sent! Check your inbox.");
    emit self->resendChanged();
}

void VerifyInboxViewModel::pageShown()
{
    // The flag is looked at only when the page is shown; setVerified by itself does not navigate.
    if (verified_)
        go(QStringLiteral("/login?verified=true"));
}

} // namespace ch
