// Program start: the toolkit's scale factors from the environment, checked
// before the toolkit takes them.
#pragma once

class QByteArray;
class QGuiApplication;

namespace platform {

// The factors the game is drawn at. A screen's own density, which the
// toolkit multiplies by these, reaches 4 at most: within 1/4 to 4 a factor
// can undo or make any of them, and both variables at their bounds still
// give a main window of at most 16 times its size (4496 × 2848 pixels),
// well within X11's 32767 and a few tens of megabytes of pixels.
inline constexpr double MinScaleFactor = 0.25;
inline constexpr double MaxScaleFactor = 4;

// A value of QT_SCALE_FACTOR the game can be drawn at: a number from
// MinScaleFactor to MaxScaleFactor, as the toolkit reads numbers.
bool isUsableScaleFactor(const QByteArray &value);

// A value of QT_SCREEN_SCALE_FACTORS the game can be drawn at: factors
// separated by ';', each alone (for the screens in turn) or after a
// screen's name and '=', every one usable as above; empty parts are
// skipped, as the toolkit skips them.
bool isUsableScreenScaleFactors(const QByteArray &value);

// Takes out of the environment each of the two variables whose value is
// not usable, with one line on stderr naming it and its value, so that the
// toolkit starts as it would without it. An empty variable counts as unset.
void dropUnusableScaleFactors();

// With the toolkit's scaling switched off (QT_ENABLE_HIGHDPI_SCALING=0) the
// controls keep their pixel sizes while a font DPI (Xft.dpi, say) would still
// grow the fonts out of them: fonts are then drawn at 96 dpi, as the
// controls are (QT_FONT_DPI, unless it is set already).
void keepFontsAtControlsDpi();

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
