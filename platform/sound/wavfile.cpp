// The check of a sound file: what is read of it, and in what order.
#include "wavfile.h"

#include "services/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace platform {

namespace {

constexpr qint64 MaxSize = 64 << 20;
// Chunks before the data chunk, the format chunk among them. Sound files
// carry one to three; a file with more is not one the game plays.
constexpr int MaxChunksBeforeData = 8;
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatExtensible = 0xFFFE;
constexpr int ExtensibleSize = 40;
// The PCM sub-format of an extensible format chunk.
const char PcmSubFormat[] = "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
// From the telephone's rate to the studio's: a sound file outside them is
// not one the game plays, and the sound server takes every rate between.
constexpr quint32 MinRate = 8000;
constexpr quint32 MaxRate = 192000;

quint32 u32(const char *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

quint16 u16(const char *bytes)
{
    return qFromLittleEndian<quint16>(bytes);
}

// The sound's format from a playable format chunk; nothing for another.
std::optional<PcmSound> playableFormat(const QByteArray &fmt)
{
    if (fmt.size() < 16)
        return std::nullopt;
    const char *bytes = fmt.constData();
    const quint16 tag = u16(bytes);
    const quint16 channels = u16(bytes + 2);
    const quint32 rate = u32(bytes + 4);
    const quint16 blockAlign = u16(bytes + 12);
    const quint16 bits = u16(bytes + 14);
    const bool pcm = tag == FormatPcm
        || (tag == FormatExtensible && fmt.size() >= ExtensibleSize
            && fmt.mid(24, 16) == QByteArray::fromRawData(PcmSubFormat, 16));
    if (!pcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < MinRate || rate > MaxRate
        || blockAlign != channels * bits / 8)
        return std::nullopt;
    PcmSound sound;
    sound.rate = int(rate);
    sound.channels = channels;
    sound.bits = bits;
    return sound;
}

} // namespace

std::optional<PcmSound> readPlayableWav(const QString &path)
{
    if (!isRegularFile(path) || QFileInfo(path).size() > MaxSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    const qint64 size = file.size();
    std::optional<PcmSound> sound;
    for (int chunk = 0; chunk <= MaxChunksBeforeData; ++chunk) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return std::nullopt;
        const quint32 length = u32(header.constData() + 4);
        const qint64 body = file.pos();
        if (body + length > size)
            return std::nullopt;
        if (header.startsWith("data")) {
            if (!sound || length == 0 || length % (sound->channels * sound->bits / 8) != 0)
                return std::nullopt;
            sound->data = file.read(length);
            if (sound->data.size() != qsizetype(length))
                return std::nullopt;
            return sound;
        }
        if (header.startsWith("fmt ")) {
            if (sound)
                return std::nullopt;
            sound = playableFormat(file.read(qMin<quint32>(length, ExtensibleSize)));
            if (!sound)
                return std::nullopt;
        }
        // A chunk of odd length is followed by a pad byte.
        if (!file.seek(body + length + (length & 1)))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform
