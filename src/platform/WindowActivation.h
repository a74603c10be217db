#pragma once

class QWindow;

namespace ch::platform {

// Shows the window, restores it when minimised and asks the window system to give it the focus,
// lifting it above other windows for a moment (a window manager may refuse a plain activation
// request from a process that is not in the foreground).
void raiseAndActivate(QWindow* window);

} // namespace ch::platform
