// A window built from a fixed definition: the window's own settings and one
// table row per control, with places and sizes in twips and colours written
// 0x00BBGGRR. A row says what the control is, where it goes, which member of
// the window it fills, what differs from the toolkit's defaults and which
// handlers its events run. Loading a window is constructing it; unloading
// destroys it.
#pragma once

#include "controls.h"
#include "timer.h"
#include "sound/mediaplayer.h"

#include <QWidget>

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class ModalGuard;
struct Services;

using Colour = unsigned;                      // 0x00BBGGRR
constexpr Colour DefaultColour = 0xFFFFFFFFu; // the toolkit's own colour

struct Font {
    const char *family;
    double points;
    int weight; // 400 regular, 700 bold
};

struct Place {
    int left, top, width, height; // twips
};

enum Flag : unsigned {
    Hidden = 1u << 0,
    DefaultButton = 1u << 1, // Enter clicks it
    CancelButton = 1u << 2,  // Esc clicks it
    Selected = 1u << 3,      // option button
    SingleBorder = 1u << 4,  // label
    Centred = 1u << 5,       // label, text box
    TabFocusOnly = 1u << 7,  // a mouse click does not take the focus
    // Timer: sleeps after a tick in which no push button of its window
    // drew a new caption, until one does (Form::wakeOnNewCaptions).
    SleepsWhileCaptionsUnchanged = 1u << 8,
};

constexpr int NoTabStop = -1;

// What a row sets, whatever the control's kind.
struct ControlDefinition {
    const char *name;
    Place place{};
    const char *text = ""; // the caption; the multimedia control's file name
    Colour foreColour = DefaultColour;
    Colour backColour = DefaultColour;
    const Font *font = nullptr;
    unsigned flags = 0;
    int tabIndex = NoTabStop;
    int interval = 0;                  // timer, ms
    const char *description = nullptr; // for assistive technology
    const char *dragIcon = nullptr;    // label: the picture that follows a drag
};

// One row of a window's table, for the window class F: the definition, the
// member it fills (its type says the control's kind) and the handlers of
// its event (a click, or a timer's tick) and of a double-click.
template <class F> struct Control {
    using Member = std::variant<PushButton * F::*, OptionButton * F::*, Label * F::*, TextBox * F::*, Timer * F::*,
                                MediaPlayer * F::*>;

    Member member;
    ControlDefinition definition;
    void (F::*eventHandler)() = nullptr;
    void (F::*doubleClickHandler)() = nullptr;
    std::optional<Member> buddy = std::nullopt; // label: the control it names

    // Settings that differ from the defaults, each giving the changed row.
    constexpr Control with(unsigned flags) const
    {
        Control c = *this;
        c.definition.flags |= flags;
        return c;
    }
    constexpr Control colours(Colour fore, Colour back = DefaultColour) const
    {
        Control c = *this;
        c.definition.foreColour = fore;
        c.definition.backColour = back;
        return c;
    }
    constexpr Control font(const Font &font) const
    {
        Control c = *this;
        c.definition.font = &font;
        return c;
    }
    constexpr Control tab(int index) const
    {
        Control c = *this;
        c.definition.tabIndex = index;
        return c;
    }
    constexpr Control describedAs(const char *text) const
    {
        Control c = *this;
        c.definition.description = text;
        return c;
    }
    // The picture (data/icons/NAME.xpm) that stands for the pointer while a
    // drag of the label lasts.
    constexpr Control dragIcon(const char *pictureName) const
    {
        Control c = *this;
        c.definition.dragIcon = pictureName;
        return c;
    }
    template <class T> Control labelFor(T *F::*control) const
    {
        Control c = *this;
        c.buddy = control;
        return c;
    }
    constexpr Control onClick(void (F::*handler)()) const
    {
        Control c = *this;
        c.eventHandler = handler;
        return c;
    }
    constexpr Control onTimer(void (F::*handler)()) const
    {
        Control c = *this;
        c.eventHandler = handler;
        return c;
    }
    constexpr Control onDoubleClick(void (F::*handler)()) const
    {
        Control c = *this;
        c.doubleClickHandler = handler;
        return c;
    }
};

template <class F>
constexpr Control<F> pushButton(PushButton *F::*member, const char *name, Place place, const char *text)
{
    return {member, {name, place, text}};
}

template <class F>
constexpr Control<F> optionButton(OptionButton *F::*member, const char *name, Place place, const char *text)
{
    return {member, {name, place, text}};
}

template <class F> constexpr Control<F> label(Label *F::*member, const char *name, Place place, const char *text)
{
    return {member, {name, place, text}};
}

template <class F> constexpr Control<F> textBox(TextBox *F::*member, const char *name, Place place)
{
    return {member, {name, place}};
}

// A timer, enabled, that ticks every `interval` ms (0: not at all) from the
// load.
template <class F> constexpr Control<F> timer(Timer *F::*member, const char *name, int interval)
{
    Control<F> row{member, {name}};
    row.definition.interval = interval;
    return row;
}

// The multimedia control, playing `fileName`, a Windows path.
template <class F>
constexpr Control<F> mediaPlayer(MediaPlayer *F::*member, const char *name, Place place, const char *fileName)
{
    return {member, {name, place, fileName}};
}

