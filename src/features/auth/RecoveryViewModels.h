#pragma once

#include <QCoroTask>

#include "features/auth/AuthScreenModel.h"

namespace ch {

// The forgot-password page: asks for the reset e-mail and switches once to the "sent" view when
// the request succeeded. While the request runs the page shows progress; a failed request shows
// why, keeps the typed address and lets the person send again.
class ForgotPasswordViewModel : public AuthScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(bool sent READ isSent NOTIFY sentChanged)
    Q_PROPERTY(QString sentAddress READ sentAddress NOTIFY sentChanged)
    Q_PROPERTY(bool requesting READ isRequesting NOTIFY requestChanged)
    // Why the last request failed; empty when it did not.
    Q_PROPERTY(QString requestError READ requestError NOTIFY requestChanged)
    // The line above the form: the request's failure, else the message of AuthError.
    Q_PROPERTY(QString formError READ formError NOTIFY formErrorChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY requestChanged)

public:
    explicit ForgotPasswordViewModel(QObject* parent = nullptr);

    QString email() const { return email_; }
    void setEmail(const QString& text);
    bool isSent() const { return sent_; }
    QString sentAddress() const { return sentAddress_; }
    bool isRequesting() const { return requesting_; }
    QString requestError() const { return requestError_; }
    QString formError() const { return requestError_.isEmpty() ? errorMessage() : requestError_; }
    bool isBusy() const { return requesting_ || isLoading(); }

    // "Send Reset Link": nothing for an address of blanks or while a request runs.
    Q_INVOKABLE void submit();

signals:
    void emailChanged();
    void sentChanged();
    void requestChanged();
    void formErrorChanged();

protected:
    void onAuthState(const AuthState* previous, const AuthState& next) override;

private:
    QCoro::Task<void> runRequest(QString email);

    QString email_;
    bool sent_ = false;
    QString sentAddress_;
    bool requesting_ = false;
    QString requestError_;
};

// The page for a new password. The reset itself is completed through the link of the reset
// e-mail, so two equal entries only say so; two different ones show "Passwords do not match".
class ResetPasswordViewModel : public AuthScreenModel {
    Q_OBJECT
    QML_ELEMENT
    // Shown after two equal entries: where the reset is completed.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit ResetPasswordViewModel(QObject* parent = nullptr);

    QString notice() const { return notice_; }

    Q_INVOKABLE void submit(const QString& password, const QString& confirmation);
    // Any edit of either field.
    Q_INVOKABLE void clearErrors();

signals:
    void noticeChanged();

private:
    void setNotice(const QString& text);

    QString notice_;
};

// The page that waits for the address to be verified and sends the verification e-mail again.
class VerifyInboxViewModel : public AuthScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(bool verified READ isVerified WRITE setVerified NOTIFY verifiedChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY resendChanged)
    Q_PROPERTY(QString successMessage READ successMessage NOTIFY resendChanged)
    Q_PROPERTY(QString resendError READ resendError NOTIFY resendChanged)
    Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged)

public:
    explicit VerifyInboxViewModel(QObject* parent = nullptr);

    QString email() const { return email_; }
    void setEmail(const QString& email);
    bool isVerified() const { return verified_; }
    void setVerified(bool verified);
    bool isSending() const { return sending_; }
    QString successMessage() const { return success_; }
    QString resendError() const { return error_; }
    bool canResend() const { return !email_.isEmpty() && !sending_ && isAttached(); }

    Q_INVOKABLE void resend();

signals:
    void emailChanged();
    void verifiedChanged();
    void resendChanged();

protected:
    void pageShown() override;

private:
    QCoro::Task<void> runResend(QString email);

    QString email_;
    bool verified_ = false;
    bool sending_ = false;
    QString success_;
    QString error_;
};

} // namespace ch
