/*
 * Declares the registration functions, one per feature, that add handlers to a shared Router.
 * References are all these signatures need, so Router is only forward declared and a file that
 * calls router.add must include devservice/Router.h itself. A new feature needs a declaration here
 * and a call in registerRoutes, or that function leaves its routes out.
 */
#pragma once

namespace ch::devservice {

class Router;

// Every feature registers its routes from its own file; registerRoutes calls them all.
void registerRoutes(Router& router);

void registerHealthRoutes(Router& router);
void registerControlRoutes(Router& router);
void registerAuthRoutes(Router& router);
void registerAccountRoutes(Router& router);
void registerServerRoutes(Router& router);
void registerTemplateRoutes(Router& router);
void registerChannelRoutes(Router& router);
void registerVoiceRoutes(Router& router);
void registerMessageRoutes(Router& router);
void registerDmRoutes(Router& router);
void registerSocialRoutes(Router& router);
void registerForumRoutes(Router& router);
void registerSoundboardRoutes(Router& router);
void registerAdminRoutes(Router& router);
void registerModerationRoutes(Router& router);
void registerGatewayRoutes(Router& router);
void registerDiagnosticsRoutes(Router& router);
void registerUpdateRoutes(Router& router);
void registerMailLinkRoutes(Router& router);
void registerChatMediaRoutes(Router& router);
void registerCompanionRoutes(Router& router);
void registerSecondAccountRoutes(Router& router);

}  // namespace ch::devservice
