#include "platform/OverlayWindow.h"

#include <windows.h>

namespace ch {

void applyOverlayWindowFlags(QWindow& window, QPoint desktopPosition)
{
    // Found by its title, like any other tool would find it.
    HWND hwnd = FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(kOverlayWindowTitle));
    if (!hwnd)
        hwnd = HWND(window.winId());
    if (!hwnd)
        return;
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~LONG_PTR(WS_CAPTION | WS_THICKFRAME));
    SetWindowPos(hwnd, HWND_TOPMOST, desktopPosition.x(), desktopPosition.y(), 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

} // namespace ch
