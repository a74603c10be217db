#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerAdminRoutes(Router&)
{
}

}  // namespace ch::devservice
