// A check of a sound file before it is handed to the toolkit's player.
#pragma once

#include <QString>

namespace platform {

// True for a regular file of at most 64 MiB that holds a WAV the toolkit's
// player plays safely: a RIFF WAVE header; a format chunk for integer PCM
// (plain, or extensible with the PCM sub-format), 1 or 2 channels, 8 or 16
// bits, 8,000 to 192,000 frames a second, with a consistent block align and
// byte rate; then a data chunk of whole frames that the file holds in full,
// with at most a few chunks, all of even length, before it. Reads only the
// chunk headers and the format chunk, never the data; a FIFO, a device or a
// folder is not opened.
bool isPlayableWav(const QString &path);

} // namespace platform
