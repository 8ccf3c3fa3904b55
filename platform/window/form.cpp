// Windows built from their control tables: each kind's creation from its
// row, the tab order, and the keys and closes that every window handles.
#include "form.h"

#include "mends/designedtitlebar.h"
#include "mends/keeponscreen.h"
#include "mends/showagainwherehidden.h"
#include "mends/unmaximizedwithoutmaximizebox.h"
#include "mends/upwithoutminimizebox.h"
#include "mends/designedlookunderthemes.h"
#include "services/modalguard.h"
#include "services/services.h"
#include "twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

QColor colour(Colour bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QRect twipsRect(const Place &place)
{
    return QRect(pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height));
}

QFont qtFont(const Font &font)
{
    QFont result(QString::fromUtf8(font.family));
    result.setPointSizeF(font.points);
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
    setDesignedPalette(widget, palette);
}

} // namespace

void place(QWidget *control, const Place &place)
{
    control->setGeometry(twipsRect(place));
}

Form::Form(Services &services, ModalGuard &guard, const FormDefinition &definition, Loading loading)
    : QWidget(nullptr,
              (definition.flags & DialogWindow ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
                  | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_services(services)
    , m_guard(guard)
    , m_flags(definition.flags)
    , m_loading(loading)
{
    Qt::WindowFlags flags = windowFlags();
    if (definition.flags & MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (definition.flags & CloseBox)
        flags |= Qt::WindowCloseButtonHint;
    const QRect client = twipsRect(definition.client);
    if (programTitleBars()) {
        setWindowTitle(QString::fromUtf8(definition.title));
        m_client = bearTitleBarAbove(this, flags, client);
    } else {
        setWindowFlags(flags);
        setWindowTitle(QString::fromUtf8(definition.title));
        // setGeometry() places the client area; move() would place the frame.
        setFixedSize(client.size());
        setGeometry(client);
    }
    // What window managers and compositors would break in a window, kept
    // right (mends/).
    keepOnScreen(this);
    showAgainWhereHidden(this);
    if (!(definition.flags & MinimizeBox))
        keepUpWithoutMinimizeBox(this);
    keepUnmaximized(this);
}

void Form::unload()
{
    hide();
    for (Timer *timer : findChildren<Timer *>())
        timer->setEnabled(false);
    deleteLater();
}

void Form::setUp(QObject *control, const ControlDefinition &definition)
{
    control->setObjectName(QLatin1String(definition.name));
}

void Form::setUp(QWidget *widget, const ControlDefinition &definition)
{
    widget->setObjectName(QLatin1String(definition.name));
    place(widget, definition.place);
    if (definition.font)
        widget->setFont(qtFont(*definition.font));
    if (definition.description)
        widget->setAccessibleDescription(QString::fromUtf8(definition.description));
    if (definition.tabIndex == NoTabStop)
        widget->setFocusPolicy(Qt::NoFocus);
    else if (definition.flags & TabFocusOnly)
        widget->setFocusPolicy(Qt::TabFocus);
    // A control made in a window already shown comes up only when shown.
    if (definition.flags & Hidden)
        widget->hide();
    else if (isVisible())
        widget->show();
}

PushButton *Form::create(const ControlDefinition &definition, PushButton *)
{
    auto *button = new PushButton(QString::fromUtf8(definition.text), m_client);
    if (definition.backColour != DefaultColour) {
        // The button draws its face and caption itself, in its own colours.
        button->setFaceColour(colour(definition.backColour));
        if (definition.foreColour != DefaultColour)
            button->setCaptionColour(colour(definition.foreColour));
    } else {
        setColours(button, definition, QPalette::ButtonText, QPalette::Button);
    }
    button->setDefault(definition.flags & DefaultButton);
    if (definition.flags & DefaultButton)
        m_defaultButton = button;
    if (definition.flags & CancelButton)
        m_cancelButton = button;
    return button;
}

OptionButton *Form::create(const ControlDefinition &definition, OptionButton *)
{
    auto *option = new OptionButton(m_client);
    option->setText(QString::fromUtf8(definition.text));
    option->setChecked(definition.flags & Selected);
    return option;
}

Label *Form::create(const ControlDefinition &definition, Label *)
{
    auto *label = new Label(QString::fromUtf8(definition.text), m_client);
    label->setColours(definition.foreColour != DefaultColour ? colour(definition.foreColour) : QColor(),
                      definition.backColour != DefaultColour ? colour(definition.backColour) : QColor());
    label->setSingleBorder(definition.flags & SingleBorder);
    if (definition.flags & Centred)
        label->setAlignment(Qt::AlignCenter);
    if (definition.dragIcon)
        label->setDragIcon(QString::fromUtf8(definition.dragIcon));
    return label;
}

TextBox *Form::create(const ControlDefinition &definition, TextBox *)
{
    auto *box = new TextBox(QString::fromUtf8(definition.text), m_client);
    setColours(box, definition, QPalette::Text, QPalette::Base);
    box->setAutoFillBackground(false);
    if (definition.flags & Centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

Timer *Form::create(const ControlDefinition &definition, Timer *)
{
    auto *timer = new Timer(m_guard, m_services.timers, this);
    timer->setSleepsWhileUnchanged(definition.flags & SleepsWhileCaptionsUnchanged);
    timer->setInterval(definition.interval);
    timer->setEnabled(true);
    return timer;
}

MediaPlayer *Form::create(const ControlDefinition &definition, MediaPlayer *)
{
    auto *player = new MediaPlayer(m_services.sound, QString::fromUtf8(definition.text), this);
    return player;
}

void Form::wakeOnNewCaptions()
{
    const QList<PushButton *> buttons = findChildren<PushButton *>();
    for (Timer *timer : findChildren<Timer *>(Qt::FindDirectChildrenOnly)) {
        if (!timer->sleepsWhileUnchanged())
            continue;
        for (PushButton *button : buttons)
            connect(button, &PushButton::newCaptionDrawn, timer, &Timer::wake);
    }
}

void Form::setTabOrder(std::vector<std::pair<int, QWidget *>> order)
{
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    if (!order.empty()) {
        m_firstInTabOrder = order.front().second;
        m_firstInTabOrder->setFocus();
    }
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_flags & FocusFirstOnShow)
        focusFirst();
}

bool Form::event(QEvent *event)
{
    // A message box over the window has closed; the window becomes active
    // again after this.
    if (event->type() == QEvent::WindowUnblocked && (m_flags & FocusFirstAfterMessage))
        focusFirst();
    return QWidget::event(event);
}

void Form::focusFirst()
{
    if (!m_firstInTabOrder)
        return;
    m_firstInTabOrder->setFocus();
    m_selectWhenActive = qobject_cast<QLineEdit *>(m_firstInTabOrder) != nullptr;
    if (isActiveWindow())
        selectFirstOnceActive();
}

// The text is selected once the window is active and has given the focus to
// the box, which may move the text cursor; and after the toolkit has told
// assistive technology of the active window and of the focus, so that a
// screen reader presents the window and the focused box, not first a change
// of selection in a box of a window it does not know to be active.
void Form::selectFirstOnceActive()
{
    m_selectWhenActive = false;
    if (auto *box = qobject_cast<QLineEdit *>(m_firstInTabOrder))
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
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
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (target->isVisible() && !event->isAutoRepeat())
        target->click();
}

void Form::closeEvent(QCloseEvent *event)
{
    event->ignore();
    systemClose();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_selectWhenActive)
        selectFirstOnceActive();
}

} // namespace platform
