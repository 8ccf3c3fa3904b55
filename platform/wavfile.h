// A check of a sound file before it is handed to the toolkit's player.
#pragma once

#include <QString>

namespace platform {

// True for a regular file of at most 64 MiB that holds a whole PCM WAV: a
// RIFF WAVE header, a format chunk for integer PCM, and a data chunk that
// the file holds in full. The toolkit's loader waits for ever on a file
// that ends before its data does, and would then block the program.
bool isCompleteWav(const QString &path);

} // namespace platform
