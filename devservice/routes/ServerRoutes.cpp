#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerServerRoutes(Router&)
{
}

}  // namespace ch::devservice
