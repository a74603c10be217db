#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerSoundboardRoutes(Router&)
{
}

}  // namespace ch::devservice
