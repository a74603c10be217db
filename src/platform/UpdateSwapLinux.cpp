#include "platform/UpdateSwap.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace ch::platform {
namespace {

// Waits for the old process to end (at most 60 s, so a hung client cannot block the restart for
// ever), then starts the new executable. The paths and arguments reach it as positional
// parameters, never as script text.
const char* const kRelaunchScript =
    "pid=$1; exe=$2; shift 2; i=0; "
    "while kill -0 \"$pid\" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; "
    "exec \"$exe\" \"$@\"";

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

QString updateSwapProgramName()
{
    return QStringLiteral("corvidhall-relaunch");
}

void swapInStagedExecutable(const QString& stagedFile, const QString& executablePath, qint64 pid,
                            const QStringList& restartArguments)
{
    const QString incoming = executablePath + QStringLiteral(".new");
    const QString previous = executablePath + QStringLiteral(".previous");
    QFile::remove(incoming);
    if (!QFile::copy(stagedFile, incoming))
        fail(QStringLiteral("cannot copy the update next to ") + executablePath);
    QFile::setPermissions(incoming, QFileInfo(executablePath).permissions() | QFileDevice::ExeOwner
                                         | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(previous);
    if (!QFile::rename(executablePath, previous)) {
        QFile::remove(incoming);
        fail(QStringLiteral("cannot move the running executable aside"));
    }
    if (!QFile::rename(incoming, executablePath)) {
        QFile::rename(previous, executablePath);
        QFile::remove(incoming);
        fail(QStringLiteral("cannot put the update in place"));
    }
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(kRelaunchScript), updateSwapProgramName(),
                          QString::number(pid), executablePath};
    arguments += restartArguments;
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments)) {
        // The new executable is in place; the next start by hand runs it.
        fail(QStringLiteral("cannot start ") + updateSwapProgramName());
    }
}

} // namespace ch::platform
