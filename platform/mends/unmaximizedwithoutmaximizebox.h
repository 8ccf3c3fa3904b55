// Keeps: a window without a maximize box at its designed size, never
// maximized.
// Fault: on Wayland the title bar that the toolkit draws itself (without
// the compositor's decorations) offers a maximize box on every window, and
// a compositor's key maximizes any window; the game's fixed windows were
// maximized all the same (Qt 6.4 and 6.8). X11's window managers are left
// to the window's fixed size.
// Held by: test_mainwindow (tests/test_mainwindow.cpp, maximizeIsUndone).
#pragma once

class QWidget;

namespace platform {

// Puts `window`, a top-level widget that offers no maximize box, straight
// back from each maximize that reaches it, except on X11.
void keepUnmaximized(QWidget *window);

} // namespace platform
