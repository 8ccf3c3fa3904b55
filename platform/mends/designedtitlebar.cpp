// The program's own title bar on Wayland: drawn by the style as it draws a
// subwindow's, with the window's icon, title and boxes; a press on the title
// moves the window through the compositor.
#include "designedtitlebar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include <optional>

namespace platform {

namespace {

std::optional<bool> g_programTitleBars;

// The title in the controls' font, bold as window managers draw titles.
QFont titleFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

} // namespace

bool programTitleBars()
{
    if (g_programTitleBars)
        return *g_programTitleBars;
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void setProgramTitleBars(bool on)
{
    g_programTitleBars = on;
}

TitleBar *bearTitleBar(QWidget *window, Qt::WindowFlags boxes)
{
    // The toolkit drops a frameless hint beside the hints of boxes: the bar
    // offers those.
    window->setWindowFlags(window->windowType() | Qt::FramelessWindowHint);
    auto *bar = new TitleBar(window, boxes);
    window->setContentsMargins(0, TitleBar::barHeight(), 0, 0);
    return bar;
}

QWidget *bearTitleBarAbove(QWidget *window, Qt::WindowFlags boxes, const QRect &client)
{
    bearTitleBar(window, boxes);
    const int bar = window->contentsMargins().top();
    auto *area = new QWidget(window);
    area->setObjectName(QStringLiteral("ClientArea"));
    area->setGeometry(QRect(QPoint(0, bar), client.size()));
    window->setFixedSize(client.width(), bar + client.height());
    window->setGeometry(client.adjusted(0, -bar, 0, 0));
    return area;
}

TitleBar::TitleBar(QWidget *window, Qt::WindowFlags boxes)
    : QWidget(window)
    , m_boxes(boxes)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFont(titleFont());
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, window->width(), barHeight());
    window->installEventFilter(this);
}

int TitleBar::barHeight()
{
    QStyleOptionTitleBar option;
    option.fontMetrics = QFontMetrics(titleFont());
    option.titleBarFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, &option);
}

QStyle::SubControls TitleBar::boxes() const
{
    QStyle::SubControls offered = QStyle::SC_None;
    if (m_boxes & Qt::WindowMinimizeButtonHint)
        offered |= QStyle::SC_TitleBarMinButton;
    if (m_boxes & Qt::WindowCloseButtonHint)
        offered |= QStyle::SC_TitleBarCloseButton;
    return offered;
}

void TitleBar::initOption(QStyleOptionTitleBar *option) const
{
    option->initFrom(this);
    QWidget *w = window();
    // The bar draws the title itself (shownTitle()), the style the rest.
    option->icon = w->windowIcon();
    option->titleBarState = w->isActiveWindow() ? Qt::WindowActive : Qt::WindowNoState;
    if (w->isActiveWindow())
        option->state |= QStyle::State_Active;
    // Only the boxes offered: the style draws the boxes that the flags name.
    option->titleBarFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (boxes() & QStyle::SC_TitleBarMinButton)
        option->titleBarFlags |= Qt::WindowMinimizeButtonHint;
    option->subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | boxes();
    if (m_pressed != QStyle::SC_None && m_over) {
        option->activeSubControls = m_pressed;
        option->state |= QStyle::State_Sunken;
    }
}

QRect TitleBar::boxRect(QStyle::SubControl box) const
{
    if (!(boxes() & box))
        return {};
    QStyleOptionTitleBar option;
    initOption(&option);
    return style()->subControlRect(QStyle::CC_TitleBar, &option, box, this);
}

QString TitleBar::shownTitle() const
{
    QStyleOptionTitleBar option;
    initOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this);
    // A little room on either side, as the toolkit's styles leave it.
    return fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, label.width() - 14);
}

QStyle::SubControl TitleBar::boxAt(const QPoint &at) const
{
    for (QStyle::SubControl box : {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarCloseButton}) {
        if (boxRect(box).contains(at))
            return box;
    }
    return QStyle::SC_None;
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        resize(window()->width(), height());
        break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QStyleOptionTitleBar option;
    initOption(&option);
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
    const QRect label = style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignCenter, shownTitle());
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = boxAt(event->position().toPoint());
    m_over = m_pressed != QStyle::SC_None;
    if (m_pressed != QStyle::SC_None)
        update();
    else if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = m_pressed != QStyle::SC_None && boxAt(event->position().toPoint()) == m_pressed;
    if (over != m_over) {
        m_over = over;
        update();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed == QStyle::SC_None)
        return;
    const QStyle::SubControl pressed = m_pressed;
    const bool over = boxAt(event->position().toPoint()) == pressed;
    m_pressed = QStyle::SC_None;
    m_over = false;
    update();
    if (!over)
        return;
    // The same as the window system's boxes: a minimize, or a close that the
    // window handles as any close through the window system.
    if (pressed == QStyle::SC_TitleBarMinButton)
        window()->showMinimized();
    else if (pressed == QStyle::SC_TitleBarCloseButton)
        window()->close();
}

// A double-click on the title would maximize in most window managers; the
// windows have a fixed size, and it does nothing.
void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace platform
