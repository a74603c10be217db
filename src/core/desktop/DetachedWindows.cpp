/*
 * Keeps the process-wide list of extra windows, updating it before a window is shown or hidden and
 * emitting changed last.
 */
#include "core/desktop/DetachedWindows.h"

#include <QCoreApplication>

namespace ch {

DetachedWindows& DetachedWindows::instance()
{
    static DetachedWindows* list = new DetachedWindows(QCoreApplication::instance());
    return *list;
}

void DetachedWindows::add(QWindow* window)
{
    if (!window)
        return;
    QList<QPointer<QWindow>> next = windows_;
    next.append(window);
    windows_ = std::move(next);
    window->show();
    emit changed();
}

void DetachedWindows::remove(QWindow* window)
{
    QList<QPointer<QWindow>> next;
    for (const QPointer<QWindow>& w : windows_) {
        // Entries whose window has been deleted read as null and are dropped as well, so even a
        // removal with null tidies the list.
        if (w && w != window)
            next.append(w);
    }
    windows_ = std::move(next);
    if (window)
        window->hide();
    emit changed();
}

void addDetachedWindow(QWindow* window)
{
    DetachedWindows::instance().add(window);
}

void removeDetachedWindow(QWindow* window)
{
    DetachedWindows::instance().remove(window);
}

} // namespace ch
