#include "platform/ReducedMotion.h"

#include <QCoreApplication>

namespace ch {

ReducedMotion::ReducedMotion() : forced_(qEnvironmentVariableIntValue("CORVIDHALL_REDUCED_MOTION") == 1)
{
    startWatching();
}

ReducedMotion& ReducedMotion::instance()
{
    static ReducedMotion* motion = new ReducedMotion();  // lives as long as the process
    return *motion;
}

void ReducedMotion::setPlatformValue(bool reduced)
{
    if (reduced == platform_)
        return;
    platform_ = reduced;
    emit changed();
}

} // namespace ch
