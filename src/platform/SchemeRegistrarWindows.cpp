/*
 * Registers a URL scheme for the current user by writing its class key to the registry; the two
 * desktop-entry functions have nothing to supply here and return empty strings.
 */
#include "platform/SchemeRegistrar.h"

#include <QDir>
#include <QSettings>

#include <stdexcept>

namespace ch::platform {

QString schemeHandlerDesktopFileName()
{
    return {};
}

QString schemeHandlerDesktopEntry(const QString&, const QString&)
{
    return {};
}

void registerUrlScheme(const QString& scheme, const QString& executablePath)
{
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + scheme, QSettings::NativeFormat);
    // In the native format "Default" addresses a key's unnamed value, and slashes in a name
    // separate subkeys.
    classes.setValue(QStringLiteral("Default"), QStringLiteral("URL:CorvidHall Protocol"));
    classes.setValue(QStringLiteral("URL Protocol"), QString());
    // Quoting both the program and %1 keeps a path with spaces as one argument.
    classes.setValue(QStringLiteral("shell/open/command/Default"),
                     u'"' + QDir::toNativeSeparators(executablePath) + QStringLiteral("\" \"%1\""));
    // Flushes now, so that status() below reflects the actual write.
    classes.sync();
    if (classes.status() != QSettings::NoError)
        throw std::runtime_error("cannot write the registry class of the scheme");
}

} // namespace ch::platform
