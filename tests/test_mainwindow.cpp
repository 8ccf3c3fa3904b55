// The main window driven offscreen: its initial state, its faces, keys, the
// board, Play, win handling (with the real sound too), the timed game, the
// countdown, and the windows under a title bar drawn without the window
// system's frame (the timers' own ticks: test_timer.cpp; how its controls
// draw: test_controls.cpp).
#include "designed.h"
#include "fakes.h"

#include "mends/designedtitlebar.h"
#include "titlebarpresses.h"
#include "process/application.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <optional>

using namespace platform;

namespace {

QWidget *widget(ui::MainWindow &form, const QString &name)
{
    return form.findChild<QWidget *>(name);
}

// Clicks Option2 as the player does, with the mouse.
void chooseTimedGame(ui::MainWindow &form)
{
    QTest::mouseClick(form.Option2, Qt::LeftButton);
}

// Every control's designed place and visibility in the untimed layout.
void addUntimedLayoutRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("visible");
    using namespace designed::form1;
    for (int cell = 1; cell <= 16; ++cell) {
        QTest::newRow(qPrintable(QStringLiteral("Command%1").arg(cell)))
            << QStringLiteral("Command%1").arg(cell) << tile(cell) << true;
    }
    QTest::newRow("Command17") << "Command17" << Command17 << true;
    QTest::newRow("Command18") << "Command18" << Command18 << true;
    QTest::newRow("Option1") << "Option1" << Option1 << true;
    QTest::newRow("Option2") << "Option2" << Option2 << true;
    QTest::newRow("Label1") << "Label1" << Label1 << true;
    QTest::newRow("Label2") << "Label2" << Label2 << false;
    QTest::newRow("Label3") << "Label3" << Label3 << false;
}

void checkPlaces(ui::MainWindow &form, const QString &name, const QRect &place, bool visible)
{
    QWidget *control = widget(form, name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->isVisibleTo(&form), visible);
}

// Whether the main window was visible when its first control was added.
class FirstControlWatch : public QObject {
public:
    FirstControlWatch() { qApp->installEventFilter(this); }
    ~FirstControlWatch() override { qApp->removeEventFilter(this); }
    std::optional<bool> windowShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !windowShown && qobject_cast<ui::MainWindow *>(watched)
            && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            windowShown = static_cast<QWidget *>(watched)->isVisible();
        return false;
    }
};

// Chooses the timed game and plays.
void startTimedGame(ui::MainWindow &form)
{
    chooseTimedGame(form);
    form.Command17->click();
}

// Lays out each message box as it is polished, before it is shown, as a
// font or style that the toolkit hands it then does.
class LayoutRequestAtPolish : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && qobject_cast<QMessageBox *>(watched)) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(watched, &request);
        }
        return false;
    }
};

// A second of a 16-bit mono tone at 22050 Hz, as a WAV file holds it.
QByteArray toneWav()
{
    const int samples = 22050;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i % 50 - 25) * 400), data.data() + 2 * i);
    QByteArray format(16, '\0');
    qToLittleEndian<quint16>(1, format.data());             // PCM
    qToLittleEndian<quint16>(1, format.data() + 2);         // mono
    qToLittleEndian<quint32>(22050, format.data() + 4);     // the rate
    qToLittleEndian<quint32>(22050 * 2, format.data() + 8); // bytes a second
    qToLittleEndian<quint16>(2, format.data() + 12);        // a frame's bytes
    qToLittleEndian<quint16>(16, format.data() + 14);       // bits
    const auto size = [](qsizetype n) {
        QByteArray out(4, '\0');
        qToLittleEndian<quint32>(quint32(n), out.data());
        return out;
    };
    const QByteArray chunks = "fmt " + size(format.size()) + format + "data" + size(data.size()) + data;
    return "RIFF" + size(4 + chunks.size()) + "WAVE" + chunks;
}

// A message box that closes itself after letting the event loop run, as a
// player reading the message would, so the sound can load and play.
struct ReadingMessageBoxes : platform::MessageBoxes {
    int shown = 0;
    void show(QWidget *, const QString &, platform::MessageIcon, const QString &) override
    {
        ++shown;
        QTest::qWait(150);
    }
};

// The real sound system, handed the test's file whatever the game asks for.
struct RedirectedSound : platform::SoundSystem {
    RedirectedSound(platform::SoundSystem &real, const QString &file)
        : real(real)
        , file(file)
    { }
    platform::SoundSystem &real;
    QString file;
    void play(const QString &) override { real.play(file); }
};

// Hides the main window and shows the game time dialog in its place.
ui::GameTimeDialog &swapToDialog(Game &game)
{
    game.form1().hide();
    game.forms.form3().show();
    return game.forms.form3();
}

// The program's own title bars for as long as it lives, as on Wayland.
struct ProgramTitleBars {
    ProgramTitleBars() { platform::setProgramTitleBars(true); }
    ~ProgramTitleBars() { platform::setProgramTitleBars(false); }
};

