/*
 * Picks a fixed name at compile time and asks Qt at run time only on other systems.
 */
#include "core/diagnostics/Platform.h"

#include <QSysInfo>

namespace ch {

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

} // namespace ch
