// Where the win sound's Windows path lies on this system.
#include "sound/mediaplayer.h"

#include <QtTest>

// Checks how a Windows path turns into a file path under a given folder, here /data. Drive C, in
// either case, becomes drive_c and backslashes become slashes. A path that cannot be mapped gives
// an empty string, which the later rows expect.
class TestSoundPath : public QObject {
    Q_OBJECT

private slots:
    void localSoundPath_data()
    {
        QTest::addColumn<QString>("windowsPath");
        QTest::addColumn<QString>("local");
        QTest::newRow("the win sound") << QStringLiteral("C:\\Program Files\\Plus!\\THEMES\\Бейсбол - восклицание.wav")
                                       << QStringLiteral(
                                              "/data/drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav");
        QTest::newRow("lower-case drive") << "c:\\a.wav" << "/data/drive_c/a.wav";
        QTest::newRow("parent folder") << "C:\\Program Files\\..\\..\\etc\\passwd" << "";
        QTest::newRow("parent at the end") << "C:\\a\\.." << "";
        QTest::newRow("current folder") << "C:\\.\\a.wav" << "";
        // Windows separates with the backslash here, so this is one odd name; taken over as it
        // stands, /data/drive_c/a/../../b.wav would mean /data/b.wav, outside drive_c.
        QTest::newRow("slash inside a name") << "C:\\a/../../b.wav" << "";
        QTest::newRow("empty component") << "C:\\a\\\\b.wav" << "";
        QTest::newRow("other drive") << "D:\\a.wav" << "";
        QTest::newRow("relative") << "a.wav" << "";
        QTest::newRow("drive only") << "C:\\" << "";
    }
    void localSoundPath()
    {
        QFETCH(QString, windowsPath);
        QFETCH(QString, local);
        QCOMPARE(platform::localSoundPath(windowsPath, QStringLiteral("/data")), local);
    }
};

QTEST_APPLESS_MAIN(TestSoundPath)
#include "test_soundpath.moc"
