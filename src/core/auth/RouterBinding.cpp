#include "core/auth/RouterBinding.h"

#include "core/auth/AuthNotifier.h"
#include "core/router/RouterProvider.h"

namespace ch {

RouterAuthView routerAuthViewOf(const AuthState& state)
{
    const User* user = authenticatedUser(state);
    return RouterAuthView{authStateName(state), user != nullptr, user && user->isAdmin()};
}

Subscription bindRouterToAuthState(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return container.listen(
        authNotifierProvider,
        [c](const AuthState*, const AuthState& next) {
            // Every replacement is passed on, also an equal one: the redirect runs at each change.
            c->read(routerAuthViewProvider.notifier()).set(routerAuthViewOf(next));
        },
        ListenMode::FireImmediately);
}

} // namespace ch
