// Keeps: a window shown again where it stood when it was hidden.
// Fault: mutter (on X11 and with XWayland) puts a withdrawn window where its
// frame stood, which the toolkit took for the client area's next place: the
// main window came back higher by its title bar's height after each trip
// to the game time dialog.
// Held by: e2e_wm_mutterx11, e2e_wm_mutterxwayland
// (tests/e2e/test_compositors.py).
#pragma once

class QWidget;

namespace platform {

// Remembers where the client area of `window`, a top-level widget, stands
// each time the program hides it, and puts it back there when the program
// shows it again, before the window system maps it.
void showAgainWhereHidden(QWidget *window);

} // namespace platform
