#pragma once

namespace ch {

// Makes the native media engine (libmpv) that plays every clip ready. Called once at process
// start, before any sound is played. The library loads on a worker thread, so start-up does not
// wait for it; the first player waits instead (MpvLibrary::get). Never throws: a failure is
// logged and only means that later playback fails.
void ensureNativeAudio();

} // namespace ch
