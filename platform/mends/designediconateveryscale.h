// Keeps: the program's icon the designed 16 and 32 pixel pictures, sharp and
// the same to the pixel on Qt 6.4 and 6.8 at every size and scale asked for.
// Fault: the toolkit lists an icon's sizes once each on Qt 6.8 but once a
// pixmap on 6.4, and since 6.8 asks an icon engine's scaledPixmap() for a size
// in the window's units, not the screen's pixels; an engine written for 6.4
// gave the window system a size twice on 6.8, and at twice the scale a
// picture half its size, smoothed.
// Held by: test_pictures (tests/test_pictures.cpp, windowIcon); the icon's
// states of bench/pixels.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace platform {

// The designed picture of `side` pixels (16 or 32), enlarged pixel for pixel
// `ratio` times (1 or 2), with that device pixel ratio.
using DesignedIconPicture = QPixmap (*)(int side, int ratio);

// The program's icon, drawn from `picture` when asked for and not kept (the
// window system reads the icon once a window): what the toolkit gives for
// an icon of the four pixmaps, the two pictures and their doubles, in its
// choice of sizes (the density nearest the one asked for, the lower of two
// as near, then the smallest picture at least as large as the size asked
// for, else the largest, made smaller to fit but never larger).
QIcon designedIconAtEveryScale(DesignedIconPicture picture);

} // namespace platform
