/*
 * Turns the constant rows of a window definition into live Qt controls and gives the window its
 * keyboard, close and minimize behaviour. The header's build() passes each row except the timers
 * to create(), then calls finishBuild(), which links the tab order by looking the controls up by
 * object name. On the way create() remembers the default and cancel buttons that keyPressEvent()
 * clicks later. A close request destroys nothing here: closeEvent() hands it to systemClose(),
 * while unload() takes the window down.
 */
#include "form.h"

#include "services.h"
#include "twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The lowest byte is red, the reverse of Qt's own 0xRRGGBB order: 0x000080FF gives red 255, green
// 128, blue 0.
QColor colour(Colour bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

QFont qtFont(const Font &font)
{
    QFont result(QString::fromUtf8(font.family));
    result.setPointSizeF(font.points);
    // Only two weights come out: 600 still gives Normal, 700 gives Bold.
    result.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    return result;
}

void setColours(QWidget *widget, const ControlDefinition &definition, QPalette::ColorRole fore,
                QPalette::ColorRole back)
{
    QPalette palette = widget->palette();
    if (definition.foreColour != DefaultColour)
        palette.setColor(fore, colour(definition.foreColour));
    if (definition.backColour != DefaultColour) {
        palette.setColor(back, colour(definition.backColour));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

} // namespace

void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

Form::Form(Services &services, const FormDefinition &definition)
    : QWidget(nullptr, (definition.flags & DialogWindow ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_services(services)
{
    Qt::WindowFlags flags = windowFlags();
    if (definition.flags & MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (definition.flags & CloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromUtf8(definition.title));
    // setGeometry() places the client area; move() would place the frame.
    const QRect client = twipsRect(definition.left, definition.top, definition.width, definition.height);
    setFixedSize(client.size());
    setGeometry(client);
}

// A control's own handler may call this, since deleteLater() waits for the event loop. Disabling
// the timers at once keeps them from ticking into a window that is already hidden.
void Form::unload()
{
    hide();
    for (Timer *timer : findChildren<Timer *>())
        timer->setEnabled(false);
    deleteLater();
}

QObject *Form::create(const ControlDefinition &definition)
{
    const QString text = QString::fromUtf8(definition.text ? definition.text : "");
    QWidget *widget = nullptr;
    switch (definition.kind) {
    case Kind::PushButton: {
        auto *button = new PushButton(text, this);
        if (definition.backColour != DefaultColour)
            button->setFaceColour(colour(definition.backColour));
        setColours(button, definition, QPalette::ButtonText, QPalette::Button);
        // setColours() may have turned background filling on; the button paints its own face, so
        // the rectangle behind it is left unfilled.
        button->setAutoFillBackground(false);
        button->setDefault(definition.flags & DefaultButton);
        // Outside a QDialog, setDefault() does not route Enter from other controls, so
        // keyPressEvent() needs this pointer. If several rows carry the flag, the last one wins.
        if (definition.flags & DefaultButton)
            m_defaultButton = button;
        if (definition.flags & CancelButton)
            m_cancelButton = button;
        widget = button;
        break;
    }
    case Kind::OptionButton: {
        auto *option = new OptionButton(this);
        option->setText(text);
        // Option buttons with the same parent exclude each other, so a later row with Selected
        // unchecks an earlier one.
        option->setChecked(definition.flags & Selected);
        widget = option;
        break;
    }
    case Kind::Label: {
        auto *label = new Label(text, this);
        setColours(label, definition, QPalette::WindowText, QPalette::Window);
        label->setSingleBorder(definition.flags & SingleBorder);
        if (definition.flags & Centred)
            label->setAlignment(Qt::AlignCenter);
        if (definition.flags & DragClock) {
            // On a dense screen the picture is enlarged pixel for pixel,
            // so the pointer stays as sharp as the pixel art.
            const int ratio = qCeil(devicePixelRatioF());
            QPixmap clock = picture(QStringLiteral("clock-32"));
            if (ratio > 1) {
                clock = clock.scaled(clock.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                // The ratio keeps the size on screen: at scale 1.5 qCeil() gives 2, and a picture
                // 32 pixels wide becomes 64 pixels that still measure 32 units.
                clock.setDevicePixelRatio(ratio);
            }
            label->setDragIcon(QCursor(clock, 16, 16));
        }
        widget = label;
        break;
    }
    case Kind::TextBox: {
        auto *box = new TextBox(this);
        box->setText(text);
        setColours(box, definition, QPalette::Text, QPalette::Base);
        box->setAutoFillBackground(false);
        if (definition.flags & Centred)
            box->setAlignment(Qt::AlignCenter);
        widget = box;
        break;
    }
    case Kind::MediaPlayer: {
        auto *player = new MediaPlayer(m_services, text, this);
        player->setObjectName(QLatin1String(definition.name));
        // The player is no widget, so it must leave before the geometry, font and focus steps
        // below.
        return player;
    }
    // build() makes the timers itself, because their constructor needs the handler.
    case Kind::Timer:
        return nullptr;
    }
    widget->setObjectName(QLatin1String(definition.name));
    place(widget, definition.left, definition.top, definition.width, definition.height);
    if (definition.font) {
        widget->setFont(qtFont(*definition.font));
    }
    if (definition.tabIndex == NoTabStop)
        widget->setFocusPolicy(Qt::NoFocus);
    else if (definition.flags & TabFocusOnly)
        widget->setFocusPolicy(Qt::TabFocus);
    // An explicit hide() lasts when the window is shown; other children appear with it.
    if (definition.flags & Hidden)
        widget->hide();
    return widget;
}

void Form::finishBuild(const ControlDefinition *const *definitions, std::size_t count)
{
    setTabOrder(definitions, count);
}

void Form::setTabOrder(const ControlDefinition *const *definitions, std::size_t count)
{
    std::vector<const ControlDefinition *> order;
    for (std::size_t i = 0; i < count; ++i) {
        if (definitions[i]->tabIndex != NoTabStop)
            order.push_back(definitions[i]);
    }
    // Rows stand in creation order, so they are sorted first: indexes 2, 0, 1 are linked as 0 to
    // 1, then 1 to 2. Equal indexes would leave their order unspecified.
    std::sort(order.begin(), order.end(),
              [](const ControlDefinition *a, const ControlDefinition *b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(control<QWidget>(order[i - 1]->name), control<QWidget>(order[i]->name));
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks the default button, Esc the cancel button, wherever the
    // focus stands; hidden buttons take no keys. (The space bar clicks the
    // focused button.)
    QPushButton *target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = m_defaultButton;
    else if (event->key() == Qt::Key_Escape)
        target = m_cancelButton;
    // Other keys, and Enter or Esc in a window without such a button, go on to the default
    // handling.
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Ignoring auto-repeat makes a held key click once.
    if (target->isVisible() && !event->isAutoRepeat())
        target->click();
}

void Form::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps Qt from closing the window, so the subclass decides what happens.
    event->ignore();
    systemClose();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A window without a minimize box stays up even where the window manager
    // minimizes it anyway: the dialog stands in for the hidden main window,
    // and minimized it would leave the player no window to go back to.
    if (event->type() == QEvent::WindowStateChange && isMinimized()
        && !(windowFlags() & Qt::WindowMinimizeButtonHint)) {
        // Queued, so that the state is restored after the current change has been handled. By then
        // the window may be hidden or already restored, hence the second check.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible() && isMinimized()) {
                    setWindowState(windowState() & ~Qt::WindowMinimized);
                    activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace platform
