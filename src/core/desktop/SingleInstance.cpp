#include "core/desktop/SingleInstance.h"

namespace ch {

bool singleInstanceCheckSkipped(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--new-instance"))
        || qEnvironmentVariable("CORVIDHALL_MULTI") == QStringLiteral("1");
}

void ensureSingleInstance(const QStringList& arguments)
{
    if (singleInstanceCheckSkipped(arguments))
        return;
    // The hand-over channel to a running copy is not there yet: every start runs as the only copy.
}

} // namespace ch
