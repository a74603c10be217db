#pragma once

namespace ch::devservice {

class Router;

// Every feature registers its routes from its own file; registerRoutes calls them all.
void registerRoutes(Router& router);

void registerHealthRoutes(Router& router);
void registerControlRoutes(Router& router);
void registerAuthRoutes(Router& router);

}  // namespace ch::devservice
