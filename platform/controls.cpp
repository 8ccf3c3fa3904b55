#include "controls.h"

#include "services.h"
#include "soundpath.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimerEvent>
#include <qdrawutil.h>

#include <limits>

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

void PushButton::paintEvent(QPaintEvent *event)
{
    if (!m_face.isValid()) {
        QPushButton::paintEvent(event);
        return;
    }
    // A solid face in the button's own colour with a classic raised edge;
    // the style's buttons would tint and shade it instead.
    QPainter painter(this);
    const QBrush face(m_face);
    qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
    const QRect inner = rect().adjusted(3, 3, -3, -3).translated(isDown() ? QPoint(1, 1) : QPoint());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(inner, Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = inner;
        option.backgroundColor = m_face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

OptionButton::OptionButton(QWidget *parent)
    : QRadioButton(parent)
{
    // Only a change to selected counts as the player's click; Qt would also
    // report clicks on the button that is already selected.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_selectedBeforeClick)
            return;
        emit clickedToSelect();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { m_selectedBeforeClick = isChecked(); });
}

void OptionButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt treats the second press of a double-click as a press, so its
    // release would click the button again after the double-click has been
    // handled. Taking no press here makes that release do nothing.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit doubleClicked();
        return;
    }
    QRadioButton::mouseDoubleClickEvent(event);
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

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

Timer::Timer(Services &services, std::function<void()> handler, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_handler(std::move(handler))
{
}

void Timer::setInterval(int ms)
{
    m_interval = ms;
    reschedule();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    reschedule();
}

void Timer::tick()
{
    if (!isTicking() || m_services.openMessageBoxes > 0 || m_services.ended)
        return;
    m_handler();
}

void Timer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_system.timerId())
        tick();
    else
        QObject::timerEvent(event);
}

void Timer::reschedule()
{
    if (isTicking() && m_services.timersTickByThemselves)
        m_system.start(m_interval, Qt::CoarseTimer, this);
    else
        m_system.stop();
}

MediaPlayer::MediaPlayer(Services &services, const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_fileName(fileName)
{
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::command(const QString &command)
{
    if (command == u"open") {
        const QString local = localSoundPath(m_fileName, m_services.dataDirectory);
        m_device = local.isEmpty() ? nullptr : m_services.sound.open(local);
    } else if (command == u"play" && m_device) {
        m_device->play();
    }
}

} // namespace platform
