#include "wavfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace platform {

namespace {

constexpr qint64 MaxSize = 64 << 20;
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatExtensible = 0xFFFE;

quint32 u32(const char *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

quint16 u16(const char *bytes)
{
    return qFromLittleEndian<quint16>(bytes);
}

} // namespace

bool isCompleteWav(const QString &path)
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
    bool format = false;
    const qint64 size = file.size();
    while (file.pos() + 8 <= size) {
        const QByteArray header = file.read(8);
        const quint32 length = u32(header.constData() + 4);
        const qint64 end = file.pos() + length;
        // The toolkit's decoder does not skip the pad byte after a chunk of
        // odd length; it would wait for ever for its data chunk.
        if (end > size || (length & 1))
            return false;
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(16);
            if (length < 16 || fmt.size() != 16)
                return false;
            const quint16 tag = u16(fmt.constData());
            const quint16 channels = u16(fmt.constData() + 2);
            const quint16 bits = u16(fmt.constData() + 14);
            format = (tag == FormatPcm || tag == FormatExtensible) && channels >= 1 && channels <= 8
                && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if (!format)
                return false;
        } else if (header.startsWith("data")) {
            return format && length > 0;
        }
        if (!file.seek(end))
            return false;
    }
    return false;
}

} // namespace platform
