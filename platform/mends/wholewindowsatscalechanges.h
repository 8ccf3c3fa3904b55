// Keeps: every window whole at a change of the screen's scale while the game
// runs (a new Xft/DPI over XSETTINGS: GNOME's Large Text and text scaling,
// with the gtk3 platform theme or qt6ct), as a start at the new scale shows
// it, and again when the scale goes back.
// Fault: the toolkit draws each window at the new scale into the window
// system's window of the old size and leaves it so: a tile drawn oversized
// over the grid, the win box's text cut to «Поздравляю! Вы побе», clicks
// landing as at the old scale (Qt 6.4); Qt 6.8 says no new logical DPI, so
// the game stayed at 1x under the gtk3 theme, and under qt6ct a box kept
// its 1.5x size after going back; a box's sign stayed at the old scale.
// Held by: e2e_live_changes (tests/e2e/test_desktops.py, LiveChangeTest,
// the rows "Xft/DPI 96 to 144").
#pragma once

class QGuiApplication;

namespace platform {

// The screen's scale changed while the program runs (a new Xft/DPI over
// XSETTINGS, GNOME's Large Text): the toolkit draws every window at the new
// scale but leaves the window system's windows at their old sizes. Each
// window is then made as large, and placed, as its designed size and place
// at the new scale, the same as a start at that scale gives, before it is
// drawn again; a hidden window too, for when it is shown. A message box's
// sign is made again at the new scale.
void keepWindowsWholeAtScaleChanges(QGuiApplication &app);

// The step above, for every window of the program now.
void fitWindowsToScale();

} // namespace platform
