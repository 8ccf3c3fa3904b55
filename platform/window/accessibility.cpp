// The accessible interfaces of the game's windows and push buttons.
#include "accessibility.h"

#include "controls.h"
#include "form.h"
#include "mends/screenreadernames.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

// A push button as the toolkit presents one (a button that can be pressed
// and focused, pressed while held down, default or not), named by its
// caption, or BlankButtonName while it has none.
class PushButtonAccessible : public QAccessibleWidget {
public:
    explicit PushButtonAccessible(PushButton *button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString caption = button()->text();
        return caption.isEmpty() ? QString::fromUtf8(BlankButtonName) : caption;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    PushButton *button() const { return static_cast<PushButton *>(widget()); }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *button = qobject_cast<PushButton *>(object))
        return new PushButtonAccessible(button);
    if (auto *form = qobject_cast<Form *>(object)) {
        const bool dialog = form->windowType() == Qt::Dialog;
        return new QAccessibleWidget(form, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void setUpAccessibility()
{
    QAccessible::installFactory(accessibleFor);
    tellNamesAsText([](QObject *object) { return qobject_cast<Form *>(object) != nullptr; });
}

} // namespace platform
