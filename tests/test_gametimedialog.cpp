// The game time dialog: opening it by a double-click, the entry's check,
// its messages and result, and closes through the window system.
#include "fakes.h"

#include "application.h"

#include <QtTest>

using namespace platform;

namespace {

const QString Missing = QStringLiteral("Введите время!");
const QString Wrong = QStringLiteral("Введите время правильно (от 1 мин до 59 мин)!");

// A double-click as a real mouse gives it: press, release, press as a
// double-click, release, sent through the window so Qt makes the events.
void doubleClick(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

ui::GameTimeDialog &openDialog(Game &game)
{
    doubleClick(game.form1().Option2);
    return game.forms.form3();
}

// Types the entry and presses OK or Enter in the entry box.
void enter(ui::GameTimeDialog &dialog, const QString &entry, bool withEnterKey)
{
    dialog.Text1->setText(entry);
    if (withEnterKey)
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
    else
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
}

} // namespace

class TestGameTimeDialog : public QObject {
    Q_OBJECT

private slots:
    // The application as the program sets it up: names, icon, fonts.
    void initTestCase() { platform::setUpApplication(*qApp); }

    void dialogWindow()
    {
        Game game;
        ui::GameTimeDialog &dialog = openDialog(game);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Введите время игры"));
        QCOMPARE(dialog.geometry(), QRect(294, 285, 221, 64));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog.Text1->geometry(), QRect(8, 8, 137, 50));
        QCOMPARE(dialog.Command1->geometry(), QRect(152, 32, 65, 25));
        QCOMPARE(dialog.Label1->geometry(), QRect(152, 8, 65, 25));
        QCOMPARE(dialog.Text1->text(), QString());
        QCOMPARE(dialog.Command1->text(), QStringLiteral("ОК"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("МИН"));
        QCOMPARE(dialog.Text1->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(dialog.Text1->font().pointSizeF(), 27.75);
        QVERIFY(!dialog.Text1->font().bold());
        QCOMPARE(dialog.Text1->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(dialog.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(dialog.Text1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(dialog.Label1->font().pointSizeF(), 15.75);
        QCOMPARE(dialog.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(dialog.Label1->buddy(), dialog.Text1);
        QCOMPARE(dialog.focusWidget(), dialog.Text1);
        QCOMPARE(dialog.Text1->nextInFocusChain(), dialog.Command1);
        QCOMPARE(dialog.Label1->focusPolicy(), Qt::NoFocus);
    }

    // The first click selects the timed game, the double-click swaps the
    // windows; the second release that follows undoes nothing.
    void doubleClickOpensTheDialog()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        game.setBoard(QStringLiteral("10 2 4 12 13 9 11 7 14 3 8 15 5 6 1 _"));
        ui::GameTimeDialog &dialog = openDialog(game);
        QVERIFY(form.Option2->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        QVERIFY(!form.isVisible());
        QVERIFY(dialog.isVisible());
        // Not left pressed by the double-click's second press.
        QVERIFY(!form.Option2->isDown());
        // The main window keeps its state and its timers while hidden.
        QCOMPARE(game.board(), QStringLiteral("10 2 4 12 13 9 11 7 14 3 8 15 5 6 1 _"));
        QVERIFY(form.Timer1->isTicking());
    }

    void entry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("countdown"); // empty: a message instead
        QTest::addColumn<QString>("message");
        QTest::newRow("1") << "1" << "60" << "";
        QTest::newRow("3") << "3" << "180" << "";
        QTest::newRow("59") << "59" << "3540" << "";
        QTest::newRow("empty") << "" << "" << Missing;
        QTest::newRow("0") << "0" << "" << Missing;
        for (const char *entry : {"00", "05", " 5", "5 ", "+5", "60", "99", "100", "-1", "1.5", "abc"})
            QTest::newRow(entry) << QString::fromUtf8(entry) << "" << Wrong;
        QTest::newRow("Arabic-Indic five") << QStringLiteral("٥") << "" << Wrong;
        QTest::newRow("full-width five") << QStringLiteral("５") << "" << Wrong;
        QTest::newRow("32,767 characters, the box's bound") << QString(32767, u'7') << "" << Wrong;
    }

    // OK and Enter alike: an accepted entry swaps the windows back and sets
    // the countdown start; after a message everything stays as it was.
    void entry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, countdown);
        QFETCH(QString, message);
        for (bool withEnterKey : {false, true}) {
            Game game;
            ui::MainWindow &form = game.form1();
            ui::GameTimeDialog &dialog = openDialog(game);
            enter(dialog, entry, withEnterKey);
            if (message.isEmpty()) {
                QVERIFY(game.messageBoxes.shown.empty());
                QVERIFY(!dialog.isVisible());
                QVERIFY(form.isVisible());
                QCOMPARE(form.Label1->text(), countdown);
                QVERIFY(form.Option2->isChecked());
            } else {
                QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
                QCOMPARE(game.messageBoxes.shown[0].text, message);
                QCOMPARE(game.messageBoxes.shown[0].title, QStringLiteral("Ошибка"));
                QCOMPARE(game.messageBoxes.shown[0].style, Information);
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.Text1->text(), entry);
                QVERIFY(!form.isVisible());
                QCOMPARE(form.Label1->text(), QStringLiteral("180"));
            }
        }
    }

    void escapeDoesNothing()
    {
        Game game;
        ui::GameTimeDialog &dialog = openDialog(game);
        dialog.Text1->setText(QStringLiteral("5"));
        QTest::keyClick(dialog.Text1, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!game.form1().isVisible());
        QCOMPARE(dialog.Text1->text(), QStringLiteral("5"));
        QVERIFY(game.messageBoxes.shown.empty());
        QVERIFY(!game.ended());
    }

    // The dialog is only ever hidden: it comes back with the last accepted
    // entry, also after a win has reloaded the main window.
    void reopeningKeepsTheEntry()
    {
        Game game;
        ui::GameTimeDialog *dialog = &openDialog(game);
        enter(*dialog, QStringLiteral("7"), true);
        game.setBoard(SolvedBoard);
        game.form1().Timer1->tick();
        ui::GameTimeDialog &again = openDialog(game);
        QCOMPARE(&again, dialog);
        QCOMPARE(again.Text1->text(), QStringLiteral("7"));
        QVERIFY(again.isVisible());
        // Selected, so that what the player types next replaces it.
        QCOMPARE(again.Text1->selectedText(), QStringLiteral("7"));
        QCOMPARE(again.focusWidget(), again.Text1);
    }

    void minutesAreKeptOnlyInTheLabel()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        enter(openDialog(game), QStringLiteral("2"), false);
        QCOMPARE(form.Label1->text(), QStringLiteral("120"));
        QTest::mouseClick(form.Option1, Qt::LeftButton);
        QTest::mouseClick(form.Option2, Qt::LeftButton);
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
    }

