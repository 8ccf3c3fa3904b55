// Many wins with their resets, and many openings and closes of the game
// time dialog, in one process: built with LeakSanitizer this shows any
// memory the windows lose; every run checks that nothing piles up.
#include "fakes.h"

#include "process/application.h"

#include <QtTest>

class TestCycles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

    void winsAndResets()
    {
        Game game;
        for (int cycle = 0; cycle < 1000; ++cycle) {
            ui::MainWindow &form = game.form1();
            if (cycle % 2)
                QTest::mouseClick(form.Option2, Qt::LeftButton);
            QTest::mouseClick(form.Command17, Qt::LeftButton);
            game.setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
            QTest::mouseClick(form.tile(16), Qt::LeftButton);
            (cycle % 2 ? form.Timer2 : form.Timer1)->tick();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(&game.form1() != &form, true);
        }
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(1000));
        // One main window and no more: the unloaded ones are gone.
        int mainWindows = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            mainWindows += qobject_cast<ui::MainWindow *>(window) != nullptr;
        QCOMPARE(mainWindows, 1);
    }

    void dialogOpensAndCloses()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        for (int cycle = 0; cycle < 1000; ++cycle) {
            const QPoint at = form.Option2->mapTo(&form, form.Option2->rect().center());
            QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            ui::GameTimeDialog &dialog = game.forms.form3();
            QVERIFY(dialog.isVisible());
            if (cycle % 2) {
                dialog.close();
            } else {
                dialog.Text1->setText(QString::number(cycle % 59 + 1));
                QTest::keyClick(dialog.Text1, Qt::Key_Return);
            }
            QVERIFY(form.isVisible());
            QTest::mouseClick(form.Option1, Qt::LeftButton);
        }
        QCOMPARE(game.messageBoxes.shown.size(), std::size_t(0));
    }
};

QTEST_MAIN(TestCycles)
#include "test_cycles.moc"
