// The game's own work in process, offscreen, on the unit tests' fixture
// (fakes for the message box, sound and the program's end). bench/run runs
// it and prints its figures; it is not a test: nothing here can fail on a
// slow machine.
#include "fakes.h"

#include "process/application.h"

#include <QtTest>

class BenchGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

    // What the win handling does after the message: the main window
    // unloaded, a fresh one loaded and shown, the old one deleted.
    void reset()
    {
        Game game;
        QBENCHMARK {
            game.forms.unloadForm1();
            game.form1().show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // One move short of the goal, the click on the last tile, then Timer1's
    // tick up to the win message; the reset after the message comes within
    // the same tick and is counted too.
    void lastMoveToWinMessage()
    {
        Game game;
        QBENCHMARK {
            game.setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
            QTest::mouseClick(game.form1().tile(16), Qt::LeftButton);
            game.form1().Timer1->tick();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        QVERIFY(!game.messageBoxes.shown.empty());
    }
};

QTEST_MAIN(BenchGame)
#include "bench_game.moc"
