#pragma once

#include <QPointer>

#include <QCoroTask>

#include "features/auth/AuthScreenModel.h"

namespace ch {

class ClockTimer;

// The sign-in page: submits the form once at a time, counts down a rate limit on the injectable
// clock, and moves on after sign-in (to a safe "redirect" target, else "/") or to the waiting
// page of an unverified address.
class LoginViewModel : public AuthScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY submittingChanged)
    Q_PROPERTY(bool rateLimited READ isRateLimited NOTIFY authStateChanged)
    Q_PROPERTY(bool banned READ isBanned NOTIFY authStateChanged)
    Q_PROPERTY(QString banDetail READ banDetail NOTIFY authStateChanged)
    Q_PROPERTY(QString banEnd READ banEnd NOTIFY authStateChanged)
    Q_PROPERTY(bool hasBanEnd READ hasBanEnd NOTIFY authStateChanged)
    // The rate-limit countdown ("1 minutes 30 seconds"); empty without a deadline.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    // The two fields and the two links.
    Q_PROPERTY(bool formEnabled READ isFormEnabled NOTIFY authStateChanged)
    Q_PROPERTY(bool loginEnabled READ isLoginEnabled NOTIFY authStateChanged)

public:
    explicit LoginViewModel(QObject* parent = nullptr);
    ~LoginViewModel() override;

    bool isSubmitting() const { return submitting_; }
    bool isRateLimited() const;
    bool isBanned() const;
    QString banDetail() const;
    QString banEnd() const;
    bool hasBanEnd() const;
    QString countdownText() const;
    bool isFormEnabled() const;
    bool isLoginEnabled() const;

    // The form's submit: ignored while a sign-in of this page runs or the state is AuthLoading,
    // for a login of blanks and for an empty password (sent exactly as typed otherwise).
    Q_INVOKABLE void submit(const QString& login, const QString& password);
    // Any edit of a field: a shown error, refusal or ban notice goes away.
    Q_INVOKABLE void clearError();

signals:
    void submittingChanged();
    void countdownChanged();

protected:
    void onAuthState(const AuthState* previous, const AuthState& next) override;
    void pageShown() override;

private:
    QCoro::Task<void> runLogin(QString login, QString password);
    void stopCountdown();
    void tick();
    void moveOnAfterSignIn();

    bool submitting_ = false;
    QPointer<ClockTimer> countdown_;
    qint64 deadlineMs_ = -1;
    Subscription waitForRouter_;
    bool movedOn_ = false;
};

} // namespace ch
