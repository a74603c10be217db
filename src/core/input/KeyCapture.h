#pragma once

#include "core/voice/HotkeyBinding.h"

#include <Qt>

#include <optional>

namespace ch {

// The binding a key press makes when a combination is being captured: the key with the modifiers
// held. Nothing for a modifier, Caps Lock, Num Lock, Scroll Lock or an unknown key, so that
// pressing Ctrl and then Ctrl+K captures Ctrl+K.
std::optional<HotkeyBinding> capturedBinding(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);

} // namespace ch
