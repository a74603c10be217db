#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerDmRoutes(Router&)
{
}

}  // namespace ch::devservice
