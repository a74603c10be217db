#pragma once

#include <QString>
#include <QStringList>

namespace ch::platform {

// The name of the program that finishes an update after the client has exited.
QString updateSwapProgramName();

// Puts the verified, staged executable in place of the running one (keeping the old one beside
// it as "<name>.previous") and starts a detached helper that waits for process `pid` to end
// (at most 60 s) and then starts the new executable with `restartArguments`. Throws
// std::runtime_error when the swap cannot be made; the running executable is then untouched.
void swapInStagedExecutable(const QString& stagedFile, const QString& executablePath, qint64 pid,
                            const QStringList& restartArguments);

} // namespace ch::platform
