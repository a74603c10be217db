#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/auth/AuthState.h"
#include "core/router/Router.h"
#include "core/state/Subscription.h"

namespace ch {

class AuthNotifier;
class ProviderContainer;

// What every authentication screen shares: the sign-in state as the screen shows it, the
// notifier to call, and the router to move on with. A screen's model is created in its QML
// file; once complete it follows `authNotifierProvider` of the process's provider container
// (or of the container a test hands it) until it is destroyed with the page.
class AuthScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(ch::Router* router READ router WRITE setRouter NOTIFY routerChanged)
    // The state's kind name: "AuthLoading", "AuthError", …
    Q_PROPERTY(QString stateKind READ stateKind NOTIFY authStateChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY authStateChanged)
    // The message of AuthError; empty in any other state.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY authStateChanged)
    // The per-field messages of a refused form (AuthValidationError): field name -> text.
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY authStateChanged)
    // Whether the screen reaches a sign-in state at all (false without a provider container).
    Q_PROPERTY(bool attached READ isAttached NOTIFY attachedChanged)

public:
    explicit AuthScreenModel(QObject* parent = nullptr);
    ~AuthScreenModel() override;

    Router* router() const { return router_; }
    void setRouter(Router* router);

    QString stateKind() const;
    bool isLoading() const;
    QString errorMessage() const;
    QVariantMap fieldErrors() const;
    bool isAttached() const { return container_ != nullptr; }

    // The container to follow instead of the process's one (tests). Call before attach().
    void setContainer(ProviderContainer* container) { container_ = container; }
    // Starts following the sign-in state; done by QML when the model is complete.
    void attach();

    // The page calls this once it is shown: pageShown() runs after its first drawn frame.
    Q_INVOKABLE void pageReady(QQuickItem* page);

    void classBegin() override {}
    void componentComplete() override { attach(); }

signals:
    void routerChanged();
    void authStateChanged();
    void attachedChanged();

protected:
    // The current state (AuthInitial while not attached).
    const AuthState& authState() const;
    // The notifier; only while attached.
    AuthNotifier& notifier() const;
    ProviderContainer* container() const { return container_; }

    // After each change of the sign-in state, before authStateChanged is emitted.
    virtual void onAuthState(const AuthState* previous, const AuthState& next);
    // Once, after the first frame of the page was drawn.
    virtual void pageShown() {}
    // Once, when attached to a container.
    virtual void attached() {}

    // Replaces the current location (the router's go); nothing without a router.
    void go(const QString& location);

private:
    void afterFirstFrame(QQuickItem* page);

    QPointer<Router> router_;
    ProviderContainer* container_ = nullptr;
    Subscription stateSubscription_;
    bool attached_ = false;
    bool pageShown_ = false;
};

} // namespace ch
