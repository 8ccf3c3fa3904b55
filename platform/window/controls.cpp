// The controls' behaviour: push buttons with a classic face that tell their
// window of each new caption as it is drawn, option buttons that report a
// double-click, labels with a drag icon, and the text box.
#include "controls.h"

#include "mends/pastewithoutwaiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <qdrawutil.h>

namespace platform {

namespace {

#include "clock-16.xpm"
#include "clock-32.xpm"
#include "lightbulb-16.xpm"
#include "lightbulb-32.xpm"

} // namespace

QPixmap picture(const QString &name)
{
    static const struct {
        const char *name;
        const char *const *xpm;
    } pictures[] = {
        {"clock-16", clock_16_xpm},
        {"clock-32", clock_32_xpm},
        {"lightbulb-16", lightbulb_16_xpm},
        {"lightbulb-32", lightbulb_32_xpm},
    };
    for (const auto &entry : pictures) {
        if (name == QLatin1String(entry.name))
            return QPixmap(entry.xpm);
    }
    return QPixmap();
}

QPixmap enlarged(const QPixmap &designed, int ratio)
{
    if (ratio <= 1)
        return designed;
    QPixmap result = designed.scaled(designed.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    result.setDevicePixelRatio(ratio);
    return result;
}

void PushButton::setFaceColour(const QColor &colour)
{
    m_face = colour;
    update();
}

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

void PushButton::setCaptionColour(const QColor &colour)
{
    m_caption = colour;
    update();
}

void PushButton::paintEvent(QPaintEvent *)
{
    if (text() != m_drawnCaption) {
        m_drawnCaption = text();
        emit newCaptionDrawn();
    }
    QPainter painter(this);
    QRect inner;
    if (m_face.isValid()) {
        // A solid face in the button's own colour with a classic raised
        // edge, whose inner line is the face's colour too; the style's
        // buttons would tint and shade it instead.
        const QBrush face(m_face);
        QPalette edge = palette();
        edge.setColor(QPalette::Button, m_face);
        qDrawWinButton(&painter, rect(), edge, isDown(), &face);
        inner = rect().adjusted(3, 3, -3, -3).translated(isDown() ? QPoint(1, 1) : QPoint());
        painter.setPen(m_caption.isValid() ? m_caption : palette().color(QPalette::ButtonText));
        painter.drawText(inner, Qt::AlignCenter, text());
    } else {
        // The style's own focus mark is left out for the dotted one.
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        inner = rect().adjusted(4, 4, -4, -4);
    }
    if (showsFocus()) {
        // The classic dotted rectangle: every other pixel, light on a dark
        // face, dark on a light one.
        QPen pen(m_face.isValid() ? Qt::white : Qt::black, 1, Qt::CustomDashLine);
        pen.setDashPattern({1, 1});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

// The toolkit's GNOME theme counts Return and Enter among the keys that
// press the focused button; the window's default button takes them instead.
void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event) && !isDefault()) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

OptionButton::OptionButton(QWidget *parent)
    : QRadioButton(parent)
{
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit selected();
    });
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    // The toolkit counts only the indicator and the caption's box.
    return rect().contains(pos);
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        event->ignore();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

void OptionButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_lastPress = event->timestamp();
    QRadioButton::mousePressEvent(event);
}

void OptionButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The toolkit makes a double-click of two presses close in time and
    // place, wherever the first one landed; it is this button's only when
    // the first press was on it.
    const bool firstPressHere = m_lastPress != 0
        && event->timestamp() - m_lastPress <= quint64(QApplication::doubleClickInterval());
    if (event->button() != Qt::LeftButton || !firstPressHere) {
        mousePressEvent(event);
        return;
    }
    // Taking no press here makes the second release do nothing, so it
    // cannot click again after the double-click has been handled.
    m_lastPress = 0;
    event->accept();
    // Its first click selected the button, unless it was released beside
    // it: the double-click selects it all the same.
    if (!isChecked())
        click();
    emit doubleClicked();
}

Label::Label(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Just under the lowest of the other controls made so far, so labels
    // keep the order they were made in among themselves.
    for (QObject *sibling : parent->children()) {
        auto *control = qobject_cast<QWidget *>(sibling);
        if (control && !qobject_cast<Label *>(control)) {
            stackUnder(control);
            break;
        }
    }
}

void Label::setSingleBorder(bool border)
{
    m_border = border;
    setContentsMargins(border ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void Label::setColours(const QColor &text, const QColor &ground)
{
    m_text = text;
    m_ground = ground;
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    if (!m_text.isValid() && !m_ground.isValid()) {
        QLabel::paintEvent(event);
    } else {
        QPainter painter(this);
        if (m_ground.isValid())
            painter.fillRect(rect(), m_ground);
        QStyleOption option;
        option.initFrom(this);
        if (m_text.isValid())
            option.palette.setColor(foregroundRole(), m_text);
        const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        int flags = int(QStyle::visualAlignment(direction, alignment()))
            | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        if (buddy() && text().contains(u'&')) {
            flags |= Qt::TextShowMnemonic;
            if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
                flags |= Qt::TextHideMnemonic;
        }
        style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(), foregroundRole());
    }
    if (m_border) {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Label::setDragIcon(const QString &pictureName)
{
    m_dragPicture = pictureName;
    m_dragCursor.reset();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (hasDragIcon() && event->button() == Qt::LeftButton) {
        // On a dense screen the picture is enlarged pixel for pixel, so the
        // pointer stays as sharp as the pixel art.
        if (!m_dragCursor)
            m_dragCursor = QCursor(enlarged(platform::picture(m_dragPicture), qCeil(devicePixelRatioF())), 16, 16);
        setCursor(*m_dragCursor);
    }
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    // A drop changes nothing: the label stays where it is.
    if (hasDragIcon() && event->button() == Qt::LeftButton)
        unsetCursor();
    QLabel::mouseReleaseEvent(event);
}

TextBox::TextBox(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    pasteWithoutWaiting(this);
}

} // namespace platform
