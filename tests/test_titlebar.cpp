// What the windows do when a title bar that the toolkit draws itself (on
// Wayland without the compositor's decorations) offers the maximize box that
// the design leaves out.
#include "fakes.h"

#include "process/application.h"

#include <QtTest>

namespace {

ui::GameTimeDialog &openDialog(Game &game)
{
    game.form1().hide();
    game.forms.form3().show();
    return game.forms.form3();
}

} // namespace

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
};

QTEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
