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

struct CommandLine;

// The controls' designed style, as a plain session has it.
inline constexpr char DesignedStyle[] = "Fusion";

// Before the QApplication: unless the player named a style (-style, or
// QT_STYLE_OVERRIDE), the toolkit starts with DesignedStyle rather than the
// one a desktop's theme names (KDE's theme names Breeze where it is
// installed, qt6ct the one its settings say). keepDesignedLook() then keeps
// the style the program started with against a theme's later change.
void keepDesignedStyle(const CommandLine &line);

// The toolkit's default colours, as a session without a desktop theme has
// them.
QPalette defaultPalette();

// Gives the application the toolkit's default palette and `font`, for every
// kind of control, and gives them back whenever a platform theme (GNOME's,
// KDE's colour scheme, qt6ct) changes them later. Only what differs is set:
// in a session without a desktop theme, the application's font alone. A
// theme that sets its palette on each control (qt6ct does, at a change of
// its scheme or style) has each control's own designed colours given back
// at once, before anything is drawn in the theme's. A theme that sets
// another style while the program runs (qt6ct does) has the style the
// program started with given back.
// Returns what keeps it, a child of `app`; deleted, it keeps nothing more.
QObject *keepDesignedLook(QApplication &app, const QFont &font);

// Gives `control` colours of its own, the roles that `palette` sets, and
// keeps them as its designed ones. A control without them follows the
// application's palette.
void setDesignedPalette(QWidget *control, const QPalette &palette);

} // namespace platform
