// The controls the game's windows are built from, with the behaviour the
// game relies on: option buttons that report a double-click, labels with a
// drag icon, timers whose interval 0 stops them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QCursor>
#include <QPixmap>

namespace platform {

// One of the game's XPM pictures from its resources (":/icons/NAME.xpm"),
// read without asking every image plugin whether it knows the format.
QPixmap picture(const QString &name);

// A push button; given a face colour it is drawn as a raised solid panel.
// Its focus shows as a dotted rectangle inside the face once the player has
// moved the focus with the keyboard in its window, as on classic desktops.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void setFaceColour(const QColor &colour);
    bool showsFocus() const { return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange); }

    // The caption; captionChanged() follows every change of it.
    void setText(const QString &text);

signals:
    void captionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};

// An option button. clickedToSelect() comes when the player selects it (a
// click on the selected button selects nothing). A double-click brings
// clickedToSelect() for its first click, when that selects the button, and
// then doubleClicked(); its second release does nothing. A double-click
// whose first press was not on this button is an ordinary click.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent);

signals:
    void clickedToSelect();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    quint64 m_lastPress = 0; // time stamp of the last press on this button
    bool m_pressed = false;
};

// A label, optionally with a black one-pixel border. With a drag icon,
// pressing the mouse on it shows the icon as the pointer until the button is
// released, and nothing else happens.
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setSingleBorder(bool border);
    bool hasSingleBorder() const { return m_border; }
    void setDragIcon(const QCursor &cursor);
    bool hasDragIcon() const { return m_hasDragIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCursor m_dragCursor;
    bool m_hasDragIcon = false;
    bool m_border = false;
};

// A single-line text box. It keeps the toolkit's bound of 32,767
// characters: far beyond any entry the game accepts, and what keeps a giant
// paste from freezing the window.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

} // namespace platform
