// The typefaces the program brings along for the designed fonts that a
// system may lack.
#pragma once

class QString;

namespace platform {

// Registers the bold face in `folder` (the fonts folder of the game's data),
// or the regular one where the bold cannot be read, and
// lets Comic Relief, drawn to the letter widths of "Comic Sans MS", stand in
// for it where the system has no face of that name. A file that is missing,
// empty, truncated or not a font does no harm: where no Comic Relief comes
// of it, Liberation Sans stands in, or else the face fontconfig chooses. So
// it is with a named pipe, a device, a socket or a folder in a file's place,
// which is not opened, with one line on stderr (see isRegularFile()).
// ("Times New Roman" needs nothing here: fontconfig's metric aliases put
// Liberation Serif, of the same letter widths, in its place.)
void setUpFonts(const QString &folder);

} // namespace platform
