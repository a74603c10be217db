/*
 * Holds the registration form: each setter stores the text as typed and refreshes the messages
 * under the fields, and submit sends the entries once every rule passes. The outcome comes back
 * through the auth state, which either fills in the service's field messages or moves on to the
 * inbox page. Rule messages and service messages share the same four strings, so the latest writer
 * wins. Once attached, the page also loads the captcha site key from the public configuration.
 */
#include "features/auth/RegisterViewModel.h"

#include <chrono>

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Clock.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/auth/AuthScreensLog.h"
#include "features/auth/SignInHelpers.h"

namespace ch {

namespace {
// A passed rule carries no message and becomes an empty string, which validateForm reads as "no
// error".
QString messageOf(const ValidationResult& result)
{
    return result.message.value_or(QString());
}

// The service's field names of a refused registration.
const QString kDisplayNameField = QStringLiteral("display_name");
const QString kEmailField = QStringLiteral("email");
const QString kPasswordField = QStringLiteral("password");
} // namespace

RegisterViewModel::RegisterViewModel(QObject* parent) : AuthScreenModel(parent) {}

RegisterViewModel::~RegisterViewModel() = default;

void RegisterViewModel::setDisplayName(const QString& text)
{
    if (text == displayName_)
        return;
    displayName_ = text;
    emit displayNameChanged();
    // Overwrites whatever stood under the field, including a message from the service.
    displayNameError_ = messageOf(RegisterValidator::validateDisplayName(text.trimmed()));
    emit errorsChanged();
}

void RegisterViewModel::setEmail(const QString& text)
{
    if (text == email_)
        return;
    email_ = text;
    emit emailChanged();
    emailError_ = messageOf(RegisterValidator::validateEmail(text.trimmed()));
    emit errorsChanged();
}

// The rules and the strength wait for the timer, so a run of quick edits is checked once: with
// changes at 0, 100 and 150 ms the check comes at 350 ms. Until then the old message stays under
// the field.
void RegisterViewModel::setPassword(const QString& text)
{
    if (text == password_)
        return;
    password_ = text;
    emit passwordChanged();
    pendingStrengthText_ = text;
    // Created on the first edit and reused; later edits only start it again.
    if (!strengthTimer_) {
        strengthTimer_ = Clock::instance().createTimer(std::chrono::milliseconds(kStrengthDelayMs), TimerMode::SingleShot,
                                                       this, [this] { strengthTimerFired(); });
    }
    strengthTimer_->start();
}

void RegisterViewModel::setConfirmPassword(const QString& text)
{
    if (text == confirm_)
        return;
    confirm_ = text;
    emit confirmPasswordChanged();
    // Runs the whole form, so fields not filled in yet get their messages too.
    validateForm();
}

void RegisterViewModel::strengthTimerFired()
{
    const PasswordStrength next = RegisterValidator::checkPasswordStrength(pendingStrengthText_);
    if (next != strength_) {
        strength_ = next;
        emit strengthChanged();
    }
    // The confirmation is compared with the password, so a changed password can make either
    // field's message outdated.
    validateForm();
}

QString RegisterViewModel::strengthName() const
{
    return passwordStrengthName(strength_);
}

// The name and the address are checked as they will be sent, without surrounding blanks: a name
// of one letter between blanks would otherwise pass and be sent as one letter, and an address
// with a stray blank would be refused although the one sent is valid.
bool RegisterViewModel::validateForm()
{
    displayNameError_ = messageOf(RegisterValidator::validateDisplayName(displayName_.trimmed()));
    emailError_ = messageOf(RegisterValidator::validateEmail(email_.trimmed()));
    passwordError_ = messageOf(RegisterValidator::validatePassword(password_));
    confirmError_ = messageOf(RegisterValidator::validateConfirmation(password_, confirm_));
    emit errorsChanged();
    return displayNameError_.isEmpty() && emailError_.isEmpty() && passwordError_.isEmpty() && confirmError_.isEmpty();
}

void RegisterViewModel::submit()
{
    // Validation comes first so that the messages are refreshed even when nothing can be sent. It
    // also replaces the service's messages from the last attempt, which therefore do not block
    // another one.
    if (!validateForm() || !isAttached() || isLoading())
        return;
    runRegister(email_.trimmed(), password_, displayName_.trimmed());
}

// The texts are taken by value because the coroutine outlives the call that started it. Nobody
// awaits the task, so exceptions end here in the log; what the page shows comes from the auth
// state.
QCoro::Task<void> RegisterViewModel::runRegister(QString email, QString password, QString displayName)
{
    try {
        co_await notifier().registerAccount(std::move(email), std::move(password), std::move(displayName), captchaToken_);
    } catch (const std::exception& e) {
        qCWarning(lcAuthScreens) << "[AUTH] registration ended with an unexpected failure:" << e.what();
    } catch (...) {
        qCWarning(lcAuthScreens) << "[AUTH] registration ended with an unexpected failure";
    }
}

QString RegisterViewModel::formError() const
{
    const AuthState& state = authState();
    if (const auto* error = std::get_if<AuthError>(&state))
        return error->message;
    // For a detail of "Check the form" and messages for "email" and "invite", the result is the
    // detail and the "invite" message on two lines; the "email" one already stands under its
    // field.
    if (const auto* refused = std::get_if<AuthValidationError>(&state)) {
        QStringList lines;
        if (refused->detail && !refused->detail->trimmed().isEmpty())
            lines << refused->detail->trimmed();
        // Messages for fields this form does not have would otherwise go unseen.
        for (auto it = refused->fieldErrors.cbegin(); it != refused->fieldErrors.cend(); ++it) {
            if (it.key() != kDisplayNameField && it.key() != kEmailField && it.key() != kPasswordField)
                lines << it.value();
        }
        return lines.join(QLatin1Char('\n'));
    }
    return {};
}

void RegisterViewModel::onAuthState(const AuthState*, const AuthState& next)
{
    if (const auto* refused = std::get_if<AuthValidationError>(&next)) {
        // The present message is the default value, so a field the service does not mention keeps
        // what it shows.
        displayNameError_ = refused->fieldErrors.value(kDisplayNameField, displayNameError_);
        emailError_ = refused->fieldErrors.value(kEmailField, emailError_);
        passwordError_ = refused->fieldErrors.value(kPasswordField, passwordError_);
        emit errorsChanged();
    } else if (const auto* created = std::get_if<AuthRegistrationSuccess>(&next)) {
        go(auth::verifyInboxLocation(created->email));
    } else if (std::holds_alternative<AuthAuthenticated>(next)) {
        // An account that is signed in straight away goes to the inbox page as well, with the
        // address taken from the form.
        go(auth::verifyInboxLocation(email_.trimmed()));
    }
}

// The fetch reads the API client from the container, so it starts here and not in the constructor.
void RegisterViewModel::attached()
{
    fetchPublicConfig();
}

QCoro::Task<void> RegisterViewModel::fetchPublicConfig()
{
    // Checked after the await, since the page may be gone by the time the configuration arrives.
    QPointer<RegisterViewModel> self(this);
    try {
        std::unique_ptr<AuthApi> api = container()->read(apiClientProvider)->auth();
        const QVariantMap config = co_await api->getPublicConfig();
        if (!self)
            co_return;
        const QVariant key = config.value(QStringLiteral("turnstile_site_key"));
        // A missing key or one of another type leaves the optional unset, so hasCaptcha stays
        // false, as it does when the request fails.
        if (key.typeId() == QMetaType::QString) {
            self->captchaSiteKey_ = key.toString();
            emit self->captchaSiteKeyChanged();
        }
    } catch (...) {
        qCWarning(lcAuthScreens).noquote() << QStringLiteral("Failed to fetch public config: ")
                + errorTextFor(std::current_exception(), QStringLiteral("unknown error"));
    }
}

} // namespace ch