    // A close through the window system counts as a cancel: the main window
    // comes back exactly as it was hidden, and the game goes on.
    void closeByTheWindowSystem()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        form.Command17->click();
        QTest::mouseClick(form.tile(12), Qt::LeftButton);
        const QString board = game.board();
        ui::GameTimeDialog &dialog = openDialog(game);
        dialog.Text1->setText(QStringLiteral("9"));
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(form.isVisible());
        QCOMPARE(&game.form1(), &form);
        QCOMPARE(game.board(), board);
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        QVERIFY(form.Option2->isChecked());
        QVERIFY(!game.ended());
        QVERIFY(game.messageBoxes.shown.empty());
        // The main window's own close box still ends the program.
        form.close();
        QCOMPARE(game.programEnd.exitCodes, std::vector<int>{0});
    }

    // The dialog has no minimize box; a window manager that minimizes it
    // anyway gets it straight back, since the main window is hidden behind
    // it. The main window has a minimize box and stays minimized.
    void minimizedByTheWindowSystem()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        form.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(form.isMinimized());
        form.setWindowState(Qt::WindowNoState);

        ui::GameTimeDialog &dialog = openDialog(game);
        dialog.Text1->setText(QStringLiteral("7"));
        dialog.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!dialog.isMinimized());
        QVERIFY(dialog.isVisible());
        QVERIFY(!form.isVisible());
        QCOMPARE(dialog.Text1->text(), QStringLiteral("7"));
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
    }

    // A board solved just before the dialog opened is found by the poll
    // while the dialog is up: after the message one window stands, the
    // main window in its initial state.
    void winWhileTheDialogIsUp()
    {
        Game game;
        game.setBoard(SolvedBoard);
        ui::GameTimeDialog &dialog = openDialog(game);
        game.form1().Timer1->tick();
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        QVERIFY(game.form1().isVisible());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(game.board(), BlankBoard);
    }

    // With "1" accepted the timed game lasts sixty ticks.
    void oneMinuteGame()
    {
        Game game;
        enter(openDialog(game), QStringLiteral("1"), true);
        ui::MainWindow &form = game.form1();
        form.Command17->click();
        for (int tick = 1; tick < 60; ++tick)
            form.Timer2->tick();
        QVERIFY(!game.ended());
        form.Timer2->tick();
        QCOMPARE(game.programEnd.exitCodes, std::vector<int>{0});
    }
};

QTEST_MAIN(TestGameTimeDialog)
#include "test_gametimedialog.moc"
