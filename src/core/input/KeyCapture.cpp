/*
 * Maps one key press to a stored key id with the modifiers held, or to nothing when the key cannot
 * be the main key of a binding.
 */
#include "core/input/KeyCapture.h"

#include "core/voice/LogicalKeys.h"

namespace ch {

std::optional<HotkeyBinding> capturedBinding(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    if (qtKey == Qt::Key_CapsLock || qtKey == Qt::Key_NumLock || qtKey == Qt::Key_ScrollLock)
        return std::nullopt;
    const std::optional<qint64> id = logicalkeys::fromQtKey(qtKey, nativeScanCode);
    // The id is tested first because isModifier needs a known one.
    if (!id || logicalkeys::isModifier(*id))
        return std::nullopt;
    return HotkeyBinding{*id, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                         modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::MetaModifier)};
}

} // namespace ch
