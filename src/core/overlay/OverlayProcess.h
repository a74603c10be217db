#pragma once

namespace ch {

// Entry of the speaker overlay's process (started with "--overlay"): reads JSON lines on its
// standard input, draws them in a transparent, click-through, topmost window, answers "ready" and
// its capability on standard output, and ends with code 0 when its input ends.
int runOverlayProcess(int& argc, char** argv);

} // namespace ch
