#pragma once

namespace ch {

// Makes sure the native media engine (libmpv) that plays every clip can be used. Called once at
// process start, before any sound is played. Never throws: a failure is logged and only means
// that later playback fails.
void ensureNativeAudio();

} // namespace ch
