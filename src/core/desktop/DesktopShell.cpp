/*
 * Ties the main window to its tray icon and its stored bounds. init restores the bounds, then
 * watches geometry changes, which feed a delayed save, and close events, which save at once and
 * hide or minimise the window. Tray clicks come back through onTrayMenuItemClick to restore or
 * quit, and the menu is rebuilt whole when the language or the overlay changes. Bounds, title and
 * tray set-up run inside guarded, so a failure there is logged and start-up goes on.
 */
#include "core/desktop/DesktopShell.h"

#include "core/desktop/DesktopLog.h"
#include "core/desktop/WindowBounds.h"
#include "core/diagnostics/StackTrace.h"
#include "core/state/Clock.h"
#include "core/storage/PreferenceStore.h"
#include "core/utils/BuildInfo.h"
#include "core/utils/LanguageChange.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <exception>
#include <stdexcept>

namespace ch {

Q_LOGGING_CATEGORY(lcDesktop, "corvidhall.desktop")

namespace {

QString describe(std::exception_ptr error)
{
    const ExceptionDescription d = describeException(error);
    return d.message.isEmpty() ? d.text() : d.message;
}

// Catches everything, including exceptions not derived from std::exception. Steps that f finished
// before it threw stay done; nothing is rolled back.
template <class F>
void guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (...) {
        qCDebug(lcDesktop).noquote() << QStringLiteral("[desktopShell] %1 failed: ").arg(QLatin1String(what))
                + describe(std::current_exception());
    }
}

// Gives null without a container, so callers test the result before use.
std::shared_ptr<PreferenceStore> preferencesOf(ProviderContainer* container)
{
    return container ? container->read(preferenceStoreProvider) : nullptr;
}

} // namespace

DesktopShell& DesktopShell::instance()
{
    // The application object owns the shell and deletes it, so the first call has to come after
    // that object has been created.
    static DesktopShell* shell = new DesktopShell(QCoreApplication::instance());
    return *shell;
}

DesktopShell::DesktopShell(QObject* parent) : QObject(parent)
{
    // The tray leaves the bus while the application object still stands.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { tray_.reset(); });
    // Menu labels are translated when the entries are built, so a new language shows only after a
    // rebuild.
    onLanguageChange(this, [this] { rebuildContextMenu(); });
}

DesktopShell::~DesktopShell() = default;

void DesktopShell::init(ProviderContainer* container, QWindow* window)
{
    container_ = container;
    window_ = window;
    if (!window)
        return;
    // Done before the geometry signals are connected, so that restoring the bounds does not itself
    // schedule a save.
    restoreWindowBounds();
    closePrevention_ = true;
    // Closing the window only hides it; the client lives on in the tray.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window->installEventFilter(this);
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, [this] { scheduleBoundsSave(); });
    // A Qt Quick window may emit frameSwapped from its render thread; with this object as the
    // context, the tray is still set up on the UI thread. Other windows have no such signal and
    // get the tray at once.
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        connect(quick, &QQuickWindow::frameSwapped, this, [this] { initTray(); }, Qt::SingleShotConnection);
    else
        initTray();
}

void DesktopShell::setOverlayToggle(TrayOverlayToggle toggle)
{
    overlay_ = std::move(toggle);
    // Before the tray exists, storing the toggle is enough, because initTray builds its menu from
    // it.
    if (tray_)
        rebuildContextMenu();
}

QList<QRectF> DesktopShell::displayAreas() const
{
    QList<QRectF> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        // The available area leaves out task bars and panels; the full screen geometry stands in
        // when the platform reports no valid one.
        areas << QRectF(available.isValid() ? available : screen->geometry());
    }
    return areas;
}

void DesktopShell::restoreWindowBounds()
{
    guarded("restoreWindowBounds", [this] {
        const auto preferences = preferencesOf(container_);
        if (!preferences || !window_)
            return;
        const std::optional<QRectF> saved = decodeWindowBoundsJson(preferences->getString(kBoundsKey).value_or(QString()));
        if (!saved)
            return;
        QList<QRectF> areas;
        // Guarded on its own: if the displays cannot be listed, areas stays empty and the saved
        // bounds are still passed on for fitting.
        guarded("getAllDisplays", [&] { areas = displayAreas(); });
        const std::optional<QRectF> fitted = clampWindowBounds(*saved, areas);
        if (!fitted)
            return;
        window_->setGeometry(fitted->toRect());
    });
}

// Each change restarts the delay, so a drag is written once, after it ends: changes at 0, 200 and
// 400 ms lead to a single save at 900 ms.
void DesktopShell::scheduleBoundsSave()
{
    if (saveTimer_) {
        saveTimer_->stop();
        saveTimer_->deleteLater();
    }
    saveTimer_ = Clock::instance().singleShot(std::chrono::milliseconds(kBoundsSaveDelayMs), this, [this] {
        saveTimer_ = nullptr;
        saveBoundsNow();
    });
}

bool DesktopShell::boundsSavePending() const
{
    return saveTimer_ && saveTimer_->isActive();
}

// Cancels the delayed save before writing, so the same bounds are not stored a second time. It
// writes even when no save was pending.
void DesktopShell::flushBoundsSave()
{
    if (saveTimer_) {
        saveTimer_->stop();
        saveTimer_->deleteLater();
        saveTimer_ = nullptr;
    }
    saveBoundsNow();
}

