// Keeps: a message box wide enough for the window manager to show its whole
// title, sized so before it is mapped and never resized once mapped.
// Fault: the toolkit sizes a message box to its text alone, and window
// managers cut a title wider than the box short. Widened by a resize once
// mapped, the box carried a stale place back to the window manager under
// load (KWin put it at 0,0); and a new style or font while it is up (a
// desktop's live change) has the toolkit size it to its text again.
// Held by: test_mainwindow (tests/test_mainwindow.cpp, messageBoxes);
// e2e_dialog (tests/e2e/test_dialog.py, GameTimeDialogTest);
// e2e_live_changes (tests/e2e/test_desktops.py, LiveChangeTest).
#pragma once

class QMessageBox;
class QString;

namespace platform {

// The width a box needs for the window manager to show `title` whole: the
// title in the title bar's font, bold as most window managers draw it,
// with room for three frame buttons on either side of it (a title centred
// in the bar needs as much room on the side of the window icon as on the
// side of the buttons). A button is taken as wide as the title bar is
// tall, about one and a half lines of the font.
//
// The title bar's font is taken as the toolkit takes it where no platform
// theme names one: the font configuration's sans-serif face at 12 points.
// The themes that name one do not know the window manager's either: GNOME's
// (since Qt 6.8) names its controls' font, a smaller one, and the box would
// come narrower on that desktop than in a plain session.
int titleRoom(const QString &title);

// Keeps `box`, not yet shown, at least titleRoom() of its title wide: a row
// across the whole of its layout as wide as that, put into each layout the
// toolkit gives the box (it makes a new one when the icon or the style
// changes) before the box is sized to it, at its show and at each layout
// request; at a new style or font the box is sized again.
void keepTitleRoom(QMessageBox *box);

} // namespace platform
