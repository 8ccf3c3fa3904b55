// The accessible interfaces of the game's windows and push buttons, and the
// name changes sent for them to assistive technology.
#include "accessibility.h"

#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLibraryInfo>
#include <QVersionNumber>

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

// AT-SPI's object:property-change:accessible-name with the new name, sent
// on the connection to the accessibility bus that the toolkit's bridge
// opened (named "a11y"), so that it comes from the application's own
// objects: the object's path, then the property, two zeros, the new name
// and the reference to the application's root object.
bool sendNameChange(QAccessibleInterface *object)
{
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected() || !object || !object->isValid() || object->role() == QAccessible::Application)
        return false;
    const QString prefix = QStringLiteral("/org/a11y/atspi/accessible/");
    QDBusMessage signal = QDBusMessage::createSignal(prefix + QString::number(QAccessible::uniqueId(object)),
                                                     QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    QDBusArgument root;
    root.beginStructure();
    root << bus.baseService() << QDBusObjectPath(prefix + QStringLiteral("root"));
    root.endStructure();
    signal << QStringLiteral("accessible-name") << 0 << 0
           << QVariant::fromValue(QDBusVariant(object->text(QAccessible::Name))) << QVariant::fromValue(root);
    return bus.send(signal);
}

QAccessible::UpdateHandler g_nextHandler = nullptr;
bool g_bridgeSendsNames = false; // Qt 6.8 on

void updateHandler(QAccessibleEvent *event);

// The event the toolkit's way: to the handler installed before ours, or to
// the bridge.
void passOn(QAccessibleEvent *event)
{
    if (g_nextHandler) {
        g_nextHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(updateHandler);
}

// Sees every accessibility event first and passes it on, but for two while
// assistive technology is active:
// - a change of name, which goes out with its text where the toolkit's
//   bridge would send a reference;
// - a window that comes up: after the toolkit has said so, its name (the
//   title) goes out as a change of name, before the window manager makes
//   it active. Orca takes the window under a mouse click for the active
//   one when it comes to the click, which is often after the click has
//   opened a new window; then it drops the activation as old news and never
//   says the title. Told the name of the window it has taken for the active
//   one, it says it; of any other window it says nothing, and speaks the
//   title at the activation as usual.
void updateHandler(QAccessibleEvent *event)
{
    // Qt 6.8 calls the handler also while no assistive technology listens.
    if (!QAccessible::isActive()) {
        passOn(event);
        return;
    }
    if (event->type() == QAccessible::NameChanged && !g_bridgeSendsNames
        && sendNameChange(event->accessibleInterface()))
        return;
    passOn(event);
    if (event->type() == QAccessible::ObjectShow && qobject_cast<Form *>(event->object()))
        sendNameChange(event->accessibleInterface());
}

} // namespace

void setUpAccessibility()
{
    QAccessible::installFactory(accessibleFor);
    g_bridgeSendsNames = QLibraryInfo::version() >= QVersionNumber(6, 8);
    g_nextHandler = QAccessible::installUpdateHandler(updateHandler);
}

} // namespace platform
