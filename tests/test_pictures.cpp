// The designed pictures compiled into the program, their doubling for dense
// screens, and the program's icon drawn from them.
#include "process/application.h"
#include "window/controls.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QtTest>

using platform::enlarged;
using platform::picture;

namespace {

// The icon as the toolkit makes it of the designed pictures and their
// doubles, kept as four pixmaps.
QIcon iconOfFourPixmaps()
{
    QIcon icon;
    for (const char *name : {"lightbulb-16", "lightbulb-32"}) {
        const QPixmap designed = picture(QLatin1String(name));
        icon.addPixmap(designed);
        icon.addPixmap(enlarged(designed, 2));
    }
    return icon;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setUpApplication(*qApp); }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::newRow("clock-16") << "clock-16" << 16;
        QTest::newRow("clock-32") << "clock-32" << 32;
        QTest::newRow("lightbulb-16") << "lightbulb-16" << 16;
        QTest::newRow("lightbulb-32") << "lightbulb-32" << 32;
    }

    // Each picture is whole, drawn on a transparent ground, and doubled
    // pixel for pixel.
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(int, side);
        const QImage designed = picture(name).toImage();
        QCOMPARE(designed.size(), QSize(side, side));
        QVERIFY(designed.hasAlphaChannel());
        QCOMPARE(designed.pixelColor(0, 0).alpha(), 0);
        int opaque = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                opaque += designed.pixelColor(x, y).alpha() == 255;
        }
        QVERIFY2(opaque > side * side / 10, "hardly anything drawn");

        const QPixmap doubled = enlarged(picture(name), 2);
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        const QImage pixels = doubled.toImage();
        QCOMPARE(pixels.size(), QSize(2 * side, 2 * side));
        for (int y = 0; y < 2 * side; ++y) {
            for (int x = 0; x < 2 * side; ++x) {
                if (pixels.pixel(x, y) != designed.pixel(x / 2, y / 2))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not its original's").arg(x).arg(y)));
            }
        }
        QCOMPARE(enlarged(picture(name), 1).toImage(), designed);
    }

    void unknownPicture() { QVERIFY(picture(QStringLiteral("lightbulb-48")).isNull()); }

    void windowIcon_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QIcon::State>("state");
        // What the window systems ask for, then sizes between and beyond.
        // (Toolkits since 6.4 differ at fractional scales.)
        for (const int side : {16, 32, 64, 8, 20, 24, 48, 128}) {
            for (const qreal scale : {1.0, 2.0, 3.0})
                QTest::addRow("%d at %g", side, scale) << side << scale << QIcon::Normal << QIcon::Off;
        }
        QTest::newRow("disabled") << 16 << 1.0 << QIcon::Disabled << QIcon::Off;
        QTest::newRow("selected") << 32 << 1.0 << QIcon::Selected << QIcon::Off;
        QTest::newRow("on") << 32 << 1.0 << QIcon::Normal << QIcon::On;
        QTest::newRow("disabled at 2") << 32 << 2.0 << QIcon::Disabled << QIcon::Off;
    }

    // The icon, drawn when asked for, gives what the toolkit gives for an
    // icon of the four pixmaps it once kept.
    void windowIcon()
    {
        QFETCH(int, side);
        QFETCH(qreal, scale);
        QFETCH(QIcon::Mode, mode);
        QFETCH(QIcon::State, state);
        const QIcon icon = QApplication::windowIcon();
        const QIcon expected = iconOfFourPixmaps();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(mode, state), expected.availableSizes(mode, state));
        const QSize size(side, side);
        QCOMPARE(icon.actualSize(size, mode, state), expected.actualSize(size, mode, state));
        const QPixmap drawn = icon.pixmap(size, scale, mode, state);
        const QPixmap kept = expected.pixmap(size, scale, mode, state);
        QCOMPARE(drawn.devicePixelRatio(), kept.devicePixelRatio());
        QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_ARGB32),
                 kept.toImage().convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
