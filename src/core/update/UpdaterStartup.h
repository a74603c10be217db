#pragma once

#include <QStringList>

namespace ch {

// The update framework's start-up hook. When the framework started the process only to run one
// of its lifecycle hooks, it logs that and ends the process with exit code 0; otherwise it
// returns and start-up goes on. This platform has no update framework (and none runs inside
// Flatpak), so nothing is ever a lifecycle-hook argument here.
void handleUpdaterStartup(const QStringList& arguments);

} // namespace ch
