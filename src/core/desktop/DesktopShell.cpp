#include "core/desktop/DesktopShell.h"

#include "core/desktop/DesktopLog.h"
#include "core/desktop/WindowBounds.h"
#include "core/diagnostics/StackTrace.h"
#include "core/state/Clock.h"
#include "core/storage/PreferenceStore.h"
#include "core/utils/BuildInfo.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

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

std::shared_ptr<PreferenceStore> preferencesOf(ProviderContainer* container)
{
    return container ? container->read(preferenceStoreProvider) : nullptr;
}

} // namespace

DesktopShell& DesktopShell::instance()
{
    static DesktopShell* shell = new DesktopShell(QCoreApplication::instance());
    return *shell;
}

DesktopShell::DesktopShell(QObject* parent) : QObject(parent)
{
    // The tray and its menu go while the application object still stands.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            delete tray_;
            tray_ = nullptr;
            delete menu_;
            menu_ = nullptr;
        });
    }
}

DesktopShell::~DesktopShell()
{
    delete menu_;
}

void DesktopShell::init(ProviderContainer* container, QWindow* window)
{
    container_ = container;
    window_ = window;
    if (!window)
        return;
    restoreWindowBounds();
    closePrevention_ = true;
    // Closing the window only hides it; the client lives on in the tray.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window->installEventFilter(this);
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, [this] { scheduleBoundsSave(); });
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        connect(quick, &QQuickWindow::frameSwapped, this, [this] { initTray(); }, Qt::SingleShotConnection);
    else
        initTray();
}

void DesktopShell::setOverlayToggle(TrayOverlayToggle toggle)
{
    overlay_ = std::move(toggle);
    if (menu_)
        rebuildContextMenu();
}

QList<QRectF> DesktopShell::displayAreas() const
{
    QList<QRectF> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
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
        guarded("getAllDisplays", [&] { areas = displayAreas(); });
        const std::optional<QRectF> fitted = clampWindowBounds(*saved, areas);
        if (!fitted)
            return;
        window_->setGeometry(fitted->toRect());
    });
}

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
            event->ignore();
            window_->hide();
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
    try {
        return overlay_.supportedHere();
    } catch (...) {
        return false;
    }
}

QList<TrayMenuEntry> DesktopShell::trayMenuEntries() const
{
    // These labels are German in both languages.
    QList<TrayMenuEntry> entries{{QStringLiteral("show"), tr("Öffnen")}};
    if (overlaySupportedHere()) {
        entries << TrayMenuEntry{};
        entries << TrayMenuEntry{QStringLiteral("toggle_overlay"), tr("Sprecher-Overlay umschalten"),
                                 overlay_.enabled && overlay_.enabled()};
    }
    entries << TrayMenuEntry{} << TrayMenuEntry{QStringLiteral("exit"), tr("Beenden")};
    return entries;
}

void DesktopShell::rebuildContextMenu()
{
    if (!menu_) {
        menu_ = new QMenu();
        // The client's dark theme, also for the one menu drawn by the desktop's widget style. It
        // is applied when the menu first opens: the style sheet machinery costs about a mebibyte,
        // and a desktop tray that draws the menu itself never needs it.
        connect(menu_, &QMenu::aboutToShow, menu_, [menu = menu_] {
            if (menu->styleSheet().isEmpty())
                menu->setStyleSheet(QStringLiteral(
                    "QMenu { background: #262B36; color: #DCDDDE; border: 1px solid #0F1117; padding: 4px; }"
                    "QMenu::item { padding: 6px 28px 6px 16px; border-radius: 4px; }"
                    "QMenu::item:selected { background: #7C4DFF; color: white; }"
                    "QMenu::item:disabled { color: #72767D; }"
                    "QMenu::separator { height: 1px; background: #0F1117; margin: 4px 6px; }"));
        });
    }
    menu_->clear();
    for (const TrayMenuEntry& entry : trayMenuEntries()) {
        if (entry.isSeparator()) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(entry.label);
        action->setObjectName(entry.key);
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, [this, key = entry.key] { onTrayMenuItemClick(key); });
    }
}

void DesktopShell::onTrayMenuItemClick(const QString& key)
{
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
    window_->show();
    window_->requestActivate();
}

void DesktopShell::quit()
{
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
        if (!QFile::exists(trayIconPath()))
            throw std::runtime_error("no tray icon at " + trayIconPath().toStdString());
        tray_ = new QSystemTrayIcon(QIcon(trayIconPath()), this);
        tray_->setToolTip(QStringLiteral("CorvidHall"));
        rebuildContextMenu();
        tray_->setContextMenu(menu_);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                restore();
        });
        if (overlaySupportedHere() && overlay_.onCapabilityChanged)
            overlay_.onCapabilityChanged([this] { rebuildContextMenu(); });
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
