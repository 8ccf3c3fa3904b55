// A check of a sound file before it is handed to the sound player.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// What the player plays: whole frames of integer PCM, little-endian,
// unsigned for 8 bits and signed for 16.
struct PcmSound {
    int rate = 0;     // frames a second
    int channels = 0; // 1 or 2
    int bits = 0;     // 8 or 16
    QByteArray data;
};

// The sound of a regular file of at most 64 MiB that holds a WAV the player
// plays safely: a RIFF WAVE header; a format chunk for integer PCM (plain,
// or extensible with the PCM sub-format), 1 or 2 channels, 8 or 16 bits,
// 8,000 to 192,000 frames a second, with a consistent block align; then a
// data chunk of whole frames that the file holds in full, with at most a few
// chunks before it (one of odd length followed by its pad byte). Only the chunk headers and the
// format chunk are read before the file is known to be such a WAV; a FIFO, a
// device or a folder is not opened. Nothing for any other file.
std::optional<PcmSound> readPlayableWav(const QString &path);

} // namespace platform
