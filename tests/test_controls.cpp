// The controls as the main window shows them, driven offscreen: the labels'
// faces, font and drag cursor, captions that show whole, the tiles' solid
// faces and the focus rectangle.
#include "fakes.h"

#include "process/application.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>

using namespace platform;

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

    void labels()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        for (Label *label : {form.Label1, form.Label2, form.Label3}) {
            QVERIFY2(pixelsIn(label, QColor(0, 0, 255)) > 20, "the caption is not drawn blue");
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->font().family(), QStringLiteral("Comic Sans MS"));
            QCOMPARE(label->font().pointSizeF(), 14.25);
            QVERIFY(label->font().bold());
            QVERIFY(!label->font().italic() && !label->font().underline() && !label->font().strikeOut());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(form.Label1->hasSingleBorder());
        QVERIFY(form.Label1->hasDragIcon());
        QVERIFY(!form.Label2->hasSingleBorder());
        const QImage face = form.Label1->grab().toImage();
        QCOMPARE(face.pixelColor(3, 3), QColor(255, 255, 255));
        QCOMPARE(face.pixelColor(0, face.height() / 2), QColor(0, 0, 0));
    }

    // Dragging the status label shows the clock under the pointer; the drop
    // changes nothing.
    void dragStatusLabel()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        Label *label = form.Label1;
        const QRect place = label->geometry();
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(label->cursor().shape(), Qt::BitmapCursor);
        const QPixmap clock = label->cursor().pixmap();
        QCOMPARE(clock.deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(clock.devicePixelRatio(), std::ceil(form.devicePixelRatioF()));
        QTest::mouseMove(label, QPoint(60, 40));
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(-100, 40));
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(label->geometry(), place);
        QCOMPARE(label->text(), QStringLiteral("Удачи"));
    }

    // Whatever stands in for a missing font must have Cyrillic letters, or a
    // word would be drawn in two faces.
    void labelFontHasCyrillic()
    {
        Game game;
        const QString family = QFontInfo(game.form1().Label1->font()).family();
        QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic), qPrintable(family));
    }

    void captionsShowWhole()
    {
        Game game;
        ui::MainWindow &form = game.form1();
        form.Label1->setText(QStringLiteral(" 3540"));
        for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents = qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                                                                     : QStyle::SE_PushButtonContents;
            const QRect room = button->style()->subElementRect(contents, &option, button);
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed <= room.width(), qPrintable(button->objectName()));
        }
        for (Label *label : {form.Label1, form.Label2, form.Label3}) {
            const QFontMetrics metrics = label->fontMetrics();
            const int needed = std::max(metrics.horizontalAdvance(label->text()),
                                        metrics.boundingRect(label->text()).width());
            QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->objectName()));
            // The letters, not the face's line box: at the designed size a
            // face with the designed font's metrics has a line of 26 px in a
            // 25 px box, and its letters still show whole.
            QVERIFY2(metrics.tightBoundingRect(label->text()).height() <= label->contentsRect().height(),
                     qPrintable(label->objectName()));
        }
    }

    void tilesAreSolidBlue()
    {
        Game game;
        for (int cell : {1, 6, 16}) {
            const QImage face = game.form1().tile(cell)->grab().toImage();
            QCOMPARE(face.pixelColor(20, 20), QColor(0, 0, 255));
            QCOMPARE(face.pixelColor(8, 30), QColor(0, 0, 255));
        }
    }

    // A focus moved by the keyboard shows as a dotted rectangle inside the
    // face, white on a tile and dark on a grey button; with the mouse alone
    // none shows, also where hiding Play moved the focus to Exit.
    void focusRectangle_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QColor>("mark");
        QTest::addColumn<bool>("shows");
        QTest::newRow("tile, Tab") << "Command1" << "Tab" << QColor(Qt::white) << true;
        QTest::newRow("tile, mouse") << "Command1" << "mouse" << QColor(Qt::white) << false;
        QTest::newRow("Play, Tab") << "Command17" << "Tab" << QColor(Qt::black) << true;
        QTest::newRow("Play, mouse") << "Command17" << "mouse" << QColor(Qt::black) << false;
        QTest::newRow("Exit, a rectangle where hiding Play moved the focus")
            << "Command18" << "timed start" << QColor(Qt::black) << false;
    }
    void focusRectangle()
    {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QFETCH(QColor, mark);
        QFETCH(bool, shows);
        Game game;
        ui::MainWindow &form = game.form1();
        form.activateWindow();
        auto *button = form.findChild<PushButton *>(control);
        if (way == u"Tab") {
            for (int i = 0; i < 20 && form.focusWidget() != button; ++i)
                QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
            QCOMPARE(form.focusWidget(), button);
        } else if (way == u"mouse") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::mouseClick(form.Option2, Qt::LeftButton);
            QTest::mouseClick(form.Command17, Qt::LeftButton);
            QCOMPARE(form.focusWidget(), button);
        }
        // The top edge of the rectangle, clear of the caption.
        const QImage face = button->grab().toImage();
        const int y = control == u"Command1" ? 3 : 4;
        int marks = 0;
        for (int x = 6; x < face.width() - 6; ++x)
            marks += face.pixelColor(x, y) == mark;
        if (shows)
            QVERIFY2(marks >= (face.width() - 12) / 2 - 1, qPrintable(QString::number(marks)));
        else
            QCOMPARE(marks, 0);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
