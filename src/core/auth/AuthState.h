#pragma once

#include "models/User.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>
#include <variant>

namespace ch {

// The authentication state of the client: one of the small structs below, replaced whole on
// every change. Screens switch on it with std::visit or test with std::holds_alternative /
// std::get_if.
//
// What each kind means for a screen:
//   AuthInitial               start-up has not finished: the splash page.
//   AuthLoading               a sign-in or registration runs: disable the form, show progress.
//   AuthAuthenticated         signed in: `user` and `accessToken`.
//   AuthUnauthenticated       signed out: an empty sign-in form.
//   AuthError                 a failure to show as it comes: `message` (already a user text).
//   AuthRateLimited           sign-in refused for `retryAfter`; count down, then call clearError().
//   AuthValidationError       per-field errors of a 422 (`fieldErrors`: field name -> text, with the
//                             service's field names such as "email", "password", "display_name")
//                             and an optional overall `detail`.
//   AuthForgotPasswordSuccess the reset e-mail was requested.
//   AuthRegistrationSuccess   the account was created and waits for verification of `email`.
//   AuthEmailNotVerified      sign-in refused until `email` is verified (go to "/verify-inbox").
//   AuthAccountBanned         sign-in refused: optional `detail`, optional `bannedUntil` (the
//                             server's text). Any edit of the form calls clearError(), which
//                             returns to AuthUnauthenticated, so another account can sign in.

struct AuthInitial {
    bool operator==(const AuthInitial&) const = default;
};

struct AuthLoading {
    bool operator==(const AuthLoading&) const = default;
};

struct AuthAuthenticated {
    User user;
    QString accessToken;
    bool operator==(const AuthAuthenticated&) const = default;
};

struct AuthUnauthenticated {
    bool operator==(const AuthUnauthenticated&) const = default;
};

struct AuthError {
    QString message;
    bool operator==(const AuthError&) const = default;
};

struct AuthRateLimited {
    std::chrono::seconds retryAfter{60};
    bool operator==(const AuthRateLimited&) const = default;
};

struct AuthValidationError {
    QMap<QString, QString> fieldErrors;
    std::optional<QString> detail;
    bool operator==(const AuthValidationError&) const = default;
};

struct AuthForgotPasswordSuccess {
    bool operator==(const AuthForgotPasswordSuccess&) const = default;
};

struct AuthRegistrationSuccess {
    QString email;
    bool operator==(const AuthRegistrationSuccess&) const = default;
};

struct AuthEmailNotVerified {
    QString email;
    bool operator==(const AuthEmailNotVerified&) const = default;
};

struct AuthAccountBanned {
    std::optional<QString> detail;
    std::optional<QString> bannedUntil;
    bool operator==(const AuthAccountBanned&) const = default;
};

using AuthState = std::variant<AuthInitial, AuthLoading, AuthAuthenticated, AuthUnauthenticated, AuthError,
                               AuthRateLimited, AuthValidationError, AuthForgotPasswordSuccess,
                               AuthRegistrationSuccess, AuthEmailNotVerified, AuthAccountBanned>;

// The kind's name ("AuthInitial", "AuthAuthenticated", …), as log lines and the router print it.
QString authStateName(const AuthState& state);

inline bool isAuthenticated(const AuthState& state)
{
    return std::holds_alternative<AuthAuthenticated>(state);
}

// The signed-in user, or null.
inline const User* authenticatedUser(const AuthState& state)
{
    const auto* a = std::get_if<AuthAuthenticated>(&state);
    return a ? &a->user : nullptr;
}

// The error kinds that clearError() returns to AuthUnauthenticated.
inline bool isAuthErrorState(const AuthState& state)
{
    return std::holds_alternative<AuthError>(state) || std::holds_alternative<AuthRateLimited>(state)
        || std::holds_alternative<AuthValidationError>(state) || std::holds_alternative<AuthEmailNotVerified>(state)
        || std::holds_alternative<AuthAccountBanned>(state);
}

} // namespace ch
