// The game time dialog: opening it by a double-click, the entry's check,
// its messages and result, and closes through the window system.
#include "designed.h"
#include "fakes.h"

#include "process/application.h"
#include "entries.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMessageBox>
#include <QtTest>

using namespace platform;

namespace {

const QString Missing = QStringLiteral("Введите время!");
const QString Wrong = QStringLiteral("Введите время правильно (от 1 мин до 59 мин)!");

// One event of the left button as a real mouse gives it, 30 ms after the
// one before, at `at` in the window, sent through the window so that the
// toolkit makes double-clicks of close presses.
void sendMouse(QWidget *window, QPoint at, Qt::MouseButtons buttons, QEvent::Type type)
{
    QWindow *handle = window->windowHandle();
    QTest::lastMouseTimestamp += 30;
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), buttons, Qt::LeftButton, type, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
}

// Two quick presses and releases, the first at `first` and the second at
// `second`, well apart in time from any before or after.
void pressTwice(QWidget *window, QPoint first, QPoint second)
{
    QTest::lastMouseTimestamp += 1000;
    sendMouse(window, first, Qt::LeftButton, QEvent::MouseButtonPress);
    sendMouse(window, first, Qt::NoButton, QEvent::MouseButtonRelease);
    sendMouse(window, second, Qt::LeftButton, QEvent::MouseButtonPress);
    sendMouse(window, second, Qt::NoButton, QEvent::MouseButtonRelease);
    QTest::lastMouseTimestamp += 1000;
    QCoreApplication::processEvents();
}

// One press and release of the left button at `at` (in the window), as a
// real mouse gives them, long after any other.
void pressOnce(QWidget *window, QPoint at)
{
    QTest::lastMouseTimestamp += 1000;
    sendMouse(window, at, Qt::LeftButton, QEvent::MouseButtonPress);
    sendMouse(window, at, Qt::NoButton, QEvent::MouseButtonRelease);
    QTest::lastMouseTimestamp += 1000;
    QCoreApplication::processEvents();
}

QPoint centreOf(QWidget *control)
{
    return control->mapTo(control->window(), control->rect().center());
}

