#include "platform/OverlayWindow.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace ch {

void applyOverlayWindowFlags(QWindow& window, QPoint desktopPosition)
{
    const Qt::WindowFlags wanted = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                   Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    if ((window.flags() & wanted) != wanted)
        window.setFlags(window.flags() | wanted);
    window.setPosition(desktopPosition);
    if (!window.isVisible())
        window.show();
    // On X11 the input region is emptied outright, so clicks pass through whatever the window
    // manager does with the hints above.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return;
    Display* display = x11->display();
    XShapeCombineRectangles(display, Window(window.winId()), ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XRaiseWindow(display, Window(window.winId()));
    XFlush(display);
}

} // namespace ch
