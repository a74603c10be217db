#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerGatewayRoutes(Router&)
{
}

}  // namespace ch::devservice
