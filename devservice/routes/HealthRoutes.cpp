/*
 * Answers the health check with a fixed status, on every backend and without sign-in, reading
 * nothing from the world.
 */
#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerHealthRoutes(Router& router)
{
    router.add(Backend::Any, "GET", QStringLiteral("/api/v1/health"), Access::Public, [](RequestContext&) {
        return Reply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
    });
}

}  // namespace ch::devservice
