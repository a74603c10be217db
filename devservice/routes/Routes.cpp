#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerRoutes(Router& router)
{
    registerHealthRoutes(router);
    registerControlRoutes(router);
    registerAuthRoutes(router);
}

}  // namespace ch::devservice