// Game or GameWithRealMessageBoxes.
template <class G> ui::GameTimeDialog &openDialog(G &game)
{
    const QPoint at = centreOf(game.form1().Option2);
    pressTwice(&game.form1(), at, at);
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
        QCOMPARE(dialog.geometry(), designed::form3::Window);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog.Text1->geometry(), designed::form3::Text1);
        QCOMPARE(dialog.Command1->geometry(), designed::form3::Command1);
        QCOMPARE(dialog.Label1->geometry(), designed::form3::Label1);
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
        QVERIFY2(pixelsIn(dialog.Label1, QColor(0, 0, 255)) > 20, "the caption is not drawn blue");
        QCOMPARE(dialog.Label1->buddy(), dialog.Text1);
        QCOMPARE(dialog.focusWidget(), dialog.Text1);
        QCOMPARE(dialog.Text1->nextInFocusChain(), dialog.Command1);
        QCOMPARE(dialog.Label1->focusPolicy(), Qt::NoFocus);
    }

    // The entry box and the label come out in "Times New Roman" or the face
    // of its letter widths, drawing every letter they may show.
    void dialogFontsMetricCompatible()
    {
        Game game;
        ui::GameTimeDialog &dialog = game.forms.form3();
        for (QWidget *control : {static_cast<QWidget *>(dialog.Text1), static_cast<QWidget *>(dialog.Label1)}) {
            const QString family = QFontInfo(control->font()).family();
            QVERIFY2(family == u"Times New Roman" || family == u"Liberation Serif", qPrintable(family));
            QCOMPARE(lettersNotInFace(control->font(), QStringLiteral("МИН0123456789")), QString());
        }
    }

    // The first click selects the timed game, the double-click swaps the
    // windows; the second release that follows undoes nothing. A
    // double-click whose first press fell beside the option is an ordinary
    // click on it: it selects the timed game and opens nothing.
    void doubleClick_data()
    {
        // Both presses near the option's left edge, the second 2 px inside.
        QTest::addColumn<int>("firstPress"); // from the option's left edge
        QTest::addColumn<bool>("opens");
        QTest::newRow("starts on the option") << 0 << true;
        QTest::newRow("starts 1 px left of it: taken for a double-click") << -1 << false;
        QTest::newRow("starts 3 px left of it: taken for a double-click") << -3 << false;
    }
    void doubleClick()
    {
        QFETCH(int, firstPress);
        QFETCH(bool, opens);
        Game game;
        ui::MainWindow &form = game.form1();
        game.setBoard(QString::fromLatin1(FirstLayout));
        const int left = form.Option2->geometry().left();
        const int y = centreOf(form.Option2).y();
        const QPoint first(left + firstPress, y), second(left + 2, y);
        QCOMPARE(form.childAt(first) == form.Option2, firstPress >= 0);
        pressTwice(&form, first, second);
        QVERIFY(form.Option2->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        // Not left pressed by the double-click's second press.
        QVERIFY(!form.Option2->isDown());
        ui::GameTimeDialog *dialog = game.forms.loadedForm3();
        QCOMPARE(dialog && dialog->isVisible(), opens);
        QCOMPARE(form.isVisible(), !opens);
        // The main window keeps its state and its timers while hidden.
        QCOMPARE(game.board(), QString::fromLatin1(FirstLayout));
        QVERIFY(form.Timer1->isTicking());
    }

    // Every pixel of an option button's designed rectangle is the
    // button's, and none outside it: presses at its corners and the middles
    // of its edges, and one pixel beyond them, as a single click and as a
    // double-click. A click inside selects the option; a double-click inside
    // selects it too, and on the timed option opens the game time dialog,
    // whose accepted entry then stands beside the timed option. Outside
    // nothing changes.
    void pressesOverTheOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QPoint>("at"); // in the main window
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("inside");
        const struct {
            const char *name;
            QRect rect; // designed, in pixels
        } options[] = {{"Option1", designed::form1::Option1}, {"Option2", designed::form1::Option2}};
        for (const auto &option : options) {
            const QRect r = option.rect;
            const QPoint middle = r.center();
            const struct {
                const char *where;
                QPoint at;
                bool inside;
            } points[] = {
                {"top left", r.topLeft(), true},
                {"top right", r.topRight(), true},
                {"bottom left", r.bottomLeft(), true},
                {"bottom right", r.bottomRight(), true},
                {"top edge", {middle.x(), r.top()}, true},
                {"bottom edge", {middle.x(), r.bottom()}, true},
                {"left edge", {r.left(), middle.y()}, true},
                {"right edge", {r.right(), middle.y()}, true},
                {"left of it", {r.left() - 1, middle.y()}, false},
                {"right of it", {r.right() + 1, middle.y()}, false},
                {"above it", {middle.x(), r.top() - 1}, false},
                {"below it", {middle.x(), r.bottom() + 1}, false},
                {"beyond the top left", r.topLeft() - QPoint(1, 1), false},
                {"beyond the bottom right", r.bottomRight() + QPoint(1, 1), false},
            };
            for (const auto &point : points) {
                for (bool twice : {false, true}) {
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(QLatin1String(option.name), QLatin1String(point.where),
                                            twice ? QStringLiteral("double-click") : QStringLiteral("click"))))
                        << QString::fromLatin1(option.name) << point.at << twice << point.inside;
                }
            }
        }
    }
    void pressesOverTheOptions()
    {
        QFETCH(QString, option);
        QFETCH(QPoint, at);
        QFETCH(bool, twice);
        QFETCH(bool, inside);
        Game game;
        ui::MainWindow &form = game.form1();
        OptionButton *pressed = option == u"Option1" ? form.Option1 : form.Option2;
        OptionButton *other = pressed == form.Option1 ? form.Option2 : form.Option1;
        // The other option selected first, so that a press that counts
        // shows.
        if (other == form.Option2)
            pressOnce(&form, centreOf(form.Option2));
        QVERIFY(other->isChecked());
        const QString before = form.Label1->text();

        if (twice)
            pressTwice(&form, at, at);
        else
            pressOnce(&form, at);

        QCOMPARE(pressed->isChecked(), inside);
        QCOMPARE(other->isChecked(), !inside);
        const bool opens = inside && twice && pressed == form.Option2;
        ui::GameTimeDialog *dialog = game.forms.loadedForm3();
        QCOMPARE(dialog && dialog->isVisible(), opens);
        if (!inside) {
            QCOMPARE(form.Label1->text(), before);
        } else if (opens) {
            QCOMPARE(form.Label1->text(), QStringLiteral("180"));
            enter(*dialog, QStringLiteral("5"), false);
            QVERIFY(form.isVisible());
            QCOMPARE(form.Label1->text(), QStringLiteral("300"));
            QVERIFY(form.Option2->isChecked());
        } else {
            QCOMPARE(form.Label1->text(), pressed == form.Option2 ? QStringLiteral("180") : QStringLiteral("Удачи"));
        }
        QVERIFY(!pressed->isDown());
        QVERIFY(game.messageBoxes.shown.empty());
    }

    // A double-click whose first click was released just beside the option
    // (too near to break the double-click) selected nothing with its first
    // click; the double-click selects the timed option all the same before
    // it opens the dialog.
    void doubleClickAfterAFirstPressDraggedOff()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        const QPoint on(form.Option2->geometry().right(), centreOf(form.Option2).y()), off = on + QPoint(1, 0);
        const auto send = [&](QPoint at, Qt::MouseButtons buttons, QEvent::Type type) {
            sendMouse(&form, at, buttons, type);
        };
        QTest::lastMouseTimestamp += 1000;
        send(on, Qt::LeftButton, QEvent::MouseButtonPress);
        send(off, Qt::LeftButton, QEvent::MouseMove);
        send(off, Qt::NoButton, QEvent::MouseButtonRelease);
        QCoreApplication::processEvents();
        QVERIFY(form.Option1->isChecked());
        send(on, Qt::LeftButton, QEvent::MouseButtonPress);
        send(on, Qt::NoButton, QEvent::MouseButtonRelease);
        QTest::lastMouseTimestamp += 1000;
        QCoreApplication::processEvents();
        ui::GameTimeDialog *dialog = game.forms.loadedForm3();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(form.Option2->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        enter(*dialog, QStringLiteral("2"), true);
        QVERIFY(form.Option2->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("120"));
    }

    // The other kinds of control answer over their whole designed
    // rectangles too: a click at each corner of a push button clicks it, a
    // click in a corner of the text box puts the focus in it, and each
    // corner of a label is the label's. Where two rectangles overlap, the
    // pixel is the control's that lies on top: a tile's right and bottom
    // edges lie under its neighbours' (made after it), and a label lies
    // under every button and the text box, as the classic windowless label
    // does ("МИН" under ОК).
    void controlsAnswerOverTheirWholeRectangles_data()
    {
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<QString>("control");
        for (int cell = 1; cell <= 16; ++cell) {
            const QString name = QStringLiteral("Command%1").arg(cell);
            QTest::newRow(qPrintable(name)) << false << name;
        }
        for (const char *name : {"Command17", "Command18", "Label1"})
            QTest::newRow(name) << false << QString::fromLatin1(name);
        for (const char *name : {"Text1", "Command1", "Label1"})
            QTest::newRow(qPrintable(QStringLiteral("Form3 %1").arg(QLatin1String(name))))
                << true << QString::fromLatin1(name);
    }
    void controlsAnswerOverTheirWholeRectangles()
    {
        QFETCH(bool, inDialog);
        QFETCH(QString, control);
        // Each window's controls that show, as designed (in pixels), in the
        // order of its table.
        struct Designed {
            QString name;
            QRect rect;
        };
        QList<Designed> designed;
        if (inDialog) {
            designed = {{"Text1", {8, 8, 137, 50}}, {"Command1", {152, 32, 65, 25}}, {"Label1", {152, 8, 65, 25}}};
        } else {
            for (int cell = 1; cell <= 16; ++cell)
                designed.append({QStringLiteral("Command%1").arg(cell),
                                 {8 + 40 * ((cell - 1) % 4), 8 + 40 * ((cell - 1) / 4), 41, 41}});
            designed += {{"Command17", {192, 8, 73, 33}},
                         {"Command18", {192, 136, 73, 33}},
                         {"Option1", {184, 48, 89, 17}},
                         {"Option2", {184, 72, 73, 17}},
                         {"Label1", {184, 96, 89, 33}}};
        }
        // The control on top at a pixel: the last one made that holds it,
        // labels under all others.
        auto onTop = [&](QPoint at) {
            QString top;
            for (bool labels : {true, false}) {
                for (const Designed &d : designed) {
                    if (d.name.startsWith(u"Label") == labels && d.rect.contains(at))
                        top = d.name;
                }
            }
            return top;
        };
        Game game;
        QWidget *window = &game.form1();
        if (inDialog)
            window = &openDialog(game);
        const QRect rect = std::find_if(designed.begin(), designed.end(), [&](const Designed &d) {
                               return d.name == control;
                           })->rect;
        for (const QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            QWidget *target = window->findChild<QWidget *>(onTop(corner));
            QCOMPARE(window->childAt(corner), target);
            if (auto *button = qobject_cast<QAbstractButton *>(target)) {
                QSignalSpy clicks(button, &QAbstractButton::clicked);
                pressOnce(window, corner);
                QCOMPARE(clicks.count(), 1);
            } else if (auto *box = qobject_cast<QLineEdit *>(target)) {
                window->findChild<QWidget *>(QStringLiteral("Command1"))->setFocus();
                pressOnce(window, corner);
                QCOMPARE(window->focusWidget(), box);
            }
        }
    }

    void entry_data()
    {
        QTest::addColumn<bool>("withEnterKey");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minutes");
        for (bool withEnterKey : {false, true}) {
            const QString way = QLatin1String(withEnterKey ? "Enter" : "OK");
            forEachEntry([&](const char *name, const QString &entry, int kind, int minutes) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(way, QString::fromUtf8(name))))
                    << withEnterKey << entry << kind << minutes;
            });
        }
    }

    // OK and Enter alike: an accepted entry swaps the windows back and sets
    // the countdown start; after a message everything stays as it was.
    void entry()
    {
        QFETCH(bool, withEnterKey);
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(int, minutes);
        Game game;
        ui::MainWindow &form = game.form1();
        ui::GameTimeDialog &dialog = openDialog(game);
        enter(dialog, entry, withEnterKey);
        if (kind == int(core::EntryKind::Accepted)) {
            QVERIFY(game.messageBoxes.shown.empty());
            QVERIFY(!dialog.isVisible());
            QVERIFY(form.isVisible());
            QCOMPARE(form.Label1->text(), QString::number(60 * minutes));
            QVERIFY(form.Option2->isChecked());
        } else {
            QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
            QCOMPARE(game.messageBoxes.shown[0].text, kind == int(core::EntryKind::Missing) ? Missing : Wrong);
            QCOMPARE(game.messageBoxes.shown[0].title, QStringLiteral("Ошибка"));
            QCOMPARE(game.messageBoxes.shown[0].icon, MessageIcon::Information);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.Text1->text(), entry);
            QVERIFY(!form.isVisible());
            QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        }
    }

    // After the message about a wrong entry, however OK was pressed, the
    // focus is back in the entry box with its text selected, so that what
    // the player types next replaces it (the toolkit would leave the focus
    // on OK).
    void focusBackInTheBoxAfterAMessage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("way");
        for (const char *entry : {"0", "60"}) {
            for (const char *way : {"Tab and Space", "mouse", "Enter"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(entry), QLatin1String(way))))
                    << QString::fromLatin1(entry) << QString::fromLatin1(way);
        }
    }
    void focusBackInTheBoxAfterAMessage()
    {
        QFETCH(QString, entry);
        QFETCH(QString, way);
        GameWithRealMessageBoxes game;
        ui::GameTimeDialog &dialog = openDialog(game);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Text1->setText(entry);
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->buttons().constFirst()->click();
            }
        });
        if (way == u"Tab and Space") {
            QTest::keyClick(dialog.Text1, Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), dialog.Command1);
            QTest::keyClick(dialog.Command1, Qt::Key_Space);
        } else if (way == u"mouse") {
            pressOnce(&dialog, centreOf(dialog.Command1));
        } else {
            QTest::keyClick(dialog.Text1, Qt::Key_Return);
        }
        QCOMPARE(shown, entry == u"0" ? Missing : Wrong);
        QVERIFY(dialog.isVisible());
        QTRY_COMPARE(dialog.focusWidget(), dialog.Text1);
        QTRY_COMPARE(dialog.Text1->selectedText(), entry);
        QTest::keyClicks(dialog.Text1, QStringLiteral("5"));
        QCOMPARE(dialog.Text1->text(), QStringLiteral("5"));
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
    // comes back exactly as it was hidden, the game goes on, and the entry
    // shows again the last one accepted.
    void closeByTheWindowSystem_data()
    {
        QTest::addColumn<QString>("accepted");
        QTest::newRow("nothing accepted yet") << "";
        QTest::newRow("4 accepted before: the entry lost by the close") << "4";
    }
    void closeByTheWindowSystem()
    {
        QFETCH(QString, accepted);
        Game game;
        ui::MainWindow &form = game.form1();
        if (!accepted.isEmpty())
            enter(openDialog(game), accepted, true);
        const QString countdown = form.Label1->text();
        QTest::mouseClick(form.Command17, Qt::LeftButton);
        QTest::mouseClick(form.tile(12), Qt::LeftButton);
        const QString board = game.board();
        ui::GameTimeDialog &dialog = openDialog(game);
        QCOMPARE(dialog.Text1->text(), accepted);
        dialog.Text1->setText(QStringLiteral("9"));
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(form.isVisible());
        QCOMPARE(&game.form1(), &form);
        QCOMPARE(game.board(), board);
        QCOMPARE(form.Label1->text(), accepted.isEmpty() ? QStringLiteral("180") : countdown);
        QVERIFY(form.Option2->isChecked());
        QVERIFY(!game.ended());
        QVERIFY(game.messageBoxes.shown.empty());
        QCOMPARE(openDialog(game).Text1->text(), accepted);
        dialog.close();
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

    // A paste far longer than any entry is cut at the box's bound, so OK
    // answers at once, with the message for a wrong entry.
    void giantPaste()
    {
        Game game;
        ui::GameTimeDialog &dialog = openDialog(game);
        QGuiApplication::clipboard()->setText(QString(10 << 20, u'5'));
        dialog.Text1->paste();
        QCOMPARE(dialog.Text1->text().size(), 32767);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        QCOMPARE(game.messageBoxes.shown[0].text, Wrong);
        // A freeze laid the line out for many seconds.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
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
