// The check and reading of a sound file, and the real sound system with the files a win
// may meet. No sound server runs here, as on a machine without sound:
// whatever the file, opening and playing return at once and nothing breaks
// afterwards. The same files against a real server are the end-to-end
// sound test's; a whole win with the real sound is the main window's test
// (test_mainwindow.cpp).
#include "sound/sound.h"
#include "sound/wavfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Builds WAV files byte by byte in a temporary folder and checks which are accepted, what samples
// come out of them and that playing them returns quickly. The helpers nest: numbers go into
// chunks, a format chunk and a data chunk go into a RIFF wrapper, and a row can spoil one part of
// it. addFiles() writes the files and gives the same rows to check(), which compares the verdict,
// and to play(), which looks at the time taken. A file that could not be made has an empty path,
// which both tests reject.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    // Lowest byte first: 22050 is 0x5622, so two bytes of it are 0x22, 0x56. At most 4 bytes may
    // be asked for, since shifting a 32-bit value by 32 is undefined.
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The length counts the body without the 8 bytes of id and length. No pad byte follows an odd
// body; a row that wants one appends it.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    return id + le(body.size(), 4) + body;
}

QByteArray riff(const QByteArray &chunks)
{
    // The length covers "WAVE" and the chunks, but not the 8 bytes before it.
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A format chunk; blockAlign 0 gives the consistent one.
QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, quint16 blockAlign = 0,
               const QByteArray &extension = QByteArray())
{
    // Bytes in one frame, for instance 2 channels * 8 bits / 8 = 2. A caller passes its own value
    // to contradict the other fields.
    const quint16 align = blockAlign ? blockAlign : quint16(channels * bits / 8);
    return chunk("fmt ",
                 le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2)
                     + extension);
}

QByteArray extensible(quint16 channels, quint32 rate, quint16 bits, const char *subFormat)
{
    // The 22 is the size of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
    // sub-format. The mask names the front centre speaker for mono, front left and right
    // otherwise.
    return fmt(0xFFFE, channels, rate, bits, 0,
               le(22, 2) + le(bits, 2) + le(channels == 1 ? 4 : 3, 4) + QByteArray::fromHex(subFormat));
}

// The two differ in their first byte alone, so the extensible PCM and MP3 rows test nothing but
// the sub-format.
const char PcmGuid[] = "0100000000001000800000aa00389b71";
const char Mp3Guid[] = "5500000000001000800000aa00389b71";

// A 16-bit sawtooth that repeats every 50 samples and runs from -10000 to 9600; the result has two
// bytes for each sample.
QByteArray tone(int samples)
{
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i % 50 - 25) * 400), data.data() + 2 * i);
    return data;
}

