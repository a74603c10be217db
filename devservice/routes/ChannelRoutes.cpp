#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerChannelRoutes(Router&)
{
}

}  // namespace ch::devservice
