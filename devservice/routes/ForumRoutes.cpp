#include "devservice/Router.h"
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerForumRoutes(Router&)
{
}

}  // namespace ch::devservice
