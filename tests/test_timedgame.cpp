// The countdown's text and the game time entry.
#include "entries.h"
#include "timedgame.h"

#include <QtTest>

#include <string>

// Checks the functions that turn the countdown's label into seconds and back, give its starting
// value and judge what is typed as the game time. They are called directly with values from rows,
// without an application object. The round trip joins reading and writing, because the label's
// text is all that carries the count from one step to the next.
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
        // Text without a number reads as 0, the same as a countdown that has run out.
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
        // A blank precedes zero and positive numbers; the minus sign takes its place for negative
        // ones.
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

    // The label's seconds at the start of a game of so many minutes.
    void countdownStart_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("1") << 1 << 60;
        QTest::newRow("3, the default") << 3 << 180;
        QTest::newRow("59") << 59 << 3540;
    }
    void countdownStart()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QCOMPARE(core::countdownStart(minutes), seconds);
    }

    // Written and read back, every second of the longest game counts down
    // by exactly one.
    void countdownRoundTrip()
    {
        // The first text has no leading blank, the written ones do, so both forms are read.
        std::string text = "3540";
        for (int expected = 3539; expected >= 0; --expected) {
            text = core::countdownText(core::countdownSeconds(text) - 1);
            QCOMPARE(core::countdownSeconds(text), expected);
        }
        QCOMPARE(text, std::string(" 0"));
    }

    void checkEntry_data()
    {
        // Must add the columns as well as its rows, in the order entry, kind, minutes, since the
        // rows below rely on them.
        addEntryRows();
        QTest::newRow("a line break") << "1\n" << int(core::EntryKind::Wrong) << 0;
        // Far beyond any integer type: the number must be refused, not wrapped round into an
        // acceptable one.
        QTest::newRow("100,000 digits") << QString(100000, u'1') << int(core::EntryKind::Wrong) << 0;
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
