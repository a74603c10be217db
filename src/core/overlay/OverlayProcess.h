#pragma once

namespace ch {

// Entry of the game-overlay child process (started with "--overlay"). The child is fed JSON
// lines on its standard input and runs until that input ends; returns the process exit code.
int runOverlayProcess();

} // namespace ch
