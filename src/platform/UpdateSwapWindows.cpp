#include "platform/UpdateSwap.h"

#include <stdexcept>

namespace ch::platform {

QString updateSwapProgramName()
{
    return QStringLiteral("corvidhall-relaunch");
}

// A running executable cannot be replaced on Windows; the installer's own updater does it there.
void swapInStagedExecutable(const QString&, const QString&, qint64, const QStringList&)
{
    throw std::runtime_error("replacing the running executable is not supported here");
}

} // namespace ch::platform
