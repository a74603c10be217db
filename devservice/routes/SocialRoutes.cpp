#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerSocialRoutes(Router&)
{
}

}  // namespace ch::devservice
