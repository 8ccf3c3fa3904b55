// The controls the game's windows are built from, with the behaviour the
// game relies on: option buttons that report a double-click, labels with a
// drag icon, and a text box whose paste never waits.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QCursor>
#include <QPixmap>

#include <optional>

namespace platform {

// One of the game's XPM pictures (data/icons/NAME.xpm), compiled into the
// program and read without the image plugins; null for an unknown name.
QPixmap picture(const QString &name);

// The picture enlarged pixel for pixel `ratio` times, for a screen `ratio`
// times as dense: as sharp as the pixel art, and just as large to the eye.
QPixmap enlarged(const QPixmap &designed, int ratio);

// A push button; given a face colour it is drawn as a raised solid panel,
// its caption in the caption colour if it has one, else the palette's. The
// colours are the button's own, not a palette of its own: sixteen tiles
// keep no sixteen palettes, and follow the application's for the rest. Its
// focus shows as a dotted rectangle inside the face once the player has
// moved the focus with the keyboard in its window, as on classic desktops.
// Enter clicks it only when it is its window's default button; otherwise the
// key goes on to the window, whatever keys the desktop says press buttons.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void setFaceColour(const QColor &colour);
    void setCaptionColour(const QColor &colour);
    bool showsFocus() const { return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange); }

signals:
    // The button has drawn a caption other than the one it drew before.
    // Whatever road the caption took (this class, the toolkit's base
    // classes, an accessibility action), the toolkit redraws a button whose
    // text has changed, so each new caption is drawn, and told, once.
    void newCaptionDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_face;
    QColor m_caption;
    QString m_drawnCaption;
};

// An option button. Its whole rectangle answers to the mouse, not only its
// indicator and caption. selected() comes each time it becomes the selected
// one: by a click, by the arrow keys or from the program, never from a click
// on the button already selected. A double-click brings selected() for its
// first click, when that selects the button, and then doubleClicked(), with the button selected whatever became of its
// first click (released beside it, say); its second release does nothing.
// A double-click whose first press was not on this button is an ordinary
// click. Enter goes on to the window (the space bar selects the button).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent);

signals:
    void selected();
    void doubleClicked();

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    quint64 m_lastPress = 0; // time stamp of the last press on this button
};

// A label, optionally with a black one-pixel border. With a drag icon (one
// of the designed pictures, 32 pixels, made into a pointer at the first
// press), pressing the mouse on it shows the icon as the pointer until the
// button is released, and nothing else happens. Like the classic windowless label it
// lies under the window's other controls: where it overlaps a button or the
// text box, they are drawn over it and take the mouse. Its own text and
// ground colours, if given, are the label's, not a palette of its own: it
// draws its plain text as the toolkit's label does, in its text colour, on
// its ground.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString &text, QWidget *parent);
    void setSingleBorder(bool border);
    bool hasSingleBorder() const { return m_border; }
    void setDragIcon(const QString &pictureName);
    bool hasDragIcon() const { return !m_dragPicture.isEmpty(); }
    // Invalid colours leave the palette's.
    void setColours(const QColor &text, const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_text;
    QColor m_ground;
    QString m_dragPicture;
    std::optional<QCursor> m_dragCursor;
    bool m_border = false;
};

// A single-line text box. It keeps the toolkit's bound of 32,767
// characters: far beyond any entry the game accepts, and what keeps a giant
// paste from freezing the window. On X11 it pastes without waiting for the
// clipboard's owner (mends/pastewithoutwaiting.h).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const QString &text, QWidget *parent);
};

} // namespace platform
