// Keeps: the designed look on every desktop, at start and at live changes:
// the toolkit's own colours, the program's default font, the Fusion style.
// Fault: a platform theme hands every program its desktop's colours, fonts
// and style, at start and at every later change: GNOME's and GTK's dark
// themes, KDE's colour schemes (Breeze Dark, live on Plasma) and its Breeze
// style, qt6ct's scheme, font and style, which it sets on each control at a
// change of scheme or style; the windows came up, or turned, dark, in other
// faces and in another style (every desktop with a theme, Qt 6.4 and 6.8).
// Held by: test_appearance (tests/test_appearance.cpp); e2e_desktops
// (tests/e2e/test_desktops.py, DesktopSettingsTest) and e2e_live_changes
// (tests/e2e/test_desktops.py, LiveChangeTest).
#pragma once

#include <QPalette>

class QApplication;
class QFont;
class QObject;
class QWidget;

namespace platform {

// The controls' designed style, as a plain session has it.
inline constexpr char DesignedStyle[] = "Fusion";

// Before the QApplication: unless the player named a style (-style, as
// playerNamedStyle says, or QT_STYLE_OVERRIDE), the toolkit starts with
// DesignedStyle rather than the one a desktop's theme names (KDE's theme
// names Breeze where it is installed, qt6ct the one its settings say).
// keepDesignedLook() then keeps the style the program started with against
// a theme's later change.
void keepDesignedStyle(bool playerNamedStyle);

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
