#include "platform/OverlayWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ch {

OverlayWindowCapability OverlayWindow::capability()
{
    OverlayWindowCapability c;
    c.monitorCount = std::max<int>(1, int(QGuiApplication::screens().size()));
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        c.supported = false;
        c.reason = QStringLiteral("wayland");
    }
    return c;
}

void OverlayWindow::setMargin(int left, int top)
{
    margin_ = {left, top};
    move();
}

void OverlayWindow::setMonitor(int index)
{
    monitor_ = index;
    move();
}

QPoint OverlayWindow::desktopPosition() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return margin_;
    QScreen* screen = screens[std::clamp<qsizetype>(monitor_, 0, screens.size() - 1)];
    return screen->geometry().topLeft() + margin_;
}

void OverlayWindow::move()
{
    if (!window_)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        window_->setScreen(screens[std::clamp<qsizetype>(monitor_, 0, screens.size() - 1)]);
    window_->setPosition(desktopPosition());
}

void OverlayWindow::applyFlags()
{
    if (window_)
        applyOverlayWindowFlags(*window_, desktopPosition());
}

} // namespace ch
