#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerAccountRoutes(Router&)
{
}

}  // namespace ch::devservice
