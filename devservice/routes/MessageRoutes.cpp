#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerMessageRoutes(Router&)
{
}

}  // namespace ch::devservice
