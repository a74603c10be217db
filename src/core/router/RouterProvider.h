#pragma once

#include <memory>

#include "core/router/RedirectRules.h"
#include "core/router/Router.h"
#include "core/state/Providers.h"

namespace ch {

// The sign-in state as the router sees it. It starts as AuthInitial (the splash page); the
// session layer sets it on every change of the sign-in state, which re-runs the redirect.
inline const StateProvider<RouterAuthView> routerAuthViewProvider{"routerAuthViewProvider", RouterAuthView{}};

// Builds the router: the route table, the redirect rules read against routerAuthViewProvider,
// and a refresh on every change of it.
std::shared_ptr<Router> createRouter(Ref& ref);

// The one router of the process, built on first use and kept.
inline const Provider<std::shared_ptr<Router>> routerProvider{"routerProvider",
                                                              [](Ref& ref) { return createRouter(ref); }};

} // namespace ch
