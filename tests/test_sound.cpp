// The real sound device with the files a win may meet: the game's own
// sound, none at all, a corrupt, truncated or very large WAV, a folder. No
// audio server runs here, as on a machine without sound. Whatever the file,
// opening and playing return at once and nothing breaks afterwards.
#include "application.h"
#include "forms.h"
#include "mainwindow.h"
#include "services.h"
#include "wavfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray wavHeader(quint32 dataBytes)
{
    QByteArray header;
    auto u32 = [&header](quint32 v) { v = qToLittleEndian(v); header.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&header](quint16 v) { v = qToLittleEndian(v); header.append(reinterpret_cast<const char *>(&v), 2); };
    header.append("RIFF");
    u32(36 + dataBytes);
    header.append("WAVEfmt ");
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // samples a second
    u32(44100); // bytes a second
    u16(2);
    u16(16);
    header.append("data");
    u32(dataBytes);
    return header;
}

QByteArray tone(int samples)
{
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i % 50 - 25) * 400), data.data() + 2 * i);
    return data;
}

// A message box that closes itself after letting the event loop run, as a
// player reading the message would, so the sound can load and play.
struct ReadingMessageBoxes : platform::MessageBoxes {
    int shown = 0;
    void show(QWidget *, const QString &, platform::MessageStyle, const QString &) override
    {
        ++shown;
        QTest::qWait(150);
    }
};

struct NoEnd : platform::ProgramEnd {
    void end(int) override {}
};

// The test ticks the timers itself.
struct HandTimers : platform::TimerDriver {
    void tickIn(platform::Timer &, int) override {}
    void cancel(platform::Timer &) override {}
};

// The real sound system, handed the test's file whatever the game asks for.
struct RedirectedSound : platform::SoundSystem {
    RedirectedSound(platform::SoundSystem &real, const QString &file) : real(real), file(file) {}
    platform::SoundSystem &real;
    QString file;
    std::unique_ptr<platform::SoundDevice> open(const QString &) override { return real.open(file); }
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        platform::setUpApplication(*qApp);
        QVERIFY(m_dir.isValid());
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("complete");
        const QByteArray good = wavHeader(44100) + tone(22050);
        QByteArray withExtraChunk = good;
        withExtraChunk.insert(36, QByteArray("LIST\x04\0\0\0abcd", 12));
        QByteArray withOddChunk = good;
        withOddChunk.insert(36, QByteArray("LIST\x03\0\0\0abc\0", 12));
        QTest::newRow("a short tone") << write("tone.wav", good) << true;
        QTest::newRow("a chunk before the data") << write("list.wav", withExtraChunk) << true;
        // The toolkit's decoder loses its way after a chunk of odd length.
        QTest::newRow("an odd chunk before the data") << write("odd.wav", withOddChunk) << false;
        QTest::newRow("missing") << m_dir.filePath("missing.wav") << false;
        QTest::newRow("corrupt") << write("corrupt.wav", QByteArray(4096, '\x5a')) << false;
        QTest::newRow("empty") << write("empty.wav", QByteArray()) << false;
        QTest::newRow("truncated header") << write("header.wav", good.left(20)) << false;
        QTest::newRow("truncated data") << write("data.wav", good.left(1000)) << false;
        QTest::newRow("lying header") << write("lying.wav", wavHeader(0x7FFFFFF0) + tone(100)) << false;
        QByteArray compressed = good;
        compressed[20] = 2; // ADPCM
        QTest::newRow("not PCM") << write("adpcm.wav", compressed) << false;
        QTest::newRow("several megabytes") << write("large.wav", wavHeader(8 << 20) + tone(4 << 20)) << true;
        QTest::newRow("a folder") << m_dir.path() << false;
    }

    void files()
    {
        QFETCH(QString, path);
        QFETCH(bool, complete);
        QVERIFY(!path.isEmpty());
        QCOMPARE(platform::isCompleteWav(path), complete);
        platform::SystemServices system;
        QElapsedTimer clock;
        clock.start();
        {
            std::unique_ptr<platform::SoundDevice> device = system.services().sound.open(path);
            if (device)
                device->play();
            // A hang shows as seconds; a slow machine takes milliseconds.
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
            QTest::qWait(100);
        }
        // The device is gone while its sound may still load or play.
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A whole win with the real sound: the message comes, and the reset
    // follows, whether or not the file is there.
    void winWithRealSound_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("with the sound file") << true;
        QTest::newRow("without it") << false;
    }

    void winWithRealSound()
    {
        QFETCH(bool, withFile);
        QTemporaryDir data;
        if (withFile) {
            const QString folder = data.filePath("drive_c/Program Files/Plus!/THEMES");
            QVERIFY(QDir().mkpath(folder));
            QFile file(folder + QStringLiteral("/Бейсбол - восклицание.wav"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(wavHeader(44100) + tone(22050));
        }
        platform::SystemServices system;
        ReadingMessageBoxes messages;
        NoEnd end;
        HandTimers timers;
        RedirectedSound sound(system.services().sound,
                              data.filePath("drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav"));
        platform::Services services{system.services().clock, system.services().random, messages,
                                    sound, end, timers};
        {
            ui::Forms forms(services);
            ui::MainWindow &form = forms.form1();
            form.show();
            for (int cell = 1; cell <= 15; ++cell)
                form.tile(cell)->setText(QString::number(cell));
            form.Timer1->tick();
            QCOMPARE(messages.shown, 1);
            QVERIFY(&forms.form1() != &form);
            QVERIFY(forms.form1().tile(1)->text().isEmpty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestSound)
#include "test_sound.moc"