void DesktopShell::saveBoundsNow()
{
    guarded("saveWindowBounds", [this] {
        const auto preferences = preferencesOf(container_);
        // Thrown so that guarded logs the missed save; restoreWindowBounds simply returns in the
        // same situation.
        if (!preferences || !window_)
            throw std::runtime_error("no window or preference store");
        preferences->setString(kBoundsKey, encodeWindowBoundsJson(QRectF(window_->geometry())));
    });
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        flushBoundsSave();
        if (closePrevention_) {
            // Ignoring the event refuses the close, and returning true keeps it from reaching the
            // window's own handling.
            event->ignore();
            // A hidden window comes back only through the tray icon: while no tray host shows
            // one, the window goes to the task bar instead, where the user can find it again.
            if (tray_ && tray_->isAvailable())
                window_->hide();
            else
                window_->showMinimized();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString DesktopShell::trayIconPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets/tray/app_icon.ico");
}

bool DesktopShell::overlaySupportedHere() const
{
    if (!container_ || !overlay_.supportedHere)
        return false;
    // An overlay check that throws counts as unsupported, so the menu is still built, just without
    // the overlay entry.
    try {
        return overlay_.supportedHere();
    } catch (...) {
        return false;
    }
}

// The keys are fixed and come back in onTrayMenuItemClick; only the labels are translated. With
// the overlay there are five entries (show, blank, toggle_overlay, blank, exit), without it three.
QList<TrayMenuEntry> DesktopShell::trayMenuEntries() const
{
    QList<TrayMenuEntry> entries{{QStringLiteral("show"), tr("Open")}};
    if (overlaySupportedHere()) {
        entries << TrayMenuEntry{};
        entries << TrayMenuEntry{QStringLiteral("toggle_overlay"), tr("Toggle speaker overlay"),
                                 overlay_.enabled && overlay_.enabled()};
    }
    entries << TrayMenuEntry{} << TrayMenuEntry{QStringLiteral("exit"), tr("Quit")};
    return entries;
}

void DesktopShell::rebuildContextMenu()
{
    if (tray_)
        tray_->setMenu(trayMenuEntries());
}

void DesktopShell::onTrayMenuItemClick(const QString& key)
{
    // A toggle_overlay click without a toggle function matches no branch and is ignored.
    if (key == QLatin1String("show"))
        restore();
    else if (key == QLatin1String("toggle_overlay") && overlay_.toggle)
        overlay_.toggle();
    else if (key == QLatin1String("exit"))
        quit();
}

void DesktopShell::restore()
{
    if (!window_)
        return;
    // Closing leaves the window hidden or, without a tray host, minimised; either state has to be
    // undone before it can take the focus.
    if (window_->windowStates() & Qt::WindowMinimized)
        window_->showNormal();
    else
        window_->show();
    window_->requestActivate();
}

void DesktopShell::quit()
{
    // A save still waiting on its timer would be lost once the event loop ends, so it is written
    // now.
    flushBoundsSave();
    if (window_)
        window_->hide();
    // Leaving the event loop (rather than exiting on the spot) lets start-up tear the services
    // down in order: gateways close and pending preferences reach the disk.
    QCoreApplication::exit(0);
}

void DesktopShell::bringWindowToForeground()
{
    if (!window_)
        return;
    // An exception from the platform call ends here, so a caller that is handling a link or a
    // second start carries on.
    try {
        platform::raiseAndActivate(window_);
        qCDebug(lcDesktop).noquote() << "[desktopShell] window brought to the foreground";
    } catch (...) {
    }
}

void DesktopShell::initTray()
{
    if (tray_)
        return;
    guarded("tray init", [this] {
        // Thrown to get logged. The tray then stays unset, and closing the window minimises it
        // instead of hiding it.
        if (!QFile::exists(trayIconPath()))
            throw std::runtime_error("no tray icon at " + trayIconPath().toStdString());
        // Held locally until the icon and tooltip are set: if either step throws, the unfinished
        // icon is destroyed and tray_ stays empty. It has to be stored before rebuildContextMenu,
        // which does nothing without it.
        std::unique_ptr<TrayIcon> tray = createTrayIcon();
        tray->setIconFile(trayIconPath());
        tray->setToolTip(QStringLiteral("CorvidHall"));
        tray_ = std::move(tray);
        rebuildContextMenu();
        connect(tray_.get(), &TrayIcon::activated, this, [this] { restore(); });
        connect(tray_.get(), &TrayIcon::menuItemClicked, this, [this](const QString& key) { onTrayMenuItemClick(key); });
        // Without a tray host the client runs on without the icon; it appears once a host does.
        connect(tray_.get(), &TrayIcon::availableChanged, this, [](bool available, const QString& reason) {
            if (available)
                qCDebug(lcDesktop).noquote() << "[desktopShell] tray icon shown by the tray host";
            else
                qCDebug(lcDesktop).noquote() << "[desktopShell] no tray host: " + reason;
        });
        if (overlaySupportedHere() && overlay_.onCapabilityChanged)
            overlay_.onCapabilityChanged([this] { rebuildContextMenu(); });
        // Shown last, when the menu and connections are in place, so an availability change
        // reported during the call is already heard.
        tray_->show();
    });
}

void initDesktopShell(ProviderContainer& container, QWindow* window)
{
    if (window) {
        guarded("setTitle", [window] { window->setTitle(BuildInfo::appNameWithBuild()); });
    }
    DesktopShell::instance().init(&container, window);
}

void bringWindowToForeground()
{
    DesktopShell::instance().bringWindowToForeground();
}

} // namespace ch
