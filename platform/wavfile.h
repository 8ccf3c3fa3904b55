// A check of a sound file before it is handed to the toolkit's player.
#pragma once

#include <QString>

namespace platform {

// True for a regular file of at most 64 MiB that holds a whole PCM WAV: a
// RIFF WAVE header, a format chunk for integer PCM, and a data chunk that
// the file holds in full, with only chunks of even length before it. The
// toolkit's loader waits for ever on any other file, and the program would
// then hang when the sound goes away.
bool isCompleteWav(const QString &path);

} // namespace platform
