#pragma once

#include <QString>

namespace ch::platform {

// Registers the client as the current user's handler of a URL scheme, so that opening a link of
// that scheme starts the executable with the link as its one argument. Registration runs at every
// start, so the handler always points at the executable that ran last; it rewrites nothing that is
// already right. Throws std::runtime_error when the registration cannot be written.
//
// Linux: a desktop entry "corvidhall-url-handler.desktop" in $XDG_DATA_HOME/applications with
// MimeType "x-scheme-handler/<scheme>" and "Exec=<executable> %u", chosen as the default handler
// in $XDG_CONFIG_HOME/mimeapps.list. Windows: the per-user class key of the scheme.
void registerUrlScheme(const QString& scheme, const QString& executablePath);

// The desktop entry that registerUrlScheme writes on Linux (for tests).
QString schemeHandlerDesktopEntry(const QString& scheme, const QString& executablePath);
// The file name of that entry.
QString schemeHandlerDesktopFileName();

} // namespace ch::platform
