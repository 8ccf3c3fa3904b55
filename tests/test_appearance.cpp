// The look the game keeps on every desktop: the toolkit's default colours
// and the program's font against a platform theme's, and fonts at 96 dpi
// where the toolkit does not scale.
#include "mends/designedlookunderthemes.h"
#include "process/commandline.h"
#include "mends/fontsatcontrolsdpi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <QtTest>

namespace {

const QFont Designed(QStringLiteral("Liberation Sans"), 8);

QPalette dark()
{
    QPalette palette(QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT

    // What keeps the look in the test that asks for it, and the toolkit's
    // own font, given back after each test.
    QObject *m_keeper = nullptr;
    QFont m_toolkitFont;
    QPalette m_toolkitPalette;

    void keepLook() { m_keeper = platform::keepDesignedLook(*qApp, Designed); }

private slots:
    void initTestCase()
    {
        m_toolkitFont = QApplication::font();
        m_toolkitPalette = QApplication::palette();
    }

    // Each test starts from the toolkit's own look, with nothing keeping it.
    void cleanup()
    {
        delete m_keeper;
        m_keeper = nullptr;
        QApplication::setPalette(platform::defaultPalette());
        QApplication::setFont(m_toolkitFont);
    }

    // Offscreen, with no desktop theme, the toolkit's palette is its
    // default one, as the toolkit had it before any test set the
    // application's.
    void defaultPaletteIsTheToolkits()
    {
        const QPalette &toolkit = m_toolkitPalette;
        const QPalette designed = platform::defaultPalette();
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                QVERIFY2(designed.color(g, r).rgba() == toolkit.color(g, r).rgba(),
                         qPrintable(QStringLiteral("group %1, role %2: %3, the toolkit's %4")
                                        .arg(group)
                                        .arg(role)
                                        .arg(designed.color(g, r).name(QColor::HexArgb),
                                             toolkit.color(g, r).name(QColor::HexArgb))));
            }
        }
    }

