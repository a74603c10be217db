/*
 * Translates between Qt key events, the JSON map form of a binding and its label, keeping no state
 * of its own.
 */
#include "features/voice/settings/KeybindKeys.h"

#include "core/voice/HotkeyBinding.h"
#include "core/voice/LogicalKeys.h"

#include <QJsonObject>

namespace ch {

QVariant KeybindKeys::bindingFromKey(int key, int modifiers, quint32 nativeScanCode) const
{
    const std::optional<qint64> id = logicalkeys::fromQtKey(key, nativeScanCode);
    // Ctrl pressed alone ends here with an empty variant; K pressed with Ctrl held goes on and
    // gives K's id with ctrl true.
    if (!id || logicalkeys::isModifier(*id))
        return {};
    HotkeyBinding b;
    b.keyId = *id;
    b.ctrl = modifiers & Qt::ControlModifier;
    b.shift = modifiers & Qt::ShiftModifier;
    b.alt = modifiers & Qt::AltModifier;
    b.meta = modifiers & Qt::MetaModifier;
    return b.toJson().toVariantMap();
}

QString KeybindKeys::labelOf(const QVariant& binding) const
{
    if (!binding.isValid() || binding.isNull())
        return {};
    const auto b = HotkeyBinding::fromJson(QJsonObject::fromVariantMap(binding.toMap()));
    // A map that does not parse as a binding gets an empty string, as null does.
    return b ? b->label() : QString();
}

} // namespace ch
