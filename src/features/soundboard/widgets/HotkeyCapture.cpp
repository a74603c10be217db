/*
 * Listens to key presses through an event filter on the application object and turns them into
 * hotkey bindings. The filter is installed for exactly the object's lifetime.
 */
#include "features/soundboard/widgets/HotkeyCapture.h"

#include "core/input/KeyCapture.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>

namespace ch {

HotkeyCapture::HotkeyCapture(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

HotkeyCapture::~HotkeyCapture()
{
    // The application object may already be gone when this is destroyed at shutdown.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QString HotkeyCapture::labelOf(const QVariant& binding) const
{
    if (!binding.isValid() || binding.isNull())
        return {};
    const auto b = HotkeyBinding::fromJson(QJsonObject::fromVariantMap(binding.toMap()));
    // A map that does not parse as a binding gets the same empty label as no binding.
    return b ? b->label() : QString();
}

bool HotkeyCapture::eventFilter(QObject* watched, QEvent* event)
{
    // A key event passes the filter once for every object it is delivered to: the window's copy counts.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    if (const auto b = capturedBinding(key->key(), key->modifiers(), key->nativeScanCode()))
        emit captured(b->toJson().toVariantMap());
    // Returning false lets the key go on to its normal receiver.
    return false;
}

} // namespace ch
