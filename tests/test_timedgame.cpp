// The countdown's text and the game time entry.
#include "timedgame.h"

#include <QtTest>

#include <string>

class TestTimedGame : public QObject {
    Q_OBJECT

private slots:
    void countdownSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("180") << "180" << 180;
        QTest::newRow(" 179") << " 179" << 179;
        QTest::newRow(" 1") << " 1" << 1;
        QTest::newRow("3540") << "3540" << 3540;
        QTest::newRow("60") << "60" << 60;
        QTest::newRow("no number") << "Удачи" << 0;
    }
    void countdownSeconds()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QCOMPARE(core::countdownSeconds(text.toStdString()), seconds);
    }

    void countdownText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("179") << 179 << " 179";
        QTest::newRow("0") << 0 << " 0";
        QTest::newRow("3539") << 3539 << " 3539";
        QTest::newRow("-1") << -1 << "-1";
    }
    void countdownText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(core::countdownText(seconds)), text);
    }

    // Written and read back, every second of the longest game counts down
    // by exactly one.
    void countdownRoundTrip()
    {
        std::string text = "3540";
        for (int expected = 3539; expected >= 0; --expected) {
            text = core::countdownText(core::countdownSeconds(text) - 1);
            QCOMPARE(core::countdownSeconds(text), expected);
        }
        QCOMPARE(text, std::string(" 0"));
    }

    void checkEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minutes");
        const int missing = int(core::EntryKind::Missing);
        const int accepted = int(core::EntryKind::Accepted);
        const int wrong = int(core::EntryKind::Wrong);
        QTest::newRow("empty") << "" << missing << 0;
        QTest::newRow("0") << "0" << missing << 0;
        for (int n = 1; n <= 59; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << QString::number(n) << accepted << n;
        const char *const wrongEntries[] = {"00", "05", "09", " 5", "5 ", "+5", "-1", "-0", "60",
                                            "99", "100", "1.5", "1,5", "5e1", "abc", "0x1",
                                            "1\n", "\t5", "  ", "5 5"};
        for (const char *entry : wrongEntries)
            QTest::newRow(entry) << QString::fromUtf8(entry) << wrong << 0;
        QTest::newRow("Arabic-Indic five") << QStringLiteral("٥") << wrong << 0;
        QTest::newRow("full-width five") << QStringLiteral("５") << wrong << 0;
        QTest::newRow("superscript two") << QStringLiteral("²") << wrong << 0;
        QTest::newRow("Cyrillic О for zero") << QStringLiteral("1О") << wrong << 0;
        QTest::newRow("100,000 digits") << QString(100000, u'1') << wrong << 0;
    }
    void checkEntry()
    {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(int, minutes);
        const core::Entry result = core::checkEntry(entry.toStdString());
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.minutes, minutes);
    }
};

QTEST_APPLESS_MAIN(TestTimedGame)
#include "test_timedgame.moc"
