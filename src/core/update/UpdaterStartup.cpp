/*
 * Ignores the arguments and returns, so start-up goes on.
 */
#include "core/update/UpdaterStartup.h"

namespace ch {

void handleUpdaterStartup(const QStringList& arguments)
{
    Q_UNUSED(arguments);
}

} // namespace ch
