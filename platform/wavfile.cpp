#include "wavfile.h"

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
// Below about 50 frames a second the toolkit's player divides by zero.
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

// The bytes of one frame of a playable format chunk, or 0.
quint32 frameBytes(const QByteArray &fmt)
{
    if (fmt.size() < 16)
        return 0;
    const char *bytes = fmt.constData();
    const quint16 tag = u16(bytes);
    const quint16 channels = u16(bytes + 2);
    const quint32 rate = u32(bytes + 4);
    const quint16 blockAlign = u16(bytes + 12);
    const quint16 bits = u16(bytes + 14);
    const bool pcm = tag == FormatPcm
        || (tag == FormatExtensible && fmt.size() >= ExtensibleSize
            && fmt.mid(24, 16) == QByteArray::fromRawData(PcmSubFormat, 16));
    if (!pcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)
        || rate < MinRate || rate > MaxRate || blockAlign != channels * bits / 8)
        return 0;
    return blockAlign;
}

} // namespace

bool isPlayableWav(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return false;
    const qint64 size = file.size();
    quint32 frame = 0;
    for (int chunk = 0; chunk <= MaxChunksBeforeData; ++chunk) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return false;
        const quint32 length = u32(header.constData() + 4);
        const qint64 end = file.pos() + length;
        if (end > size)
            return false;
        if (header.startsWith("data"))
            return frame > 0 && length > 0 && length % frame == 0;
        // The toolkit's decoder does not skip the pad byte after a chunk of
        // odd length; it would wait for ever for its data chunk.
        if (length & 1)
            return false;
        if (header.startsWith("fmt ")) {
            if (frame > 0)
                return false;
            frame = frameBytes(file.read(qMin<quint32>(length, ExtensibleSize)));
            if (frame == 0)
                return false;
        }
        if (!file.seek(end))
            return false;
    }
    return false;
}

} // namespace platform
