#pragma once

#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ch {

// What the bearer interceptor needs of the signed-in session. The authentication notifier
// implements it (its access token, its single-flight refresh on the bare global client, its
// sign-out); until it exists the session is the signed-out one below.
class AuthSession {
public:
    virtual ~AuthSession() = default;
    // The token to send, empty when there is none.
    virtual QString accessToken() const = 0;
    // The name of the current authentication state, for the "[AUTH][401]" line.
    virtual QString authStateName() const = 0;
    // The new access token. Overlapping calls share one refresh. Throws its failure: a
    // TransportFailure or ApiError (isRejection() tells a refused refresh from a transient one),
    // or NoRefreshToken.
    virtual QCoro::Task<QString> refreshToken() = 0;
    // Signs out (does nothing when not signed in). Never throws.
    virtual QCoro::Task<void> logout() = 0;
};

// The refresh had no refresh token to send: a transient failure, not a rejection.
class NoRefreshToken : public std::runtime_error {
public:
    NoRefreshToken() : std::runtime_error("No refresh token available") {}
};

// The session with no tokens at all.
class SignedOutSession final : public AuthSession {
public:
    QString accessToken() const override { return {}; }
    QString authStateName() const override { return QStringLiteral("AuthUnauthenticated"); }
    QCoro::Task<QString> refreshToken() override;
    QCoro::Task<void> logout() override;
};

// How the session is made: the authentication library installs its notifier here once, when it
// is linked in; without it every container gets the signed-out session.
using AuthSessionFactory = std::function<std::shared_ptr<AuthSession>(Ref&)>;
void setAuthSessionFactory(AuthSessionFactory factory);
const AuthSessionFactory& authSessionFactory();

// The session the bearer interceptor reads at every step: the authentication notifier when the
// authentication library is part of the program (tests override it with a fake).
inline const Provider<std::shared_ptr<AuthSession>> authSessionProvider{
    "authSessionProvider", [](Ref& ref) -> std::shared_ptr<AuthSession> {
        if (const AuthSessionFactory& factory = authSessionFactory())
            return factory(ref);
        return std::make_shared<SignedOutSession>();
    }};

// The access token of the signed-in session, "" when signed out. The authentication notifier
// writes it on every change of its token; the gateway providers watch it.
inline const StateProvider<QString> authTokenProvider{"authTokenProvider", QString()};

} // namespace ch
