#pragma once

#include "core/auth/AuthState.h"
#include "core/router/RedirectRules.h"
#include "core/state/ProviderContainer.h"

namespace ch {

// What the redirect rules see of an authentication state. With `noSessionExpected`, start-up
// counts as signed out: the sign-in page shows instead of the splash.
RouterAuthView routerAuthViewOf(const AuthState& state, bool noSessionExpected = false);

// Keeps the router's view of the sign-in state in step with the authentication notifier: set now
// and again at every change of the state (or of whether start-up expects no stored session), so
// the redirect re-runs each time. Reading the notifier
// here builds it, which starts the restore of the stored session.
Subscription bindRouterToAuthState(ProviderContainer& container);

} // namespace ch
