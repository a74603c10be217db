#pragma once

#include "platform/UpdateFramework.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace ch {

// The updater: drives the update framework (platform/UpdateFramework.h) and keeps the update
// log "update.log" in the application support directory. Everything is off inside a Flatpak
// sandbox (FLATPAK_ID present, whatever its value). Failures go to the update log and to the
// debug output; only a check the user asked for tells its outcome (UpdateCheck).

// True when FLATPAK_ID is absent.
bool desktopUpdaterActive();

// The feed: CORVIDHALL_UPDATE_FEED when set, else the release host with "/corvidhall-updates/win/live".
QUrl updateFeedUrl();

// The key that releases must be signed with: the one built in (CH_UPDATE_PUBLIC_KEY). A build
// without one takes `localKeyHex` (CORVIDHALL_UPDATE_LOCAL_KEY, the local service's development
// key that scripts/run passes) only while the feed is on this machine; otherwise it has none and
// accepts no update.
QByteArray updatePublicKeyFor(const QByteArray& builtIn, const QUrl& feed, const QString& localKeyHex);

// The framework's start-up hook, before the single-instance check. False when the framework
// started the process only for a lifecycle hook: it has been logged, and the process is to end
// with exit code 0.
bool handleUpdaterStartup(const QStringList& arguments);
// The same over a given framework (tests; the default is the client's own feed framework).
bool handleUpdaterStartup(const QStringList& arguments, std::unique_ptr<platform::UpdateFramework> framework);

// The installed version as the framework reports it; "" when inactive, uninitialised or failing.
QString updaterCurrentVersion();

// What one check came to. A check that could not run (no updater in this installation, a feed
// that cannot be read, a refused download) is Failed, never UpToDate.
enum class UpdateCheck { Ready, UpToDate, Failed };

// Asks the feed and, when it offers a newer release, downloads, verifies and stages it.
QCoro::Task<UpdateCheck> checkForUpdate();
// True when an update has been downloaded, verified and staged.
QCoro::Task<bool> checkAndDownloadUpdate();

// Swaps in the staged update, arranges the restart and ends the client with exit code 0; on a
// failure the client goes on running.
QCoro::Task<> applyUpdateAndRestart();
// The sandboxed-package path: does nothing.
QCoro::Task<> applyFlatpakUpdateAndRestart();

// Appends "[<local time>] <message>\n" to the update log; an error line also goes to the debug
// output with "[updater] ". Failures are ignored.
void updaterLog(const QString& message, bool isError = false);
// The update log's path, or "" when the application support directory cannot be resolved.
QString updateLogPath();

// Forgets the framework and the log file (tests).
void resetUpdaterForTests(const QString& logDirectory = {});

} // namespace ch
