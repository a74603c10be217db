#include "platform/SystemIdle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QLibrary>

#include "core/utils/LibrarySymbol.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

// On X11 the screen-saver extension reports the time since the last input of any client. Where
// there is no X display (Wayland), the desktop's idle interface on the session bus answers:
// GNOME's Mutter idle monitor, or the freedesktop screen saver's session idle time (KDE).
// The extension's library is opened when the idle time is first read, not at start-up.

namespace ch {

namespace {

enum class Source { Unavailable, X11, Mutter, FreedesktopScreenSaver };

Display* x11Display()
{
    // qGuiApp casts whatever application object there is; a plain QCoreApplication (tools,
    // tests) has no display at all.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The three functions of libXss and libX11 the query needs; all null when either is missing.
struct ScreenSaverCalls {
    decltype(&XScreenSaverAllocInfo) allocInfo = nullptr;
    decltype(&XScreenSaverQueryInfo) queryInfo = nullptr;
    decltype(&XFree) free = nullptr;
};

const ScreenSaverCalls& screenSaverCalls()
{
    static const ScreenSaverCalls calls = [] {
        ScreenSaverCalls found;
        QLibrary xss(QStringLiteral("Xss"), 1);
        QLibrary x11(QStringLiteral("X11"), 6);
        if (!resolveSymbol(xss, found.allocInfo, "XScreenSaverAllocInfo") || !resolveSymbol(xss, found.queryInfo, "XScreenSaverQueryInfo")
            || !resolveSymbol(x11, found.free, "XFree"))
            found = {};
        return found;
    }();
    return calls;
}

std::optional<std::chrono::milliseconds> fromX11()
{
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    const ScreenSaverCalls& x = screenSaverCalls();
    if (!x.allocInfo)
        return std::nullopt;
    XScreenSaverInfo* info = x.allocInfo();
    if (!info)
        return std::nullopt;
    std::optional<std::chrono::milliseconds> idle;
    if (x.queryInfo(display, DefaultRootWindow(display), info))
        idle = std::chrono::milliseconds(info->idle);
    x.free(info);
    return idle;
}

std::optional<std::chrono::milliseconds> fromBus(const QString& service, const QString& path, const QString& interface,
                                                 const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 500);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong ms = answer.arguments().constFirst().toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::chrono::milliseconds(ms);
}

std::optional<std::chrono::milliseconds> read(Source source)
{
    switch (source) {
    case Source::X11:
        return fromX11();
    case Source::Mutter:
        return fromBus(QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                       QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    case Source::FreedesktopScreenSaver:
        return fromBus(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                       QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    case Source::Unavailable:
        break;
    }
    return std::nullopt;
}

Source source()
{
    static const Source chosen = [] {
        for (Source candidate : {Source::X11, Source::Mutter, Source::FreedesktopScreenSaver}) {
            if (read(candidate))
                return candidate;
        }
        return Source::Unavailable;
    }();
    return chosen;
}

} // namespace

bool systemIdleSupported()
{
    return source() != Source::Unavailable;
}

std::optional<std::chrono::milliseconds> systemIdleDuration()
{
    return read(source());
}

} // namespace ch
