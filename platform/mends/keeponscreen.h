// Keeps: each window wholly on its screen's available area, as far as it
// fits, however the window manager places it and when the screen shrinks
// under it.
// Fault: a window manager keeps a window where the program asks for it even
// where its frame then runs off a small screen, or off one that shrinks
// while the window is up, and at a scale factor the designed place runs off
// a 1024 × 768 screen; part of the window, its controls with it, was out
// of the player's reach (X11's window managers; Wayland places windows
// itself).
// Held by: e2e_small_screens (tests/e2e/test_desktops.py, SmallScreenTest);
// e2e_scale_factors (tests/e2e/test_start.py, ScaleFactorTest).
#pragma once

class QWidget;

namespace platform {

// Each time `window`, a top-level widget, is shown, and each time its
// screen's available area changes while it is up, moves it the least
// distance that brings its frame wholly onto that area, to the area's top
// left corner where it is larger; a window wholly on the area stays where
// it is. The window manager's frame is known by the time the window is
// first drawn, or at the latest when it first becomes active after a show:
// the place is checked at both.
void keepOnScreen(QWidget *window);

} // namespace platform
