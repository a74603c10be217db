#pragma once

#include "core/input/Hotkeys.h"

#include <memory>

namespace ch::platform {

// The desktop-wide key grab of this system for the hotkey service; null where the display server
// offers none (Wayland, offscreen).
std::shared_ptr<GlobalKeyGrab> createGlobalKeyGrab();

} // namespace ch::platform
