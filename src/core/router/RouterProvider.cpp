/*
 * Ties the redirect rules to the sign-in state, which is read anew on each redirect check.
 */
#include "core/router/RouterProvider.h"

#include "core/state/ProviderContainer.h"

namespace ch {

std::shared_ptr<Router> createRouter(Ref& ref)
{
    auto router = std::make_shared<Router>();
    ProviderContainer* container = &ref.container();
    router->setRedirect([container](const QString& path) {
        return redirectFor(container->read(routerAuthViewProvider), path);
    });
    // The listener holds the router weakly, so it does not keep it alive; before start() a change
    // needs no refresh.
    std::weak_ptr<Router> weak = router;
    ref.listen(routerAuthViewProvider, [weak](const RouterAuthView*, const RouterAuthView&) {
        if (auto r = weak.lock(); r && r->isStarted())
            r->refresh();
    });
    return router;
}

} // namespace ch