QByteArray monoWav(quint32 rate, const QByteArray &samples)
{
    return riff(fmt(1, 1, rate, 16) + chunk("data", samples));
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Goes up with each name handed out. Both data functions write a full set into the one folder,
    // so the numbers must not start again.
    int m_files = 0;

    // Hands out a path without creating anything there, as mkfifo() and QFile::link() fail on a
    // name already taken.
    QString fresh() { return m_dir.filePath(QStringLiteral("%1.wav").arg(++m_files)); }

    // Returns an empty path on failure. The tests refuse that, so a full disk cannot pass for a
    // file rightly found unplayable.
    QString write(const QByteArray &contents)
    {
        const QString path = fresh();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return QString();
        return path;
    }

    // The contents, then zeros up to size (a sparse file).
    QString writeSized(const QByteArray &contents, qint64 size)
    {
        const QString path = write(contents);
        return !path.isEmpty() && QFile::resize(path, size) ? path : QString();
    }

    void addFiles()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("playable");
        // 44100 bytes, a multiple of every frame size it is used with, so a row that reuses it is
        // not refused for a broken last frame.
        const QByteArray samples = tone(22050);
        const QByteArray data = chunk("data", samples);
        QTest::newRow("a short tone") << write(monoWav(22050, samples)) << true;
        QTest::newRow("8-bit stereo") << write(riff(fmt(1, 2, 11025, 8) + data)) << true;
        // A frame is one byte here, so 8001 bytes are whole frames; the missing pad byte at the
        // end of the file does no harm.
        QTest::newRow("8-bit mono, odd data")
            << write(riff(fmt(1, 1, 8000, 8) + chunk("data", QByteArray(8001, '\x80')))) << true;
        QTest::newRow("extensible PCM") << write(riff(extensible(2, 44100, 16, PcmGuid) + data)) << true;
        QTest::newRow("extensible MP3") << write(riff(extensible(2, 44100, 16, Mp3Guid) + data)) << false;
        // Has the extensible tag but a plain 16-byte format body, so there is no sub-format to
        // read.
        QTest::newRow("extensible, short") << write(riff(fmt(0xFFFE, 1, 22050, 16) + data)) << false;
        // Rates: the telephone's 8000 Hz to the studio's 192000 Hz are played,
        // none outside them (0 and the largest a file can name among them).
        for (const quint32 rate : {0u, 1u, 25u, 49u, 7999u, 192001u, 4294967295u})
            QTest::addRow("rate %u Hz", rate) << write(monoWav(rate, samples)) << false;
        for (const quint32 rate : {8000u, 192000u})
            QTest::addRow("rate %u Hz", rate) << write(monoWav(rate, samples)) << true;
        QTest::newRow("24-bit") << write(riff(fmt(1, 1, 22050, 24) + chunk("data", QByteArray(3000, 1)))) << false;
        QTest::newRow("32-bit") << write(riff(fmt(1, 1, 22050, 32) + data)) << false;
        // The block align is given, since with no channels the computed one would be 0.
        QTest::newRow("no channels") << write(riff(fmt(1, 0, 22050, 16, 2) + data)) << false;
        QTest::newRow("3 channels") << write(riff(fmt(1, 3, 22050, 16) + chunk("data", QByteArray(6000, 1)))) << false;
        QTest::newRow("ADPCM") << write(riff(fmt(2, 1, 22050, 16) + data)) << false;
        QTest::newRow("block align of stereo") << write(riff(fmt(1, 1, 22050, 16, 4) + data)) << false;
        // Frames take 4 bytes, and 4002 = 1000 * 4 + 2.
        QTest::newRow("half a frame at the end")
            << write(riff(fmt(1, 2, 22050, 16) + chunk("data", QByteArray(4002, 1)))) << false;
        QTest::newRow("a chunk before the data")
            << write(riff(fmt(1, 1, 22050, 16) + chunk("LIST", "abcd") + data)) << true;
        QTest::newRow("the format after the data") << write(riff(data + fmt(1, 1, 22050, 16))) << false;
        QTest::newRow("two format chunks") << write(riff(fmt(1, 1, 22050, 16) + fmt(1, 1, 22050, 16) + data)) << false;
        // RIFF chunks start at even offsets: after the 3 bytes of "abc" comes a pad byte that the
        // chunk's length does not count.
        QTest::newRow("an odd chunk and its pad byte before the data")
            << write(riff(fmt(1, 1, 22050, 16) + chunk("LIST", "abc") + QByteArray(1, '\0') + data)) << true;
        QTest::newRow("an odd chunk without its pad byte")
            << write(riff(fmt(1, 1, 22050, 16) + chunk("LIST", "abc") + data)) << false;
        // The number of chunks is limited: with format and data, seven empty ones make nine and
        // pass, eight make ten and fail.
        QByteArray seven;
        for (int i = 0; i < 7; ++i)
            seven += chunk("JUNK", QByteArray());
        QTest::newRow("seven empty chunks") << write(riff(fmt(1, 1, 22050, 16) + seven + data)) << true;
        QTest::newRow("eight empty chunks")
            << write(riff(fmt(1, 1, 22050, 16) + seven + chunk("JUNK", QByteArray()) + data)) << false;
        // At 8 bytes each these take 8 MB, well under the size limit, so the refusal is due to
        // their number.
        QByteArray million;
        for (int i = 0; i < 1000000; ++i)
            million += chunk("JUNK", QByteArray());
        QTest::newRow("1,000,000 empty chunks") << write(riff(fmt(1, 1, 22050, 16) + million + data)) << false;
        const qint64 mib64 = qint64(64) << 20;
        // 12 bytes of RIFF header and 24 of format chunk make 36; "data" and its length bring that
        // to 44, hence the subtraction below. The RIFF length still says 28, and the 64 MiB row is
        // playable all the same.
        const QByteArray header = riff(fmt(1, 1, 22050, 16)).left(36);
        QTest::newRow("64 MiB") << writeSized(header + "data" + le(mib64 - 44, 4), mib64) << true;
        // Two bytes more are one whole 16-bit frame, so size is the one thing wrong.
        QTest::newRow("over 64 MiB") << writeSized(header + "data" + le(mib64 - 42, 4), mib64 + 2) << false;
        QTest::newRow("missing") << m_dir.filePath("missing.wav") << false;
        QTest::newRow("corrupt") << write(QByteArray(4096, '\x5a')) << false;
        QTest::newRow("empty") << write(QByteArray()) << false;
        // Cuts the file right after the format chunk's id and length, 12 + 8 bytes.
        QTest::newRow("truncated header") << write(monoWav(22050, samples).left(20)) << false;
        QTest::newRow("truncated data") << write(monoWav(22050, samples).left(1000)) << false;
        // Announces nearly 2 GiB of samples where 200 bytes follow.
        QTest::newRow("lying header") << write(riff(fmt(1, 1, 22050, 16) + "data" + le(0x7FFFFFF0, 4) + tone(100)))
                                      << false;
        QTest::newRow("a folder") << m_dir.path() << false;
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
        const QString fifo = fresh();
        QTest::newRow("a FIFO") << (mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString()) << false;
        const QString zero = fresh();
        QTest::newRow("a link to /dev/zero")
            << (QFile::link(QStringLiteral("/dev/zero"), zero) ? zero : QString()) << false;
        // Links as such are accepted; what they lead to decides.
        const QString link = fresh();
        QTest::newRow("a link to a tone")
            << (QFile::link(write(monoWav(22050, samples)), link) ? link : QString()) << true;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void check_data() { addFiles(); }

    void check()
    {
        QFETCH(QString, path);
        QFETCH(bool, playable);
        QVERIFY(!path.isEmpty());
        const std::optional<platform::PcmSound> sound = platform::readPlayableWav(path);
        QCOMPARE(sound.has_value(), playable);
        if (sound)
            QVERIFY(!sound->data.isEmpty() && sound->data.size() % (sound->channels * sound->bits / 8) == 0);
    }

    // What a playable file gives the player: its format and exactly its samples.
    void sound()
    {
        // 1001 samples are 2002 bytes. The odd chunk before them and the "tail" after them must
        // leave no trace in the data read.
        const QByteArray samples = tone(1001);
        const std::optional<platform::PcmSound> mono = platform::readPlayableWav(write(
            riff(fmt(1, 1, 22050, 16) + chunk("LIST", "abc") + QByteArray(1, '\0') + chunk("data", samples) + "tail")));
        QVERIFY(mono);
        QCOMPARE(mono->rate, 22050);
        QCOMPARE(mono->channels, 1);
        QCOMPARE(mono->bits, 16);
        QCOMPARE(mono->data, samples);
        // The last byte differs from the rest, so a lost or shifted end would show.
        const std::optional<platform::PcmSound> stereo = platform::readPlayableWav(
            write(riff(extensible(2, 8000, 8, PcmGuid) + chunk("data", QByteArray(7, '\x80') + '\x81'))));
        QVERIFY(stereo);
        QCOMPARE(stereo->rate, 8000);
        QCOMPARE(stereo->channels, 2);
        QCOMPARE(stereo->bits, 8);
        QCOMPARE(stereo->data, QByteArray(7, '\x80') + '\x81');
    }

    void play_data() { addFiles(); }

    // Each file through the real sound system, which checks and plays it on
    // its own thread; the system goes while the sound may still load or play.
    void play()
    {
        QFETCH(QString, path);
        QVERIFY(!path.isEmpty());
        QElapsedTimer clock;
        clock.start();
        {
            // Destroyed at the end of this block, after the clock is read: the limit covers making
            // the system and the call to play(), not the destructor.
            const std::unique_ptr<platform::SoundSystem> sound = platform::makeSoundSystem();
            sound->play(path);
            // A hang shows as seconds; a slow machine takes milliseconds.
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        }
        // Runs the event loop for a while, so that events still pending after the system is gone
        // are delivered within this test.
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestSound)
#include "test_sound.moc"
