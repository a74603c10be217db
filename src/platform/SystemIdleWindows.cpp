/*
 * Measures the session's last input tick, as Windows reports it, against the current tick count.
 */
#include "platform/SystemIdle.h"

#include <windows.h>

namespace ch {

bool systemIdleSupported()
{
    return true;
}

std::optional<std::chrono::milliseconds> systemIdleDuration()
{
    LASTINPUTINFO info{};
    // GetLastInputInfo requires the structure's size to be filled in beforehand.
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info))
        return std::nullopt;
    return idleFromTickCounts(GetTickCount(), info.dwTime);
}

} // namespace ch
