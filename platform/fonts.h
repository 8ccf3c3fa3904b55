// The typefaces the program brings along for the designed fonts that a
// system may lack.
#pragma once

class QString;

namespace platform {

// Registers the faces in `folder` (the fonts folder of the game's data) and
// lets Comic Relief, drawn to the letter widths of "Comic Sans MS", stand in
// for it where the system has no face of that name. "Times New Roman" is left
// to fontconfig, which puts the metric-compatible Liberation Serif in its
// place; only where it chooses another face does the program substitute
// Liberation Serif itself. A file that is missing, empty, truncated or not a
// font does no harm: where no whole Comic Relief comes of it, the nearest
// available face stands in.
void setUpFonts(const QString &folder);

} // namespace platform