enum class Window { Main, Dialog, MessageBox };

// Runs `check` on the window with the program's title bars: the main
// window, the game time dialog, or a message box of the toolkit's over the
// main window, as the game shows them.
void withWindow(Window kind, const std::function<void(QWidget &, Game &)> &check)
{
    const ProgramTitleBars bars;
    GameWithRealMessageBoxes game;
    if (kind == Window::Main) {
        QVERIFY(QTest::qWaitForWindowExposed(&game.form1()));
        check(game.form1(), game);
        return;
    }
    if (kind == Window::Dialog) {
        QWidget &dialog = swapToDialog(game);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        check(dialog, game);
        return;
    }
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QMessageBox *>(box));
        const auto closeBox = qScopeGuard([box] {
            if (box->isVisible())
                static_cast<QMessageBox *>(box)->buttons().constFirst()->click();
        });
        seen = true;
        check(*box, game);
    });
    game.system.services().messageBoxes.show(&game.form1(), QStringLiteral("Поздравляю! Вы победили!"),
                                             platform::MessageIcon::Information, QStringLiteral("ПОБЕДА!"));
    QVERIFY(seen);
}

platform::TitleBar *titleBarOf(QWidget &window)
{
    return window.findChild<platform::TitleBar *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(QStyle::SubControl)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The application as the program sets it up: names, icon, fonts.
    void initTestCase() { platform::setUpApplication(*qApp); }

    // The toolkit's own texts (a text box's menu) are Russian too, once the
    // first events have been handled.
    void toolkitTextsAreRussian()
    {
        Game game;
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        QVERIFY2(copy != u"&Copy" && copy.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(copy));
    }

    void window()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        QCOMPARE(form.windowTitle(), QStringLiteral("Квадрило v1.2"));
        QCOMPARE(form.geometry(), designed::form1::Window);
        QCOMPARE(form.minimumSize(), designed::form1::Window.size());
        QCOMPARE(form.maximumSize(), designed::form1::Window.size());
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.isVisible());
    }

    void initialPlaces_data() { addUntimedLayoutRows(); }
    void initialPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        Game game;
        checkPlaces(game.form1(), name, place, visible);
    }

    // Loaded to be shown at once, as at start, the window is shown before
    // its first control is made; then every control is as in a window
    // loaded first and shown after.
    void loadedToShowAtOnce_data() { addUntimedLayoutRows(); }
    void loadedToShowAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        FirstControlWatch watch;
        Game game(nullptr, Loading::ToShowAtOnce);
        QCOMPARE(watch.windowShown, std::optional<bool>(true));
        checkPlaces(game.form1(), name, place, visible);
        QCOMPARE(widget(game.form1(), name)->isVisible(), visible);
        QCOMPARE(game.form1().focusWidget(), game.form1().Option1);
    }

    void initialTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Command17") << "Command17" << "Играть";
        QTest::newRow("Command18") << "Command18" << "Выйти";
        QTest::newRow("Option1") << "Option1" << "Без времени ";
        QTest::newRow("Option2") << "Option2" << "На время";
        QTest::newRow("Label1") << "Label1" << "Удачи";
        QTest::newRow("Label2") << "Label2" << "Осталось";
        QTest::newRow("Label3") << "Label3" << "секунд";
    }
    void initialTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Game game;
        QWidget *control = widget(game.form1(), name);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), text);
        else
            QCOMPARE(qobject_cast<QLabel *>(control)->text(), text);
    }

    // The labels come out in the designed face: Comic Relief's bold, which
    // the program brings for "Comic Sans MS", drawing every letter of their
    // words (the faces' setup: test_fonts.cpp).
    void labelsInComicReliefBold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::newRow("Label1") << "Label1" << "Удачи";
        QTest::newRow("Label2") << "Label2" << "Осталось";
        QTest::newRow("Label3") << "Label3" << "секунд";
    }

    void labelsInComicReliefBold()
    {
        if (QFontDatabase::hasFamily(QStringLiteral("Comic Sans MS")))
            QSKIP("This system has a Comic Sans MS of its own, which the labels use");
        QFETCH(QString, name);
        QFETCH(QString, word);
        Game game;
        const Label *label = game.form1().findChild<Label *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), word);
        const QFontInfo face(label->font());
        QCOMPARE(face.family(), QStringLiteral("Comic Relief"));
        QCOMPARE(face.styleName(), QStringLiteral("Bold"));
        QCOMPARE(QRawFont::fromFont(label->font()).styleName(), QStringLiteral("Bold"));
        QCOMPARE(lettersNotInFace(label->font(), word), QString());
    }

    // The message boxes' text and button, the push buttons and the option
    // buttons share one face and size.
    void oneSansFaceForTheToolkitsTexts()
    {
        Game game;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Ошибка"), QStringLiteral("Введите время!"),
                        QMessageBox::Ok, &game.form1());
        const QLabel *message = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(message);
        const QFont buttons = game.form1().Command17->font();
        for (const QWidget *text :
             {static_cast<const QWidget *>(message), static_cast<const QWidget *>(box.button(QMessageBox::Ok)),
              static_cast<const QWidget *>(game.form1().Option1), static_cast<const QWidget *>(game.form1().tile(1))}) {
            QCOMPARE(QFontInfo(text->font()).family(), QFontInfo(buttons).family());
            QCOMPARE(text->font().pointSizeF(), buttons.pointSizeF());
        }
    }

    void initialState()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        QCOMPARE(game.board(), BlankBoard);
        QVERIFY(form.Option1->isChecked());
        QVERIFY(!form.Option2->isChecked());
        QCOMPARE(form.Timer1->interval(), 100);
        QVERIFY(form.Timer1->isTicking());
        QCOMPARE(form.Timer2->interval(), 0);
        QVERIFY(!form.Timer2->isTicking());
        QCOMPARE(form.MediaPlayer1->fileName(),
                 QStringLiteral("C:\\Program Files\\Plus!\\THEMES\\Бейсбол - восклицание.wav"));
        QVERIFY(!form.MediaPlayer1->isOpen());
        QCOMPARE(form.focusWidget(), form.Option1);
        for (QWidget *control : form.findChildren<QWidget *>())
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }

    void tabOrder()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        QStringList order;
        QWidget *current = form.Option1;
        do {
            // Qt keeps only the selected option of a group a tab stop, as
            // Windows does; both stand in the chain in their order.
            if (current->focusPolicy() != Qt::NoFocus)
                order << current->objectName();
            current = current->nextInFocusChain();
        } while (current != form.Option1);
        QCOMPARE(order.join(u' '),
                 QStringLiteral("Option1 Option2 Command17 Command18 Command1 Command5 Command2 Command3 "
                                "Command6 Command7 Command9 Command13 Command10 Command4 Command8 "
                                "Command14 Command11 Command15 Command12 Command16"));
    }

    void tileDescriptions()
    {
        Game game;
        QCOMPARE(game.form1().tile(1)->accessibleDescription(), QStringLiteral("ряд 1, столбец 1"));
        QCOMPARE(game.form1().tile(7)->accessibleDescription(), QStringLiteral("ряд 2, столбец 3"));
        QCOMPARE(game.form1().tile(16)->accessibleDescription(), QStringLiteral("ряд 4, столбец 4"));
    }

    // Enter means Play and only Play, wherever the focus stands: with the
    // focus on Exit, as after a click on Play hid the button, it does not
    // end the game; while Play is hidden in a running timed game it starts
    // nothing.
    void enter_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("timedGameRunning");
        QTest::addColumn<QString>("board");
        const QString k2 = QStringLiteral("12 4 6 14 2 11 13 9 15 5 10 1 7 8 3 _");
        QTest::newRow("focus on Option1") << "Option1" << false << k2;
        QTest::newRow("focus on Exit: Enter ended the game") << "Command18" << false << k2;
        QTest::newRow("focus on a tile") << "Command6" << false << k2;
        QTest::newRow("Play hidden in a timed game: Enter ended it") << "" << true << FirstLayout;
    }
    void enter()
    {
        QFETCH(QString, focus);
        QFETCH(bool, timedGameRunning);
        QFETCH(QString, board);
        Game game;
        ui::MainWindow &form = game.form1();
        if (timedGameRunning) {
            chooseTimedGame(form);
            QTest::mouseClick(form.Command17, Qt::LeftButton);
            QVERIFY(!form.Command17->isVisible());
        }
        game.random.value = 0.9;
        if (!focus.isEmpty())
            widget(form, focus)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Return);
        QCOMPARE(game.board(), board);
        QVERIFY(!game.ended());
    }

    // Every way out ends the program at once with code 0, in every state,
    // and nothing runs after it.
    void waysToEnd_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("timedGameRunning");
        for (bool running : {false, true}) {
            const char *state = running ? ", countdown running" : "";
            for (const char *way : {"Esc", "Exit", "close box"})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(way), QLatin1String(state))))
                    << QString::fromLatin1(way) << running;
        }
    }
    void waysToEnd()
    {
        QFETCH(QString, way);
        QFETCH(bool, timedGameRunning);
        Game game;
        ui::MainWindow &form = game.form1();
        if (timedGameRunning) {
            startTimedGame(form);
            form.Timer2->tick();
        }
        if (way == u"Esc")
            QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
        else if (way == u"Exit")
            QTest::mouseClick(form.Command18, Qt::LeftButton);
        else
            form.close();
        QCOMPARE(game.programEnd.exitCodes, std::vector<int>{0});
        QVERIFY(game.messageBoxes.shown.empty());
        const QString countdown = form.Label1->text();
        form.Timer1->tick();
        form.Timer2->tick();
        QCOMPARE(form.Label1->text(), countdown);
        QVERIFY(!game.timers.isDue(form.Timer2));
    }

    // Each tile's own button moves its own cell: for every tile a board
    // with the blank beside it, a real click on that tile, and the whole
    // board after it.
    void eachTileMovesItsOwnCell_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        for (int cell = 1; cell <= 16; ++cell) {
            // The blank to the right of the tile, or to its left on the
            // right edge.
            const int blank = cell % 4 ? cell + 1 : cell - 1;
            QStringList tokens;
            for (int n = 1; n <= 16; ++n)
                tokens << QString::number(n);
            tokens[15] = tokens[blank - 1];
            tokens[blank - 1] = QStringLiteral("_");
            const QString before = tokens.join(u' ');
            tokens.swapItemsAt(cell - 1, blank - 1);
            QTest::newRow(qPrintable(QStringLiteral("Command%1, blank in %2").arg(cell).arg(blank)))
                << cell << before << tokens.join(u' ');
        }
    }
    void eachTileMovesItsOwnCell()
    {
        QFETCH(int, cell);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Game game;
        game.setBoard(before);
        QTest::mouseClick(widget(game.form1(), QStringLiteral("Command%1").arg(cell)), Qt::LeftButton);
        QCOMPARE(game.board(), after);
    }

    // Play, Exit and the two options, each clicked through its own
    // control, run their own handlers and no other.
    void eachButtonRunsItsOwnHandler_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Command17") << "Command17" << FirstLayout << "Удачи" << false;
        QTest::newRow("Command18") << "Command18" << BlankBoard << "Удачи" << true;
        QTest::newRow("Option2") << "Option2" << BlankBoard << "180" << false;
        QTest::newRow("Option2, then Option1") << "Option1" << BlankBoard << "Удачи" << false;
    }
    void eachButtonRunsItsOwnHandler()
    {
        QFETCH(QString, control);
        QFETCH(QString, board);
        QFETCH(QString, label);
        QFETCH(bool, ends);
        Game game;
        ui::MainWindow &form = game.form1();
        if (control == u"Option1")
            chooseTimedGame(form);
        QTest::mouseClick(widget(form, control), Qt::LeftButton);
        QCOMPARE(game.board(), board);
        QCOMPARE(form.Label1->text(), label);
        QCOMPARE(game.ended(), ends);
        QCOMPARE(form.Option2->isChecked(), label == u"180");
        QVERIFY(game.messageBoxes.shown.empty());
    }

    // To assistive technology a tile is a push button named by its caption,
    // or "пусто" (empty) while it has none, and described by its place; its
    // press is a click. Play is the default button.
    void buttonsToAssistiveTechnology()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        game.setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
        QAccessibleInterface *blank = QAccessible::queryAccessibleInterface(form.tile(15));
        QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(form.tile(16));
        QAccessibleInterface *play = QAccessible::queryAccessibleInterface(form.Command17);
        QVERIFY(blank && tile && play);
        for (QAccessibleInterface *button : {blank, tile, play})
            QCOMPARE(button->role(), QAccessible::PushButton);
        QCOMPARE(blank->text(QAccessible::Name), QStringLiteral("пусто"));
        QCOMPARE(blank->text(QAccessible::Description), QStringLiteral("ряд 4, столбец 3"));
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("15"));
        QCOMPARE(tile->text(QAccessible::Description), QStringLiteral("ряд 4, столбец 4"));
        QCOMPARE(play->text(QAccessible::Name), QStringLiteral("Играть"));
        QVERIFY(play->state().defaultButton);
        QVERIFY(!tile->state().defaultButton);
        QVERIFY(tile->state().focusable);
        QAccessibleActionInterface *actions = tile->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(game.board(), SolvedBoard);
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("пусто"));
        QCOMPARE(blank->text(QAccessible::Name), QStringLiteral("15"));
    }

    // Each message box as the game shows it: the information icon, its
    // title and text, one button "ОК" (Cyrillic letters, no icon), over the
    // window that opened it, centred over it. It is wide enough for the
    // window manager to show its whole title: bold in the title bar's font,
    // centred between three frame buttons at either end, each as wide as a
    // line of that font is tall. The windows under it keep their designed
    // sizes.
    void messageBoxes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A layout request that reaches the box before it is shown (a font
        // or style given to it as it is polished) must not take away its
        // place over its window.
        QTest::addColumn<bool>("laidOutBeforeShown");
        // A box minimized by the window manager comes back: it holds the
        // game, and the player would have no window left to answer.
        QTest::addColumn<bool>("minimized");
        QTest::newRow("win") << "" << "ПОБЕДА!" << "Поздравляю! Вы победили!" << false << false;
        QTest::newRow("missing entry") << "" << "Ошибка" << "Введите время!" << false << false;
        QTest::newRow("wrong entry") << "60" << "Ошибка" << "Введите время правильно (от 1 мин до 59 мин)!" << false
                                     << false;
        QTest::newRow("win, a layout request before it showed took it off its window")
            << "" << "ПОБЕДА!" << "Поздравляю! Вы победили!" << true << false;
        QTest::newRow("win, minimized: the player left without a window")
            << "" << "ПОБЕДА!" << "Поздравляю! Вы победили!" << false << true;
        QTest::newRow("wrong entry, minimized: the player left without a window")
            << "60" << "Ошибка"
            << "Введите время правильно (от 1 мин до 59 мин)!" << false << true;
    }
    void messageBoxes()
    {
        QFETCH(QString, how);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, laidOutBeforeShown);
        QFETCH(bool, minimized);
        GameWithRealMessageBoxes game;
        LayoutRequestAtPolish layoutAtPolish;
        if (laidOutBeforeShown)
            qApp->installEventFilter(&layoutAtPolish);
        ui::MainWindow &form1 = game.forms.form1();
        const bool win = title == u"ПОБЕДА!";
        QWidget *opener = &form1;
        if (!win) {
            form1.Option2_DblClick();
            opener = &game.forms.form3();
        }
        const QSize openerSize = opener->size();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            const auto closeBox = qScopeGuard([box] {
                if (box->isVisible())
                    box->buttons().constFirst()->click();
            });
            QCOMPARE(box->parentWidget(), opener);
            QCOMPARE(box->icon(), QMessageBox::Information);
            QVERIFY(!box->iconPixmap().isNull());
            QCOMPARE(box->windowTitle(), title);
            QCOMPARE(box->text(), text);
            QCOMPARE(box->buttons().size(), qsizetype(1));
            QAbstractButton *ok = box->buttons().constFirst();
            QCOMPARE(box->buttonRole(ok), QMessageBox::AcceptRole);
            QCOMPARE(box->defaultButton(), ok);
            QCOMPARE(ok->text(), QStringLiteral("ОК"));
            QVERIFY(ok->icon().isNull());
            QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
            font.setBold(true);
            const QFontMetrics metrics(font);
            // Three frame buttons on either side of the title, each as wide
            // as the title bar is tall: one and a half lines.
            const int button = metrics.height() * 3 / 2;
            const int needed = metrics.horizontalAdvance(title) + 2 * 3 * button;
            QVERIFY2(box->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(needed)));
            QCOMPARE(box->minimumWidth(), box->maximumWidth());
            // Centred over its window, widened or not.
            QVERIFY2((box->geometry().center() - opener->geometry().center()).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("(%1, %2) over (%3, %4)")
                                    .arg(box->geometry().center().x())
                                    .arg(box->geometry().center().y())
                                    .arg(opener->geometry().center().x())
                                    .arg(opener->geometry().center().y())));
            QCOMPARE(opener->size(), openerSize);
            if (minimized) {
                box->setWindowState(box->windowState() | Qt::WindowMinimized);
                QVERIFY(box->isMinimized());
                QTRY_VERIFY(!box->isMinimized());
                QVERIFY(box->isVisible());
            }
            seen = true;
            // Enter presses ОК (the default button), and so does Esc.
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(!box->isVisible());
        });
        if (win) {
            for (int cell = 1; cell <= 15; ++cell)
                form1.tile(cell)->setText(QString::number(cell));
            form1.Timer1->tick();
        } else {
            ui::GameTimeDialog &dialog = game.forms.form3();
            dialog.Text1->setText(how);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QVERIFY(seen);
        QCOMPARE(opener->size(), openerSize);
    }

    // A real mouse click on a tile next to the blank moves it; the blank
    // itself and far tiles do nothing.
    void tileClicks()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        form.Command17->click();
        QCOMPARE(game.board(), QString::fromLatin1(FirstLayout));
        QTest::mouseClick(form.tile(1), Qt::LeftButton);
        QTest::mouseClick(form.tile(16), Qt::LeftButton);
        QTest::mouseClick(form.tile(11), Qt::LeftButton);
        QCOMPARE(game.board(), QString::fromLatin1(FirstLayout));
        QTest::mouseClick(form.tile(12), Qt::LeftButton);
        QCOMPARE(game.board(), QStringLiteral("10 2 4 12 13 9 11 7 14 3 8 _ 5 6 1 15"));
        QTest::mouseClick(form.tile(8), Qt::LeftButton);
        QCOMPARE(game.board(), QStringLiteral("10 2 4 12 13 9 11 _ 14 3 8 7 5 6 1 15"));
        // A tile click leaves the focus where it was, so Enter still plays.
        QCOMPARE(form.focusWidget(), form.Option1);
    }

    void clicksOnTheBlankBoardDoNothing()
    {
        Game game;
        for (int cell = 1; cell <= 16; ++cell)
            QTest::mouseClick(game.form1().tile(cell), Qt::LeftButton);
        QCOMPARE(game.board(), BlankBoard);
    }

    void play_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("board");
        QTest::newRow("r = 0.1") << 0.1 << FirstLayout;
        QTest::newRow("r = 0.5") << 0.5 << "11 3 5 13 15 10 12 8 1 4 9 14 6 7 2 _";
        QTest::newRow("r = 0.9") << 0.9 << "12 4 6 14 2 11 13 9 15 5 10 1 7 8 3 _";
    }

    // Play seeds the random source with the time of day each time and lays
    // out the drawn layout over whatever the board held.
    void play()
    {
        QFETCH(double, r);
        QFETCH(QString, board);
        Game game;
        ui::MainWindow &form = game.form1();
        game.setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
        game.random.value = r;
        game.clock.now = 100.5f;
        form.Command17->click();
        QCOMPARE(game.board(), board);
        game.clock.now = 86399.75f;
        form.Command17->click();
        QCOMPARE(game.board(), board);
        QCOMPARE(game.random.seeds, (std::vector<float>{100.5f, 86399.75f}));
    }

    // Untimed Play lays out the board and nothing else, however often.
    void untimedPlay()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        for (int i = 0; i < 5; ++i) {
            form.Command17->click();
            QVERIFY(!form.Timer2->isTicking());
            QVERIFY(form.Timer1->isTicking());
            QCOMPARE(form.Label1->text(), QStringLiteral("Удачи"));
            for (QWidget *control : {static_cast<QWidget *>(form.Option1), static_cast<QWidget *>(form.Option2),
                                     static_cast<QWidget *>(form.Command17), static_cast<QWidget *>(form.Command18)})
                QVERIFY(control->isVisible());
            QVERIFY(!form.Label2->isVisible());
        }
    }

    void optionTexts()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        chooseTimedGame(form);
        QVERIFY(form.Option2->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        QTest::mouseClick(form.Option1, Qt::LeftButton);
        QVERIFY(form.Option1->isChecked());
        QCOMPARE(form.Label1->text(), QStringLiteral("Удачи"));
        form.Command17->click();
        QVERIFY(!form.Timer2->isTicking());
        QVERIFY(form.Command17->isVisible());
    }

    // A click on the option that is already selected does not count as
    // choosing it again: a start set in the game time dialog stays.
    void clickOnSelectedOptionKeepsTheStart()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        chooseTimedGame(form);
        form.Label1->setText(QStringLiteral("600"));
        chooseTimedGame(form);
        QCOMPARE(form.Label1->text(), QStringLiteral("600"));
    }

    void timedLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("visible");
        using namespace designed::form1;
        QTest::newRow("Command17") << "Command17" << Command17 << false;
        QTest::newRow("Command18") << "Command18" << Command18 << true;
        QTest::newRow("Option1") << "Option1" << Option1 << false;
        QTest::newRow("Option2") << "Option2" << Option2 << false;
        QTest::newRow("Label2") << "Label2" << Label2Timed << true;
        QTest::newRow("Label1") << "Label1" << Label1Timed << true;
        QTest::newRow("Label3") << "Label3" << Label3Timed << true;
        QTest::newRow("Command16") << "Command16" << tile(16) << true;
    }

    // Play in the timed mode: the board, then the timed layout and the
    // countdown at one tick a second, from the text in Label1.
    void timedLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        Game game;
        ui::MainWindow &form = game.form1();
        startTimedGame(form);
        QCOMPARE(game.board(), QString::fromLatin1(FirstLayout));
        QCOMPARE(form.Label1->text(), QStringLiteral("180"));
        QCOMPARE(form.Timer2->interval(), 1000);
        QVERIFY(form.Timer2->isTicking());
        QVERIFY(form.Timer1->isTicking());
        checkPlaces(form, name, place, visible);
    }

    void countdown_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("seconds");
        QTest::newRow("180 by the option") << "" << 180;
        QTest::newRow("60 from the dialog") << "60" << 60;
        QTest::newRow("3540 from the dialog") << "3540" << 3540;
    }

    // The label counts down with one leading blank; the program ends on the
    // tick that writes " 0", and not before.
    void countdown()
    {
        QFETCH(QString, start);
        QFETCH(int, seconds);
        Game game;
        ui::MainWindow &form = game.form1();
        chooseTimedGame(form);
        if (!start.isEmpty())
            form.Label1->setText(start);
        form.Command17->click();
        form.Timer2->tick();
        QCOMPARE(form.Label1->text(), QStringLiteral(" %1").arg(seconds - 1));
        for (int tick = 2; tick < seconds; ++tick)
            form.Timer2->tick();
        QCOMPARE(form.Label1->text(), QStringLiteral(" 1"));
        QVERIFY(!game.ended());
        form.Timer2->tick();
        QCOMPARE(form.Label1->text(), QStringLiteral(" 0"));
        QCOMPARE(game.programEnd.exitCodes, std::vector<int>{0});
        QVERIFY(game.messageBoxes.shown.empty());
        QVERIFY(!game.log.entries.contains(QStringLiteral("play")));
    }

    // The sound, the message, then the timers stopped and the window
    // reloaded. A missing file is the sound system's to meet (test_sound).
    void winHandling()
    {
        Game game;
        ui::MainWindow *before = &game.form1();
        QPointer<ui::MainWindow> old = before;
        game.setBoard(SolvedBoard);
        bool timersRanUnderTheMessage = false;
        game.messageBoxes.whileOpen = [&] {
            timersRanUnderTheMessage = before->Timer1->isEnabled() && before->Timer2->isEnabled();
        };
        before->Timer1->tick();
        QCOMPARE(game.log.entries,
                 (QStringList{QStringLiteral("play"), QStringLiteral("message: Поздравляю! Вы победили!"),
                              QStringLiteral("message closed")}));
        QCOMPARE(game.sound.played, QStringList{winSoundFile()});
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        QCOMPARE(game.messageBoxes.shown[0].title, QStringLiteral("ПОБЕДА!"));
        QCOMPARE(game.messageBoxes.shown[0].icon, MessageIcon::Information);
        QVERIFY(timersRanUnderTheMessage);
        QVERIFY(!game.ended());
        QCOMPARE(game.board(), BlankBoard);
        // The old window is gone once the event that unloaded it is done.
        QVERIFY(&game.form1() != before);
        QVERIFY(!before->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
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
            file.write(toneWav());
        }
        platform::SystemServices system;
        ReadingMessageBoxes messages;
        FakeProgramEnd end;
        HandTimers timers;
        RedirectedSound sound(system.services().sound,
                              data.filePath("drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav"));
        platform::Services services{system.services().clock, system.services().random, messages, sound, end, timers};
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

    void resetAfterWin_data() { addUntimedLayoutRows(); }

    // A win in a timed game, with the window moved: the reload gives back
    // the designed place and every control's initial state.
    void resetAfterWin()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        Game game;
        ui::MainWindow &form = game.form1();
        startTimedGame(form);
        for (int i = 0; i < 10; ++i)
            form.Timer2->tick();
        form.move(20, 30);
        game.setBoard(SolvedBoard);
        form.Timer2->tick();

        ui::MainWindow &fresh = game.form1();
        QVERIFY(&fresh != &form);
        QVERIFY(fresh.isVisible());
        QCOMPARE(fresh.geometry(), designed::form1::Window);
        checkPlaces(fresh, name, place, visible);
        QCOMPARE(game.board(), BlankBoard);
        QVERIFY(fresh.Option1->isChecked());
        QCOMPARE(fresh.Label1->text(), QStringLiteral("Удачи"));
        QVERIFY(fresh.Timer1->isTicking());
        QVERIFY(!fresh.Timer2->isTicking());
        QVERIFY(!fresh.MediaPlayer1->isOpen());
        QCOMPARE(fresh.focusWidget(), fresh.Option1);
        QVERIFY(!game.ended());
    }

    void oneCelebrationPerWin_data()
    {
        QTest::addColumn<bool>("foundByCountdown");
        QTest::newRow("found by the poll") << false;
        QTest::newRow("found by the countdown") << true;
    }

    // Ticks of both timers keep coming while the win message is open: they
    // start no second celebration and take no second off the countdown.
    void oneCelebrationPerWin()
    {
        QFETCH(bool, foundByCountdown);
        Game game;
        ui::MainWindow &form = game.form1();
        startTimedGame(form);
        form.Timer2->tick();
        game.setBoard(SolvedBoard);
        QStringList countdownUnderTheMessage;
        game.messageBoxes.whileOpen = [&] {
            // A box opened under the win message is a second celebration,
            // counted below; its ticks would only open a third.
            if (game.forms.guard().openMessageBoxes() > 1)
                return;
            for (int i = 0; i < 30; ++i) {
                form.Timer1->tick();
                form.Timer2->tick();
            }
            countdownUnderTheMessage << form.Label1->text();
        };
        if (foundByCountdown)
            form.Timer2->tick();
        else
            form.Timer1->tick();
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        QCOMPARE(countdownUnderTheMessage, QStringList{QStringLiteral(" 179")});
        QCOMPARE(game.log.entries.count(QStringLiteral("play")), 1);
        QVERIFY(!game.ended());
        QCOMPARE(game.board(), BlankBoard);
    }

    // The last second: a board solved before the tick that would reach zero
    // is a win, and the program goes on.
    void winOnTheLastSecond()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        chooseTimedGame(form);
        form.Label1->setText(QStringLiteral("60"));
        form.Command17->click();
        for (int tick = 1; tick < 60; ++tick)
            form.Timer2->tick();
        QCOMPARE(form.Label1->text(), QStringLiteral(" 1"));
        game.setBoard(SolvedBoard);
        form.Timer2->tick();
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1));
        QVERIFY(!game.ended());
        QCOMPARE(game.form1().Label1->text(), QStringLiteral("Удачи"));
        QVERIFY(!game.form1().Timer2->isTicking());
    }

    // The windows under a title bar that the toolkit draws itself (on
    // Wayland without the compositor's decorations), which offers the
    // maximize box that the design leaves out, and under the title bar the
    // program draws itself in its place (the bar alone: test_titlebar.cpp).
    // The maximize box that such a title bar draws on every window: the
    // window is put straight back, at its size.
    void maximizeIsUndone_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("main window") << false;
        QTest::newRow("game time dialog") << true;
    }
    void maximizeIsUndone()
    {
        QFETCH(bool, dialog);
        Game game;
        QWidget &window = dialog ? static_cast<QWidget &>(swapToDialog(game)) : game.form1();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize size = window.size();
        window.windowHandle()->setWindowStates(window.windowHandle()->windowStates() ^ Qt::WindowMaximized);
        QTRY_VERIFY(!window.isMaximized());
        QTest::qWait(200);
        QVERIFY(!window.isMaximized());
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), size);
    }

    // Each window bears the program's title bar in place of the window
    // system's frame, offering the designed boxes only, with its title
    // whole; the client area below it keeps its designed size.
    void offersDesignedBoxes_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStyle::SubControls>("boxes");
        QTest::addColumn<QSize>("client");
        QTest::newRow("main window") << Window::Main << (QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarCloseButton)
                                     << designed::form1::Window.size();
        QTest::newRow("game time dialog")
            << Window::Dialog << QStyle::SubControls(QStyle::SC_TitleBarCloseButton) << designed::form3::Window.size();
        QTest::newRow("message box") << Window::MessageBox << QStyle::SubControls(QStyle::SC_TitleBarCloseButton)
                                     << QSize();
    }
    void offersDesignedBoxes()
    {
        QFETCH(Window, window);
        QFETCH(QStyle::SubControls, boxes);
        QFETCH(QSize, client);
        withWindow(window, [&](QWidget &w, Game &) {
            QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(w.windowHandle()->flags() & Qt::FramelessWindowHint);
            platform::TitleBar *bar = titleBarOf(w);
            QVERIFY(bar);
            QCOMPARE(bar->boxes(), boxes);
            QCOMPARE(bar->geometry(), QRect(0, 0, w.width(), platform::TitleBar::barHeight()));
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->shownTitle(), w.windowTitle());
            for (QStyle::SubControl box :
                 {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarMaxButton}) {
                QCOMPARE(!bar->boxRect(box).isEmpty(), bool(boxes & box));
                if (boxes & box)
                    QVERIFY(bar->rect().contains(bar->boxRect(box)));
            }
            QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
            if (client.isValid()) {
                auto *area = w.findChild<QWidget *>(QStringLiteral("ClientArea"));
                QVERIFY(area);
                QCOMPARE(area->geometry(), QRect(QPoint(0, bar->height()), client));
                QCOMPARE(w.size(), client + QSize(0, bar->height()));
            }
        });
    }

    // Below the bar the window is drawn pixel for pixel as without it.
    void clientAreaAsDesigned_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("main window") << Window::Main;
        QTest::newRow("game time dialog") << Window::Dialog;
    }
    void clientAreaAsDesigned()
    {
        QFETCH(Window, window);
        QImage plain;
        {
            Game game;
            QWidget &w = window == Window::Main ? static_cast<QWidget &>(game.form1()) : swapToDialog(game);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            plain = w.grab().toImage();
        }
        withWindow(window, [&](QWidget &w, Game &) {
            auto *area = w.findChild<QWidget *>(QStringLiteral("ClientArea"));
            QVERIFY(area);
            const QImage below = w.grab(area->geometry()).toImage();
            QCOMPARE(below.size(), plain.size());
            QVERIFY(below == plain);
        });
    }

    // The boxes do what the window system's do: the main window's minimize
    // minimizes it and its close ends the program; the dialog's close takes
    // the player back to the main window, the message box's closes it.
    void boxesAct_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStyle::SubControl>("box");
        QTest::newRow("main window, minimize") << Window::Main << QStyle::SC_TitleBarMinButton;
        QTest::newRow("main window, close") << Window::Main << QStyle::SC_TitleBarCloseButton;
        QTest::newRow("game time dialog, close") << Window::Dialog << QStyle::SC_TitleBarCloseButton;
        QTest::newRow("message box, close") << Window::MessageBox << QStyle::SC_TitleBarCloseButton;
    }
    void boxesAct()
    {
        QFETCH(Window, window);
        QFETCH(QStyle::SubControl, box);
        withWindow(window, [&](QWidget &w, Game &game) {
            platform::TitleBar *bar = titleBarOf(w);
            QVERIFY(bar);
            const QRect where = bar->boxRect(box);
            QVERIFY(!where.isEmpty());
            pressTakenOff(bar, where);
            QVERIFY(w.isVisible() && !w.isMinimized() && !game.ended());

            QTest::mouseClick(bar, Qt::LeftButton, {}, where.center());
            QCoreApplication::processEvents();
            switch (window) {
            case Window::Main:
                if (box == QStyle::SC_TitleBarMinButton) {
                    QTRY_VERIFY(w.isMinimized());
                    QVERIFY(!game.ended());
                } else {
                    QVERIFY(game.ended());
                }
                break;
            case Window::Dialog:
                QVERIFY(!w.isVisible());
                QVERIFY(game.form1().isVisible());
                QVERIFY(!game.ended());
                break;
            case Window::MessageBox:
                QVERIFY(!w.isVisible());
                QVERIFY(!game.ended());
                break;
            }
        });
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
