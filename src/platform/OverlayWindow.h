#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <optional>

namespace ch {

// The native side of the speaker overlay's window: whether this desktop can show it, where it
// goes, and the window flags that make it a click-through, never-focused, topmost tool window.
// The title that identifies the overlay's window to the window code and to other programs.
inline constexpr char16_t kOverlayWindowTitle[] = u"CorvidHall Overlay";

struct OverlayWindowCapability {
    bool supported = true;
    std::optional<QString> reason;
    int monitorCount = 1;
};

class OverlayWindow {
public:
    explicit OverlayWindow(QWindow* window) : window_(window) {}

    // Wayland lets no client place or stack its own window, so the overlay cannot work there.
    static OverlayWindowCapability capability();

    // The offset from the chosen monitor's top-left corner.
    void setMargin(int left, int top);
    // An index past the last monitor means the last one; below 0 the first.
    void setMonitor(int index);
    // The position in desktop coordinates: the monitor's corner plus the margin.
    QPoint desktopPosition() const;

    // Frameless, topmost, no taskbar entry, never focused, and the input region emptied so that
    // every click reaches the window below. Shows the window; safe to call again.
    void applyFlags();

private:
    void move();

    QPointer<QWindow> window_;
    QPoint margin_{24, 24};
    int monitor_ = 0;
};

// The platform part of applyFlags (one file per system).
void applyOverlayWindowFlags(QWindow& window, QPoint desktopPosition);

} // namespace ch
