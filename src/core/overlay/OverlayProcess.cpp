#include "core/overlay/OverlayProcess.h"

#include <cstdio>

#include "core/audio/NativeAudio.h"

namespace ch {

int runOverlayProcess()
{
    ensureNativeAudio();
    // The speaker overlay window is not built yet: consume the feed until the parent closes it.
    char buffer[4096];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}

} // namespace ch