    // What a platform theme does to the application after start-up, and
    // the controls made afterwards.
    void themeChangesAreUndone_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("palette") << 0;
        QTest::newRow("palette of the buttons: a kind's palette from the theme kept") << 1;
        QTest::newRow("font") << 2;
        QTest::newRow("font of the push buttons: a kind's font from the theme kept") << 3;
    }
    void themeChangesAreUndone()
    {
        keepLook();
        QFETCH(int, change);
        const QFont desktops(QStringLiteral("DejaVu Sans"), 12);
        // Controls in a window, as the game's are, made before the change: a
        // kind's font is told only to the controls of that kind.
        QWidget window;
        QPushButton push(&window);
        QRadioButton option(&window);
        QLabel label(&window);
        switch (change) {
        case 0:
            QApplication::setPalette(dark());
            break;
        case 1:
            QApplication::setPalette(dark(), "QAbstractButton");
            break;
        case 2:
            QApplication::setFont(desktops);
            break;
        case 3:
            QApplication::setFont(desktops, "QPushButton");
            break;
        }
        QCoreApplication::processEvents();
        window.ensurePolished();
        for (QWidget *control :
             {static_cast<QWidget *>(&push), static_cast<QWidget *>(&option), static_cast<QWidget *>(&label)}) {
            const char *kind = control->metaObject()->className();
            QVERIFY2(control->palette().color(QPalette::Window) == QColor(0xef, 0xef, 0xef), kind);
            QVERIFY2(control->palette().color(QPalette::WindowText) == Qt::black, kind);
            QVERIFY2(control->palette().color(QPalette::ButtonText) == Qt::black, kind);
            QCOMPARE(control->font().family(), Designed.family());
            QCOMPARE(control->font().pointSizeF(), Designed.pointSizeF());
        }
    }

    // A platform theme that sets its palette on each control, as qt6ct does
    // when its scheme or style changes: each control has its designed
    // colours back at once, before it is drawn, and a control without
    // colours of its own has none. Controls of a hidden window too.
    void paletteSetOnControlsIsUndone_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("window shown") << true;
        QTest::newRow("window hidden: a theme's palette on its controls kept") << false;
    }
    void paletteSetOnControlsIsUndone()
    {
        keepLook();
        QFETCH(bool, shown);
        QWidget window;
        QPushButton push(&window);
        QLineEdit box(&window);
        QPalette own = box.palette();
        own.setColor(QPalette::Text, Qt::blue);
        own.setColor(QPalette::Base, Qt::white);
        platform::setDesignedPalette(&box, own);
        window.setVisible(shown);
        // Each control gets the theme's palette, in the toolkit's order of
        // its widgets; the colours seen at once, as a paint would see them.
        QList<QColor> seen;
        for (QWidget *control : QApplication::allWidgets()) {
            control->setPalette(dark());
            seen << control->palette().color(QPalette::Window);
        }
        for (const QColor &colour : seen)
            QCOMPARE(colour, QColor(0xef, 0xef, 0xef));
        QVERIFY(!window.testAttribute(Qt::WA_SetPalette));
        QVERIFY(!push.testAttribute(Qt::WA_SetPalette));
        QCOMPARE(push.palette().color(QPalette::Button), QColor(0xef, 0xef, 0xef));
        QCOMPARE(push.palette().color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(box.palette().color(QPalette::Text), QColor(Qt::blue));
        QCOMPARE(box.palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
        // The application's palette changed after that leaves them so.
        QApplication::setPalette(platform::defaultPalette());
        QCOMPARE(box.palette().color(QPalette::Text), QColor(Qt::blue));
        QCOMPARE(push.palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    }

    // A theme that sets another style while the program runs (qt6ct does
    // at a change of its settings) has the style the program started with
    // given back, and the designed colours with it, whatever the new
    // style's own palette.
    void styleSetLaterIsUndone()
    {
        const QString started = QApplication::style()->name();
        keepLook();
        QWidget window;
        QPushButton push(&window);
        window.show();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
        QTRY_COMPARE(QApplication::style()->name(), started);
        QCOMPARE(push.style()->name(), started);
        QCOMPARE(push.palette().color(QPalette::Button), QColor(0xef, 0xef, 0xef));
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef));
    }

    // The style the toolkit starts with: the designed one, unless the
    // player named one on the command line or in QT_STYLE_OVERRIDE.
    void styleAtStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("overrideBefore");
        QTest::addColumn<QByteArray>("overrideAfter");
        QTest::newRow("nothing named") << QStringList() << QByteArray() << QByteArray("Fusion");
        QTest::newRow("-style Windows") << QStringList{"-style", "Windows"} << QByteArray() << QByteArray();
        QTest::newRow("--style=Windows") << QStringList{"--style=Windows"} << QByteArray() << QByteArray();
        QTest::newRow("QT_STYLE_OVERRIDE=Windows") << QStringList() << QByteArray("Windows") << QByteArray("Windows");
    }
    void styleAtStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, overrideBefore);
        QFETCH(QByteArray, overrideAfter);
        std::vector<QByteArray> bytes{QByteArray("kvadrilo")};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        qunsetenv("QT_STYLE_OVERRIDE");
        if (!overrideBefore.isNull())
            qputenv("QT_STYLE_OVERRIDE", overrideBefore);
        platform::keepDesignedStyle(platform::readCommandLine(int(argv.size()), argv.data()).style);
        QCOMPARE(qgetenv("QT_STYLE_OVERRIDE"), overrideAfter);
        qunsetenv("QT_STYLE_OVERRIDE");
    }

    // QT_ENABLE_HIGHDPI_SCALING, QT_FONT_DPI before, QT_FONT_DPI after
    // (empty: unset).
    void fontDpi_data()
    {
        QTest::addColumn<QByteArray>("scaling");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("scaling on by default") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("scaling on") << QByteArray("1") << QByteArray() << QByteArray();
        QTest::newRow("scaling off") << QByteArray("0") << QByteArray() << QByteArray("96");
        QTest::newRow("scaling off, DPI of the user's") << QByteArray("0") << QByteArray("120") << QByteArray("120");
        QTest::newRow("not a number: on, as the toolkit reads it") << QByteArray("no") << QByteArray() << QByteArray();
    }
    void fontDpi()
    {
        QFETCH(QByteArray, scaling);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QT_ENABLE_HIGHDPI_SCALING", scaling);
        set("QT_FONT_DPI", before);
        platform::keepFontsAtControlsDpi();
        QCOMPARE(qgetenv("QT_FONT_DPI"), after);
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        qunsetenv("QT_FONT_DPI");
    }
};

QTEST_MAIN(TestAppearance)
#include "test_appearance.moc"
