// What the windows do when a title bar that the toolkit draws itself (on
// Wayland without the compositor's decorations) offers the maximize box that
// the design leaves out; and the title bar the program draws itself in its
// place: its boxes, its title, what its boxes do, and the client area below
// it as designed.
#include "designed.h"
#include "fakes.h"

#include "process/application.h"
#include "mends/designedtitlebar.h"

#include <QMessageBox>
#include <QtTest>

namespace {

ui::GameTimeDialog &openDialog(Game &game)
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
        QWidget &dialog = openDialog(game);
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

class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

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
        QWidget &window = dialog ? static_cast<QWidget &>(openDialog(game)) : game.form1();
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
            QWidget &w = window == Window::Main ? static_cast<QWidget &>(game.form1()) : openDialog(game);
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
            // A press taken off the box before its release does nothing.
            QTest::mousePress(bar, Qt::LeftButton, {}, where.center());
            QTest::mouseMove(bar, where.bottomLeft() + QPoint(-3, 0));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, where.bottomLeft() + QPoint(-3, 0));
            QCoreApplication::processEvents();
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

QTEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
