// A window built from a fixed definition: the window's own settings and one
// table row per control, with places and sizes in twips and colours written
// 0x00BBGGRR. Loading a window is constructing it; unloading destroys it.
#pragma once

#include "controls.h"

#include <QWidget>

#include <cstddef>
#include <vector>

namespace platform {

struct Services;

using Colour = unsigned;                     // 0x00BBGGRR
constexpr Colour DefaultColour = 0xFFFFFFFFu; // the toolkit's own colour

struct Font {
    const char *family;
    double points;
    int weight; // 400 regular, 700 bold
};

enum class Kind { PushButton, OptionButton, Label, TextBox, Timer, MediaPlayer };

enum Flag : unsigned {
    Hidden = 1u << 0,
    DefaultButton = 1u << 1, // Enter clicks it
    CancelButton = 1u << 2,  // Esc clicks it
    Selected = 1u << 3,      // option button
    SingleBorder = 1u << 4,  // label
    Centred = 1u << 5,       // label, text box
    DragClock = 1u << 6,     // label: the clock icon follows a drag
    Enabled = 1u << 7,       // timer
    TabFocusOnly = 1u << 8,  // a mouse click does not take the focus
};

constexpr int NoTabStop = -1;

// One control of a window definition. For a timer, `text` is unused and
// `interval` is its interval in ms; for the multimedia control `text` is the
// file name.
struct ControlDefinition {
    Kind kind;
    const char *name;
    int left, top, width, height; // twips
    const char *text;
    Colour foreColour;
    Colour backColour;
    const Font *font;
    unsigned flags;
    int tabIndex; // place in the tab order, or NoTabStop
    int interval;
};

// A control row together with the handlers of the form class F that its
// events run: click (or tick, for a timer) and double-click.
template <class F>
struct Control {
    ControlDefinition definition;
    void (F::*onEvent)() = nullptr;
    void (F::*onDoubleClick)() = nullptr;
};

enum WindowFlag : unsigned {
    MinimizeBox = 1u << 0,
    CloseBox = 1u << 1,
    // A dialog to the window system: most window managers then offer no
    // minimize or maximize box, whatever the window asks for.
    DialogWindow = 1u << 2,
};

struct FormDefinition {
    const char *title;
    int left, top, width, height; // the client area, in twips
    unsigned flags;
};

// Moves and sizes a control, in twips.
void place(QWidget *control, int left, int top, int width, int height);

class Form : public QWidget {
    Q_OBJECT
public:
    // Unload: hides the window, stops its timers and destroys it and its
    // controls once the event being handled is done.
    void unload();

    template <class T>
    T *control(const char *name) const { return findChild<T *>(QLatin1String(name)); }

protected:
    Form(Services &services, const FormDefinition &definition);

    // Creates every control of the table, in its order, connecting its events
    // to F's handlers, then sets the tab order.
    template <class F, std::size_t N>
    void build(F *form, const Control<F> (&table)[N]);

    // A close through the window system: the close box, the window menu or
    // the system's close key.
    virtual void systemClose() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    Services &m_services;

private:
    QObject *create(const ControlDefinition &definition);
    void finishBuild(const ControlDefinition *const *definitions, std::size_t count);
    void setTabOrder(const ControlDefinition *const *definitions, std::size_t count);

    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

template <class F, std::size_t N>
void Form::build(F *form, const Control<F> (&table)[N])
{
    const ControlDefinition *definitions[N];
    for (std::size_t i = 0; i < N; ++i) {
        const Control<F> &row = table[i];
        definitions[i] = &row.definition;
        if (row.definition.kind == Kind::Timer) {
            auto handler = row.onEvent;
            auto *timer = new Timer(m_services, [form, handler] { (form->*handler)(); }, this);
            timer->setObjectName(QLatin1String(row.definition.name));
            timer->setInterval(row.definition.interval);
            timer->setEnabled(row.definition.flags & Enabled);
            continue;
        }
        QObject *object = create(row.definition);
        if (auto *button = qobject_cast<PushButton *>(object)) {
            if (row.onEvent)
                connect(button, &QPushButton::clicked, form, row.onEvent);
        } else if (auto *option = qobject_cast<OptionButton *>(object)) {
            if (row.onEvent)
                connect(option, &OptionButton::clickedToSelect, form, row.onEvent);
            if (row.onDoubleClick)
                connect(option, &OptionButton::doubleClicked, form, row.onDoubleClick);
        }
    }
    finishBuild(definitions, N);
}

} // namespace platform
