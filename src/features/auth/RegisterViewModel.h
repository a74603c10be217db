#pragma once

#include <QPointer>

#include <QCoroTask>

#include <optional>

#include "features/auth/AuthScreenModel.h"
#include "shared/utils/PasswordRules.h"

namespace ch {

class ClockTimer;

// The registration page: the four entries with their rules, the strength meter (200 ms after the
// last change of the password), the captcha site key of the public configuration, and the move
// to the verification waiting page once the account exists.
class RegisterViewModel : public AuthScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY confirmPasswordChanged)
    // The message under each field, empty when there is none. A message of the service for a
    // field (a refused form) stands there until the field is edited again.
    Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY errorsChanged)
    // The line above the form: AuthError's message, or what a refused form says beyond its fields.
    Q_PROPERTY(QString formError READ formError NOTIFY authStateChanged)
    Q_PROPERTY(ch::PasswordStrengthNs::PasswordStrength strength READ strength NOTIFY strengthChanged)
    Q_PROPERTY(QString strengthName READ strengthName NOTIFY strengthChanged)
    Q_PROPERTY(QString captchaSiteKey READ captchaSiteKey NOTIFY captchaSiteKeyChanged)
    Q_PROPERTY(bool hasCaptcha READ hasCaptcha NOTIFY captchaSiteKeyChanged)

public:
    static constexpr int kStrengthDelayMs = 200;

    explicit RegisterViewModel(QObject* parent = nullptr);
    ~RegisterViewModel() override;

    QString displayName() const { return displayName_; }
    QString email() const { return email_; }
    QString password() const { return password_; }
    QString confirmPassword() const { return confirm_; }
    void setDisplayName(const QString& text);
    void setEmail(const QString& text);
    void setPassword(const QString& text);
    void setConfirmPassword(const QString& text);

    QString displayNameError() const { return displayNameError_; }
    QString emailError() const { return emailError_; }
    QString passwordError() const { return passwordError_; }
    QString confirmPasswordError() const { return confirmError_; }
    QString formError() const;
    PasswordStrength strength() const { return strength_; }
    QString strengthName() const;
    QString captchaSiteKey() const { return captchaSiteKey_.value_or(QString()); }
    bool hasCaptcha() const { return captchaSiteKey_.has_value(); }

    // Runs every rule and shows its message; true when all pass.
    Q_INVOKABLE bool validateForm();
    // The Register button: validates, then creates the account with the trimmed name and
    // address and the password as typed. Ignored while a registration runs.
    Q_INVOKABLE void submit();

signals:
    void displayNameChanged();
    void emailChanged();
    void passwordChanged();
    void confirmPasswordChanged();
    void errorsChanged();
    void strengthChanged();
    void captchaSiteKeyChanged();

protected:
    void attached() override;
    void onAuthState(const AuthState* previous, const AuthState& next) override;

private:
    QCoro::Task<void> fetchPublicConfig();
    QCoro::Task<void> runRegister(QString email, QString password, QString displayName);
    void strengthTimerFired();

    QString displayName_, email_, password_, confirm_;
    QString displayNameError_, emailError_, passwordError_, confirmError_;
    PasswordStrength strength_ = PasswordStrength::Weak;
    QString pendingStrengthText_;
    QPointer<ClockTimer> strengthTimer_;
    std::optional<QString> captchaSiteKey_;
    // The captcha element of this platform yields no token.
    std::optional<QString> captchaToken_;
};

} // namespace ch
