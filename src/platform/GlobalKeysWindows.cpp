#include "platform/GlobalKeys.h"

namespace ch::platform {

// RegisterHotKey would serve here; until then the hotkeys act inside the client's windows only.
std::shared_ptr<GlobalKeyGrab> createGlobalKeyGrab()
{
    return nullptr;
}

} // namespace ch::platform
