/*
 * Holds what the tray host reads of the icon and passes its primary click to a callback. The
 * setters store the value first and then emit a signal without it, so a host that reacts by
 * reading the property gets the new one.
 */
#include "platform/tray/StatusNotifierItem.h"

#include <QMetaObject>

namespace ch {

StatusNotifierItem::StatusNotifierItem(std::function<void()> onActivate, QObject* parent)
    : QObject(parent), onActivate_(std::move(onActivate))
{
    registerTrayDBusTypes();
}

void StatusNotifierItem::setTitle(const QString& title)
{
    title_ = title;
    emit NewTitle();
}

void StatusNotifierItem::setIcon(const TrayPixmaps& pixmaps)
{
    pixmaps_ = pixmaps;
    emit NewIcon();
}

void StatusNotifierItem::setToolTipText(const QString& text)
{
    toolTip_ = text;
    emit NewToolTip();
}

// The call is queued on this object, so a click still pending when the item is destroyed is
// dropped.
void StatusNotifierItem::Activate(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Acted on after the host's call has been answered.
    QMetaObject::invokeMethod(this, [this] {
        if (onActivate_)
            onActivate_();
    }, Qt::QueuedConnection);
}

void StatusNotifierItem::SecondaryActivate(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void StatusNotifierItem::Scroll(int delta, const QString& orientation)
{
    Q_UNUSED(delta);
    Q_UNUSED(orientation);
}

} // namespace ch