enum WindowFlag : unsigned {
    MinimizeBox = 1u << 0,
    CloseBox = 1u << 1,
    // A dialog to the window system: most window managers then offer no
    // minimize or maximize box, whatever the window asks for.
    DialogWindow = 1u << 2,
    // Each time the window comes up the focus is on the first control of
    // its tab order, with its text selected.
    FocusFirstOnShow = 1u << 3,
    // So it is again when a message box over the window has closed.
    FocusFirstAfterMessage = 1u << 4,
};

// Why a window is loaded. Loaded to be shown at once, it is shown before its
// controls are made: the window system frames and places it meanwhile, and
// the toolkit's first questions to the accessibility bus, asked when the
// first control is made, no longer hold up the map. Nothing of it is drawn
// before the event loop runs again, when every control is there.
enum class Loading { ToShowLater, ToShowAtOnce };

struct FormDefinition {
    const char *title;
    Place client; // the client area
    unsigned flags;
};

// Moves and sizes a control, in twips.
void place(QWidget *control, const Place &place);

class Form : public QWidget {
    Q_OBJECT
public:
    // Unload: hides the window, stops its timers and destroys it and its
    // controls once the event being handled is done.
    void unload();

protected:
    Form(Services &services, ModalGuard &guard, const FormDefinition &definition,
         Loading loading = Loading::ToShowLater);

    // Shows the window first when it is loaded to be shown at once. Then it
    // creates every control of the table in its order: places it, fills
    // its member of `form`, connects its events to the form's handlers and
    // gives it its place in the tab order. Then it names each label's
    // control and puts the focus on the first control of the tab order.
    template <class F, std::size_t N> void build(F *form, const Control<F> (&table)[N]);

    // A close through the window system: the close box, the window menu or
    // the system's close key.
    virtual void systemClose() = 0;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    Services &m_services;
    ModalGuard &m_guard;

private:
    // One per kind, chosen by the type of the (null) second argument.
    PushButton *create(const ControlDefinition &definition, PushButton *);
    OptionButton *create(const ControlDefinition &definition, OptionButton *);
    Label *create(const ControlDefinition &definition, Label *);
    TextBox *create(const ControlDefinition &definition, TextBox *);
    Timer *create(const ControlDefinition &definition, Timer *);
    MediaPlayer *create(const ControlDefinition &definition, MediaPlayer *);
    void setUp(QWidget *widget, const ControlDefinition &definition);
    void setUp(QObject *control, const ControlDefinition &definition); // not a widget
    // Chains the tab order by the rows' tab indexes and focuses the first.
    void setTabOrder(std::vector<std::pair<int, QWidget *>> order);
    // The path from "a caption changed" to "the sleeping timer wakes": every
    // push button's newCaptionDrawn() to every timer of the window that
    // sleeps while the captions are unchanged.
    void wakeOnNewCaptions();
    void focusFirst();
    void selectFirstOnceActive();

    unsigned m_flags;
    Loading m_loading;
    // The controls' parent: the window itself, or the area below the
    // program's title bar.
    QWidget *m_client = this;
    QWidget *m_firstInTabOrder = nullptr;
    bool m_selectWhenActive = false;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// The signal of each kind that runs the row's event handler.
inline auto eventSignal(PushButton *)
{
    return &QPushButton::clicked;
}
inline auto eventSignal(OptionButton *)
{
    return &OptionButton::selected;
}
inline auto eventSignal(Timer *)
{
    return &Timer::elapsed;
}
inline auto eventSignal(QObject *)
{
    return nullptr;
} // no event of its own

template <class F, std::size_t N> void Form::build(F *form, const Control<F> (&table)[N])
{
    if (m_loading == Loading::ToShowAtOnce)
        show();
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const Control<F> &row : table) {
        std::visit(
            [&](auto member) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(form->*member)>>;
                T *control = create(row.definition, static_cast<T *>(nullptr));
                setUp(control, row.definition);
                form->*member = control;
                if constexpr (!std::is_same_v<decltype(eventSignal(control)), std::nullptr_t>) {
                    if (row.eventHandler)
                        connect(control, eventSignal(control), form, row.eventHandler);
                }
                if constexpr (std::is_same_v<T, OptionButton>) {
                    if (row.doubleClickHandler)
                        connect(control, &OptionButton::doubleClicked, form, row.doubleClickHandler);
                }
                if constexpr (std::is_base_of_v<QWidget, T>) {
                    if (row.definition.tabIndex != NoTabStop)
                        tabOrder.emplace_back(row.definition.tabIndex, control);
                }
            },
            row.member);
    }
    for (const Control<F> &row : table) {
        if (!row.buddy)
            continue;
        std::visit(
            [form](auto label, auto control) {
                if constexpr (std::is_same_v<decltype(label), Label * F::*>
                              && std::is_base_of_v<
                                  QWidget, std::remove_pointer_t<std::remove_reference_t<decltype(form->*control)>>>)
                    (form->*label)->setBuddy(form->*control);
            },
            row.member, *row.buddy);
    }
    wakeOnNewCaptions();
    setTabOrder(std::move(tabOrder));
}

} // namespace platform
