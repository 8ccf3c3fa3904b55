// The windows' look on every desktop: the toolkit's own colours and the
// program's default font, whatever a platform theme hands the program (the
// message boxes keep the toolkit's pictures themselves, window/messagebox).
#pragma once

#include <QPalette>

class QApplication;
class QFont;

namespace platform {

// The toolkit's default colours, as a session without a desktop theme has
// them.
QPalette defaultPalette();

// Gives the application the toolkit's default palette and `font`, for every
// kind of control, and gives them back whenever a platform theme (GNOME's,
// KDE's colour scheme, qt6ct) changes them later. Only what differs is set:
// in a session without a desktop theme, the application's font alone.
void keepDesignedLook(QApplication &app, const QFont &font);

} // namespace platform
