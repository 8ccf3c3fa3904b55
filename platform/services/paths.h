// Where the game's files lie: beside the folder of the executable, the same
// way in an installed tree (games/, lib/kvadrilo/, share/kvadrilo/) as in the
// build tree (bin/ in place of games/). And which of them may be opened.
#pragma once

#include <QString>

namespace platform {

// The data folder, share/kvadrilo.
QString dataDirectory();

// The sound module, lib/kvadrilo/kvadrilo-sound.so.
QString soundModulePath();

// Whether path names a regular file (or a link to one), which opens and
// reads without blocking. Something else in its place (a named pipe, a
// device, a socket, a folder) is not to be opened: one line on stderr names
// it. Nothing is said of a path where nothing is.
bool isRegularFile(const QString &path);

} // namespace platform
