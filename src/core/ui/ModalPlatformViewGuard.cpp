/*
 * Turns route events into a count of open popups, and calls the hook and emits inertChanged() just
 * when that count leaves or reaches 0.
 */
#include "core/ui/ModalPlatformViewGuard.h"

#include <algorithm>

namespace ch {

ModalPlatformViewGuard::ModalPlatformViewGuard(QObject* parent)
    : QObject(parent)
{
}

void ModalPlatformViewGuard::setPlatformViewsInertHook(InertHook hook)
{
    m_hook = std::move(hook);
}

void ModalPlatformViewGuard::didPush(bool popup)
{
    if (popup)
        setCount(m_count + 1);
}

void ModalPlatformViewGuard::didPop(bool popup)
{
    if (popup)
        setCount(m_count - 1);
}

void ModalPlatformViewGuard::didRemove(bool popup)
{
    didPop(popup);
}

void ModalPlatformViewGuard::didReplace(bool oldWasPopup, bool newIsPopup)
{
    // One event: swapping a popup for a popup keeps the views inert without a flicker.
    int next = m_count;
    // Clamped before the new popup is added: at count 0 a popup-for-popup swap gives 1, where
    // plain -1 + 1 would give 0.
    if (oldWasPopup)
        next = std::max(0, next - 1);
    if (newIsPopup)
        ++next;
    setCount(next);
}

void ModalPlatformViewGuard::setCount(int next)
{
    const int before = m_count;
    m_count = std::max(0, next);
    if (m_count == before)
        return;
    emit countChanged();
    const bool inert = m_count > 0;
    // Going from 1 to 2 emits countChanged() alone. The new count is stored first, so the hook and
    // the slots already read it.
    if ((before > 0) != inert) {
        if (m_hook)
            m_hook(inert);
        emit inertChanged(inert);
    }
}

} // namespace ch
