// Keeps: the game drawn, and its start within a second, whatever scale
// factors the environment names: QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS
// that the game cannot be drawn at are dropped before the toolkit starts,
// with one line on stderr.
// Fault: the toolkit takes any factor it can read as a number: 0, a
// negative one or one in the thousands hung it, crashed it or filled the
// memory with the windows' pixels (Qt 6.4 and 6.8 alike).
// Held by: test_scale (tests/test_scale.cpp) and e2e_scale_factors
// (tests/e2e/test_start.py, ScaleFactorTest).
#pragma once

class QByteArray;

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

} // namespace platform
