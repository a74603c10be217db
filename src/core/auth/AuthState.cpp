/*
 * Turns an authentication state into its printable kind name, using the variant's index as the
 * position in a name table.
 */
#include "core/auth/AuthState.h"

namespace ch {

QString authStateName(const AuthState& state)
{
    // Same order as the alternatives of AuthState: index 2 must be AuthAuthenticated. The assert
    // compares only the counts, so swapped names would still compile.
    static const char* const names[] = {"AuthInitial",         "AuthLoading",
                                        "AuthAuthenticated",   "AuthUnauthenticated",
                                        "AuthError",           "AuthRateLimited",
                                        "AuthValidationError", "AuthForgotPasswordSuccess",
                                        "AuthRegistrationSuccess", "AuthEmailNotVerified",
                                        "AuthAccountBanned"};
    static_assert(std::size(names) == std::variant_size_v<AuthState>);
    return QString::fromLatin1(names[state.index()]);
}

} // namespace ch
