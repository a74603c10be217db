#include "platform/WindowActivation.h"

#include <QWindow>

namespace ch::platform {

void raiseAndActivate(QWindow* window)
{
    if (!window)
        return;
    if (window->windowState() & Qt::WindowMinimized)
        window->showNormal();
    else
        window->show();
    // Staying on top for a moment lifts the window over the one in front; the window manager then
    // hands it the focus on the activation request.
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags | Qt::WindowStaysOnTopHint);
    window->show();
    window->raise();
    window->requestActivate();
    window->setFlags(flags);
    window->show();
    window->requestActivate();
}

} // namespace ch::platform
