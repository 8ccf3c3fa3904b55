#include "controls.h"

#include "services/gate.h"

#include <QApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace platform {

QPixmap picture(const QString &name)
{
    QImageReader reader(QStringLiteral(":/icons/%1.xpm").arg(name), "XPM");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void PushButton::setFaceColour(const QColor &colour)
{
    m_face = colour;
    update();
}

void PushButton::setText(const QString &text)
{
    if (text == this->text())
        return;
    QPushButton::setText(text);
    emit captionChanged();
}

void PushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inner;
    if (m_face.isValid()) {
        // A solid face in the button's own colour with a classic raised
        // edge; the style's buttons would tint and shade it instead.
        const QBrush face(m_face);
        qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
        inner = rect().adjusted(3, 3, -3, -3).translated(isDown() ? QPoint(1, 1) : QPoint());
        painter.setPen(palette().color(QPalette::ButtonText));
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

OptionButton::OptionButton(QWidget *parent)
    : QRadioButton(parent)
{
    // Becoming selected is the player's click: by the mouse or by the arrow
    // keys, never a click on the button that is already selected.
    connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
        if (selected)
            emit clickedToSelect();
    });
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
    emit doubleClicked();
}

void Label::setSingleBorder(bool border)
{
    m_border = border;
    setContentsMargins(border ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_border) {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Label::setDragIcon(const QCursor &cursor)
{
    m_dragCursor = cursor;
    m_hasDragIcon = true;
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (m_hasDragIcon && event->button() == Qt::LeftButton)
        setCursor(m_dragCursor);
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    // A drop changes nothing: the label stays where it is.
    if (m_hasDragIcon && event->button() == Qt::LeftButton)
        unsetCursor();
    QLabel::mouseReleaseEvent(event);
}

} // namespace platform
