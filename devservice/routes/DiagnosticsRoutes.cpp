#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerDiagnosticsRoutes(Router&)
{
}

}  // namespace ch::devservice
