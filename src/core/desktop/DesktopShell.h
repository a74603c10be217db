#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <QWindow>

#include "platform/tray/TrayIcon.h"

#include <functional>
#include <memory>

namespace ch {

class ClockTimer;
class ProviderContainer;

// What the game overlay lends the tray menu: whether this machine can show it at all, whether
// it can be switched now, the switch itself, and a way to hear when that changes. Absent until
// the overlay feature provides it; without it the menu has no overlay entry.
struct TrayOverlayToggle {
    std::function<bool()> supportedHere;
    std::function<bool()> enabled;
    std::function<void()> toggle;
    std::function<QMetaObject::Connection(std::function<void()>)> onCapabilityChanged;
};

// The desktop shell of the one main window: it restores the window's last bounds (fitted to the
// displays there are now), saves them 500 ms after the last move or resize, hides the window to
// the tray when it is closed (minimises it while no tray host shows the icon), and owns the tray
// icon with its menu. Everything runs on the UI
// thread; failures are logged with "[desktopShell]" and never stop the client.
class DesktopShell : public QObject {
    Q_OBJECT
public:
    static constexpr int kBoundsSaveDelayMs = 500;
    static inline const QString kBoundsKey = QStringLiteral("main_window_bounds");

    // The process's shell, made on first use.
    static DesktopShell& instance();

    explicit DesktopShell(QObject* parent = nullptr);
    ~DesktopShell() override;

    // Keeps the container and the window, restores the bounds, turns close prevention on, starts
    // following the window's moves and resizes, and sets up the tray once the first frame is drawn.
    void init(ProviderContainer* container, QWindow* window);

    QWindow* window() const { return window_; }
    void setOverlayToggle(TrayOverlayToggle toggle);

    void restoreWindowBounds();
    void scheduleBoundsSave();
    void flushBoundsSave();
    void saveBoundsNow();
    bool boundsSavePending() const;

    // The tray menu as it is now.
    QList<TrayMenuEntry> trayMenuEntries() const;
    void onTrayMenuItemClick(const QString& key);
    // Shows the window and gives it the focus ("Open", a left click on the tray icon).
    void restore();
    // Saves the bounds, hides the window and ends the client with exit code 0 ("Quit").
    void quit();
    void bringWindowToForeground();

    // The tray icon, once it has been set up (after the first frame).
    TrayIcon* tray() const { return tray_.get(); }
    // The tray icon file beside the executable.
    static QString trayIconPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initTray();
    void rebuildContextMenu();
    bool overlaySupportedHere() const;
    QList<QRectF> displayAreas() const;

    ProviderContainer* container_ = nullptr;
    QPointer<QWindow> window_;
    QPointer<ClockTimer> saveTimer_;
    std::unique_ptr<TrayIcon> tray_;
    TrayOverlayToggle overlay_;
    bool closePrevention_ = false;
};

// Window title, restored bounds, close-to-tray and the tray icon for the client's main window.
void initDesktopShell(ProviderContainer& container, QWindow* window);

// Brings the main window to the front (for a second start and for deep links); does nothing
// before the shell has a window.
void bringWindowToForeground();

} // namespace ch
