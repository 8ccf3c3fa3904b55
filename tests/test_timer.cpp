// The windows' timers driven by hand: the win poll's ticks on the grid of
// its interval, its sleep on an unchanged board and its wake when a caption
// is drawn, a timer restarted, and the countdown's ticks.
#include "fakes.h"

#include "process/application.h"

#include <QSignalSpy>
#include <QtTest>

using namespace platform;

class TestTimer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

    void pollFindsNothingBeforeASolvedBoard()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        form.Timer1->tick();
        form.Command17->click();
        for (int i = 0; i < 10; ++i)
            form.Timer1->tick();
        QVERIFY(game.messageBoxes.shown.empty());
        QCOMPARE(&game.form1(), &form);
    }
    // The poll runs the check only when it can find something new: after a
    // tick that found the board as it was, no tick comes until a caption
    // changes; then the next tick of its grid runs the check.
    void pollSleepsWhileTheBoardIsUnchanged()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        QSignalSpy checks(form.Timer1, &Timer::elapsed);
        QVERIFY(game.timers.isDue(form.Timer1));
        QCOMPARE(game.timers.due[form.Timer1], 100);
        for (int i = 0; i < 10; ++i)
            form.Timer1->tick();
        QCOMPARE(checks.count(), 1);
        QVERIFY(form.Timer1->isAsleep());
        QVERIFY(!game.timers.isDue(form.Timer1));
        // Hidden behind the game time dialog the board cannot change.
        form.Option2_DblClick();
        form.Timer1->tick();
        QCOMPARE(checks.count(), 1);
        QVERIFY(!game.timers.isDue(form.Timer1));
    }

    // Whatever changes a caption wakes the sleeping poll, 30 ms after the
    // point of its grid at which it fell asleep: its next tick is due at the
    // next point of that grid, 70 ms on, or 100 ms on for the window loaded
    // afresh after a win, whose grid starts then. A win found there is
    // celebrated once, however many ticks come under the message.
    void pollWakes_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("dueIn");
        QTest::addColumn<int>("messages");
        QTest::newRow("a move") << "move" << 70 << 0;
        QTest::newRow("Play") << "Play" << 70 << 0;
        QTest::newRow("a reset") << "reset" << 100 << 1;
        QTest::newRow("the click that solves the board") << "solving click" << 70 << 1;
        // Through the toolkit's own classes, as generic code or an
        // accessibility action would write a caption.
        QTest::newRow("captions written through the toolkit, unseen by the poll") << "toolkit" << 70 << 1;
    }
    void pollWakes()
    {
        QFETCH(QString, what);
        QFETCH(int, dueIn);
        QFETCH(int, messages);
        Game game;
        game.setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
        game.timers.time = 100;
        game.form1().Timer1->tick();
        QVERIFY(game.form1().Timer1->isAsleep());
        game.messageBoxes.whileOpen = [&] {
            if (game.forms.guard().openMessageBoxes() > 1)
                return; // a second celebration, counted below
            for (int i = 0; i < 5; ++i)
                game.form1().Timer1->tick();
        };
        game.timers.time = 130;
        if (what == u"move") {
            QTest::mouseClick(game.form1().tile(14), Qt::LeftButton);
        } else if (what == u"Play") {
            QTest::mouseClick(game.form1().Command17, Qt::LeftButton);
        } else if (what == u"reset") {
            game.setBoard(SolvedBoard);
            game.form1().Timer1->tick();
            QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        } else if (what == u"solving click") {
            QTest::mouseClick(game.form1().tile(16), Qt::LeftButton);
        } else {
            game.form1().tile(15)->setText(QStringLiteral("15"));
            game.form1().tile(16)->setText(QString());
        }
        // The change is seen when it is drawn.
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(what == u"reset"));
        game.draw();
        ui::MainWindow &form = game.form1();
        QVERIFY(!form.Timer1->isAsleep());
        QVERIFY(game.timers.isDue(form.Timer1));
        QCOMPARE(game.timers.due[form.Timer1], dueIn);
        QSignalSpy checks(form.Timer1, &Timer::elapsed);
        game.timers.time += dueIn;
        form.Timer1->tick();
        QCOMPARE(checks.count(), 1);
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(messages));
        if (messages)
            QCOMPARE(game.board(), BlankBoard);
    }

    // A sleeping timer that is switched on again, or given a new interval,
    // starts a new grid and ticks at its first point: a whole interval on,
    // not at what is left of the old grid's.
    void sleepingTimerRestarts_data()
    {
        QTest::addColumn<bool>("newInterval");
        QTest::newRow("switched off and on: ticked on the old grid") << false;
        QTest::newRow("given a new interval: ticked on the old grid") << true;
    }
    void sleepingTimerRestarts()
    {
        QFETCH(bool, newInterval);
        Game game;
        ui::MainWindow &form = game.form1();
        game.timers.time = 100;
        form.Timer1->tick();
        QVERIFY(form.Timer1->isAsleep());
        game.timers.time = 160;
        if (newInterval) {
            form.Timer1->setInterval(250);
        } else {
            form.Timer1->setEnabled(false);
            form.Timer1->setEnabled(true);
        }
        const int interval = newInterval ? 250 : 100;
        QVERIFY(!form.Timer1->isAsleep());
        QVERIFY(game.timers.isDue(form.Timer1));
        QCOMPARE(game.timers.due[form.Timer1], interval);
        QSignalSpy checks(form.Timer1, &Timer::elapsed);
        game.timers.time += interval;
        form.Timer1->tick();
        QCOMPARE(checks.count(), 1);
    }

    // The countdown never sleeps: a tick a second on the board as it
    // stands, each due at the next point of its grid however late the last
    // one came.
    void countdownTicksEverySecond()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        game.timers.time = 500;
        QTest::mouseClick(form.Option2, Qt::LeftButton);
        form.Command17->click();
        QSignalSpy steps(form.Timer2, &Timer::elapsed);
        QCOMPARE(game.timers.due[form.Timer2], 1000);
        const int lateness[] = {0, 30, 250, 999, 1};
        for (int tick = 1; tick <= 5; ++tick) {
            const int late = lateness[tick - 1];
            game.timers.time = 500 + 1000 * tick + late;
            form.Timer2->tick();
            QCOMPARE(steps.count(), tick);
            QVERIFY(game.timers.isDue(form.Timer2));
            QCOMPARE(game.timers.due[form.Timer2], 1000 - late);
        }
        QCOMPARE(form.Label1->text(), QStringLiteral(" 175"));
    }
};

QTEST_MAIN(TestTimer)
#include "test_timer.moc"
