/*
 * Reduces the authentication state to the view the router redirects on, and sets a new view
 * whenever the state or the no-session flag changes. Both listeners run the same update, which
 * reads both providers afresh, so it does not matter which one fired.
 */
#include "core/auth/RouterBinding.h"

#include "core/auth/AuthNotifier.h"
#include "core/auth/SessionHintProvider.h"
#include "core/router/RouterProvider.h"

namespace ch {

RouterAuthView routerAuthViewOf(const AuthState& state, bool noSessionExpected)
{
    if (noSessionExpected && std::holds_alternative<AuthInitial>(state))
        return RouterAuthView{QStringLiteral("AuthUnauthenticated"), false, false};
    const User* user = authenticatedUser(state);
    return RouterAuthView{authStateName(state), user != nullptr, user && user->isAdmin()};
}

Subscription bindRouterToAuthState(ProviderContainer& container)
{
    // Captured by address in the listeners, so the container must outlive the returned
    // subscription.
    ProviderContainer* c = &container;
    // Every replacement is passed on, also an equal one: the redirect runs at each change.
    const auto update = [c] {
        c->read(routerAuthViewProvider.notifier())
            .set(routerAuthViewOf(c->read(authNotifierProvider), c->read(authNoSessionExpectedProvider)));
    };
    Subscription expected = container.listen(authNoSessionExpectedProvider, [update](const bool*, const bool&) { update(); });
    Subscription state = container.listen(
        authNotifierProvider, [update](const AuthState*, const AuthState&) { update(); }, ListenMode::FireImmediately);
    // The shared pointers keep this closure copyable and hold both subscriptions until it is
    // released.
    return Subscription([expected = std::make_shared<Subscription>(std::move(expected)),
                         state = std::make_shared<Subscription>(std::move(state))] {
        expected->cancel();
        state->cancel();
    });
}

} // namespace ch
