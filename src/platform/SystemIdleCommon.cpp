/*
 * Computes an idle time from two tick readings, clamped at zero.
 */
#include "platform/SystemIdle.h"

namespace ch {

std::chrono::milliseconds idleFromTickCounts(std::uint32_t nowTicks, std::uint32_t lastInputTicks)
{
    // Widened before subtracting: 5 - 10 gives -5 here, where unsigned arithmetic would give
    // 4294967291.
    const std::int64_t difference = std::int64_t(nowTicks) - std::int64_t(lastInputTicks);
    return std::chrono::milliseconds(difference < 0 ? 0 : difference);
}

} // namespace ch
