// The windows' look on every desktop: the toolkit's own colours and the
// program's default font, whatever a platform theme hands the program (the
// message boxes keep the toolkit's pictures themselves, window/messagebox).
#pragma once

#include <QPalette>

class QApplication;
class QFont;
class QObject;
class QWidget;

namespace platform {

// The toolkit's default colours, as a session without a desktop theme has
// them.
QPalette defaultPalette();

// Gives the application the toolkit's default palette and `font`, for every
// kind of control, and gives them back whenever a platform theme (GNOME's,
// KDE's colour scheme, qt6ct) changes them later. Only what differs is set:
// in a session without a desktop theme, the application's font alone. A
// theme that sets its palette on each control (qt6ct does, at a change of
// its scheme or style) has each control's own designed colours given back
// at once, before anything is drawn in the theme's.
// Returns what keeps it, a child of `app`; deleted, it keeps nothing more.
QObject *keepDesignedLook(QApplication &app, const QFont &font);

// Gives `control` colours of its own, the roles that `palette` sets, and
// keeps them as its designed ones. A control without them follows the
// application's palette.
void setDesignedPalette(QWidget *control, const QPalette &palette);

} // namespace platform
