#include "platform/ReducedMotion.h"

#include <windows.h>

namespace ch {

// The system's "Show animations in Windows" switch.
void ReducedMotion::startWatching()
{
    BOOL enabled = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        setPlatformValue(!enabled);
}

} // namespace ch
