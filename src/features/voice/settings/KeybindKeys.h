#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// What the key capture control needs from C++: a key event turned into a binding, and the
// label of a binding. Bindings travel to QML in their JSON form
// ({"keyId", "ctrl", "shift", "alt", "meta"}) or as null.
class KeybindKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Null for a modifier key (capturing goes on) or an unknown key; otherwise the binding of
    // the key with the modifiers held.
    Q_INVOKABLE QVariant bindingFromKey(int key, int modifiers, quint32 nativeScanCode) const;
    Q_INVOKABLE QString labelOf(const QVariant& binding) const;
};

} // namespace ch
