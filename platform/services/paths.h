// Where the game's files lie: beside the folder of the executable, the same
// way in an installed tree (games/, lib/kvadrilo/, share/kvadrilo/) as in the
// build tree (bin/ in place of games/).
#pragma once

#include <QString>

namespace platform {

// The data folder, share/kvadrilo.
QString dataDirectory();

// The sound module, lib/kvadrilo/kvadrilo-sound.so.
QString soundModulePath();

} // namespace platform
