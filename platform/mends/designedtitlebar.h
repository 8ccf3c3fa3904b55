// Keeps: the designed title bar on Wayland: the window's icon, its whole
// title and only the boxes the window's flags name (minimize, close); no
// maximize.
// Fault: on Wayland the compositor may draw no frame (mutter, weston), and
// the toolkit's own title bar then offers minimize, maximize and close on
// every window whatever it asks for (Qt 6.4 and 6.8).
// Held by: test_titlebar (tests/test_titlebar.cpp); test_mainwindow
// (tests/test_mainwindow.cpp, offersDesignedBoxes, clientAreaAsDesigned,
// boxesAct); e2e_wayland (tests/e2e/test_wayland.py); e2e_wm_mutterwayland, e2e_wm_kwinwayland
// (tests/e2e/test_compositors.py).
#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace platform {

// Whether the windows go without the window system's frame and bear the
// program's title bar: on Wayland, unless told otherwise.
bool programTitleBars();
void setProgramTitleBars(bool on);

class TitleBar;

// Makes `window`, a top-level widget not yet shown, bear the program's title
// bar in place of the window system's frame: frameless, with the bar across
// its top offering the boxes that `boxes` names, and the bar's height kept
// free above the window's contents (its contents margins). The window's
// client area is its contents rectangle.
TitleBar *bearTitleBar(QWidget *window, Qt::WindowFlags boxes);

// The same for a window whose client area is designed: the bar stands above
// `client`, the client area's place and size, which stays as designed, and
// the window is sized and placed to hold both. Gives the client area, a
// child widget named ClientArea, for the window's controls.
QWidget *bearTitleBarAbove(QWidget *window, Qt::WindowFlags boxes, const QRect &client);

class TitleBar : public QWidget {
    Q_OBJECT
public:
    // A title bar across the top of `window`, the top-level widget whose
    // title and icon it shows, offering the boxes that `boxes` names
    // (Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint); the window
    // keeps it as wide as itself.
    TitleBar(QWidget *window, Qt::WindowFlags boxes);

    // The height of the bar, the same for every window.
    static int barHeight();

    // The boxes it offers, as the style's title bar parts.
    QStyle::SubControls boxes() const;
    // Where a box lies in the bar (empty when it offers none).
    QRect boxRect(QStyle::SubControl box) const;
    // The title as the bar shows it: whole where it fits between the icon
    // and the boxes, else cut short with an ellipsis.
    QString shownTitle() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void initOption(QStyleOptionTitleBar *option) const;
    QStyle::SubControl boxAt(const QPoint &at) const;

    Qt::WindowFlags m_boxes;
    QStyle::SubControl m_pressed = QStyle::SC_None;
    bool m_over = false; // the pointer is over the pressed box
};

} // namespace platform
