#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ch {

// A key with the modifiers that must be held when it is pressed. `keyId` is the logical key
// identifier of LogicalKeys.h (stable: stored bindings keep only the number).
struct HotkeyBinding {
    qint64 keyId = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;

    bool operator==(const HotkeyBinding&) const = default;

    // "Ctrl+Shift+F8": the held modifiers in the order Ctrl, Shift, Alt, Meta, then the key's
    // label, or "Key " and the id when the key has no printable label.
    QString label() const;

    // {"keyId", "ctrl", "shift", "alt", "meta"} in this order.
    QJsonObject toJson() const;
    // Fails (nullopt) when "keyId" is missing or not a number (a real number is truncated), or a
    // modifier is neither a truth value nor missing/null.
    static std::optional<HotkeyBinding> fromJson(const QJsonObject& json);
};

} // namespace ch
