/*
 * Fills one Router with the routes of the service by calling each feature's register function in
 * turn. All of them receive the same router by reference and return nothing, so its table is their
 * only result here. A feature not called here adds nothing through registerRoutes.
 */
#include "devservice/routes/Routes.h"

namespace ch::devservice {

void registerRoutes(Router& router)
{
    registerHealthRoutes(router);
    registerControlRoutes(router);
    registerAuthRoutes(router);
    registerAccountRoutes(router);
    registerServerRoutes(router);
    registerTemplateRoutes(router);
    registerChannelRoutes(router);
    registerVoiceRoutes(router);
    registerMessageRoutes(router);
    registerDmRoutes(router);
    registerSocialRoutes(router);
    registerForumRoutes(router);
    registerSoundboardRoutes(router);
    registerAdminRoutes(router);
    registerModerationRoutes(router);
    registerGatewayRoutes(router);
    registerDiagnosticsRoutes(router);
    registerUpdateRoutes(router);
    registerMailLinkRoutes(router);
    registerChatMediaRoutes(router);
    registerCompanionRoutes(router);
    registerSecondAccountRoutes(router);
}

}  // namespace ch::devservice
