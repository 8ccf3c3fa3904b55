// Where the windows and their controls are designed to stand, in pixels at a
// scale of 1: what the tests compare the windows with. The end-to-end tests
// read the same rectangles from this file (tests/e2e/harness/designed.py),
// so keep each one a line "inline const QRect NAME(LEFT, TOP, WIDTH, HEIGHT);".
#pragma once

#include <QRect>

namespace designed {

// The main window on the screen, and its controls in it.
namespace form1 {
inline const QRect Window(263, 218, 281, 178);
// The tile of cell 1; the others follow row by row on a 40 pixel pitch, so
// that neighbours overlap by one pixel.
inline const QRect Tile1(8, 8, 41, 41);
inline constexpr int TilePitch = 40;
inline QRect tile(int cell)
{
    return Tile1.translated(TilePitch * ((cell - 1) % 4), TilePitch * ((cell - 1) / 4));
}
inline const QRect Command17(192, 8, 73, 33);   // Play
inline const QRect Command18(192, 136, 73, 33); // Exit
inline const QRect Option1(184, 48, 89, 17);    // untimed
inline const QRect Option2(184, 72, 73, 17);    // timed
// The labels as they are loaded, and as the timed game places them.
inline const QRect Label1(184, 96, 89, 33);
inline const QRect Label2(80, 192, 105, 25);
inline const QRect Label3(80, 224, 105, 25);
inline const QRect Label1Timed(184, 56, 89, 33);
inline const QRect Label2Timed(176, 18, 105, 25);
inline const QRect Label3Timed(176, 96, 105, 25);
} // namespace form1

// The game time dialog on the screen, and its controls in it.
namespace form3 {
inline const QRect Window(294, 285, 221, 64);
inline const QRect Text1(8, 8, 137, 50);
inline const QRect Command1(152, 32, 65, 25); // OK
inline const QRect Label1(152, 8, 65, 25);
} // namespace form3

} // namespace designed
