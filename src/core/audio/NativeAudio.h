#pragma once

namespace ch {

// Starts making the native media engine (libmpv) ready, on a worker thread, and returns at once.
// The chat client does not call it: its first player loads the engine on first use. The game
// overlay process, which plays clips soon after it starts, calls it first thing. Never throws: a
// failure is logged ("[audio] …") and only means that later playback fails.
void ensureNativeAudio();

} // namespace ch
