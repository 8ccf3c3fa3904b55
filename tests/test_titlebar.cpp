// The title bar the program draws in place of the window system's frame
// (on Wayland without the compositor's decorations), on a bare window: the
// boxes it offers and no maximize, its title, what its boxes do, and the
// client area below it. The game's windows under it are the main window's
// test (test_mainwindow.cpp).
#include "mends/designedtitlebar.h"
#include "titlebarpresses.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QStyle::SubControl)

namespace {

// A top-level window of the size of the game time dialog, not yet shown.
std::unique_ptr<QWidget> bareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Введите время игры"));
    window->resize(221, 64);
    return window;
}

} // namespace

class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    // The bar offers the boxes it is asked for and no maximize, across the
    // window's top with its title whole, and keeps its height free above
    // the window's contents.
    void offersTheBoxesAskedFor_data()
    {
        QTest::addColumn<Qt::WindowFlags>("asked");
        QTest::addColumn<QStyle::SubControls>("boxes");
        QTest::newRow("minimize and close") << (Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
                                            << (QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarCloseButton);
        QTest::newRow("close") << Qt::WindowFlags(Qt::WindowCloseButtonHint)
                               << QStyle::SubControls(QStyle::SC_TitleBarCloseButton);
        // A maximize asked for is not offered: the windows keep their size.
        QTest::newRow("maximize and close") << (Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
                                            << QStyle::SubControls(QStyle::SC_TitleBarCloseButton);
    }
    void offersTheBoxesAskedFor()
    {
        QFETCH(Qt::WindowFlags, asked);
        QFETCH(QStyle::SubControls, boxes);
        const std::unique_ptr<QWidget> window = bareWindow();
        platform::TitleBar *bar = platform::bearTitleBar(window.get(), asked);
        QVERIFY(bar);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window->windowHandle()->flags() & Qt::FramelessWindowHint);
        QCOMPARE(bar->parentWidget(), window.get());
        QCOMPARE(bar->boxes(), boxes);
        QCOMPARE(bar->geometry(), QRect(0, 0, window->width(), platform::TitleBar::barHeight()));
        QCOMPARE(window->contentsMargins().top(), bar->height());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->shownTitle(), window->windowTitle());
        for (QStyle::SubControl box :
             {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarMaxButton}) {
            QCOMPARE(!bar->boxRect(box).isEmpty(), bool(boxes & box));
            if (boxes & box)
                QVERIFY(bar->rect().contains(bar->boxRect(box)));
        }
        // Wider, the window keeps the bar as wide as itself.
        window->resize(300, 64);
        QCOMPARE(bar->width(), 300);
    }

    // Above a designed client area the bar stands over it, and the window
    // holds both: the client area keeps its designed place and size.
    void clientAreaBelowTheBar()
    {
        const std::unique_ptr<QWidget> window = bareWindow();
        const QRect client(294, 285, 221, 64);
        QWidget *area = platform::bearTitleBarAbove(window.get(), Qt::WindowCloseButtonHint, client);
        QVERIFY(area);
        QCOMPARE(area->objectName(), QStringLiteral("ClientArea"));
        const int bar = platform::TitleBar::barHeight();
        QCOMPARE(area->geometry(), QRect(QPoint(0, bar), client.size()));
        QCOMPARE(window->size(), client.size() + QSize(0, bar));
        QCOMPARE(window->geometry(), client.adjusted(0, -bar, 0, 0));
    }

    // The boxes do what the window system's do: minimize minimizes the
    // window, close closes it; a press taken off the box before its release
    // does nothing.
    void boxesAct_data()
    {
        QTest::addColumn<QStyle::SubControl>("box");
        QTest::newRow("minimize") << QStyle::SC_TitleBarMinButton;
        QTest::newRow("close") << QStyle::SC_TitleBarCloseButton;
    }
    void boxesAct()
    {
        QFETCH(QStyle::SubControl, box);
        const std::unique_ptr<QWidget> window = bareWindow();
        platform::TitleBar *bar = platform::bearTitleBar(window.get(),
                                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect where = bar->boxRect(box);
        QVERIFY(!where.isEmpty());
        pressTakenOff(bar, where);
        QVERIFY(window->isVisible() && !window->isMinimized());

        QTest::mouseClick(bar, Qt::LeftButton, {}, where.center());
        QCoreApplication::processEvents();
        if (box == QStyle::SC_TitleBarMinButton)
            QTRY_VERIFY(window->isMinimized());
        else
            QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
