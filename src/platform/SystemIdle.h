#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace ch {

// The system-wide idle time: how long ago the last keyboard or mouse input anywhere in the
// user's session was. One interface, one file per platform.

// Whether the idle time can be read here; decided once per process and remembered.
bool systemIdleSupported();

// The idle time, or nothing when the system cannot tell.
std::optional<std::chrono::milliseconds> systemIdleDuration();

// The Windows rule on its 32-bit millisecond tick counts: now minus the last input, 0 when that
// difference is negative (after the counter has wrapped, about every 49.7 days).
std::chrono::milliseconds idleFromTickCounts(std::uint32_t nowTicks, std::uint32_t lastInputTicks);

} // namespace ch
