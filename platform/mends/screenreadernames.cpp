// The changes of name sent to assistive technology by the program itself,
// on the toolkit's connection to the accessibility bus.
#include "screenreadernames.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLibraryInfo>
#include <QVersionNumber>

namespace platform {

namespace {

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
bool (*g_tellsTitle)(QObject *) = nullptr;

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
    if (event->type() == QAccessible::ObjectShow && g_tellsTitle(event->object()))
        sendNameChange(event->accessibleInterface());
}

} // namespace

void tellNamesAsText(bool (*tellsTitle)(QObject *object))
{
    g_tellsTitle = tellsTitle;
    g_bridgeSendsNames = QLibraryInfo::version() >= QVersionNumber(6, 8);
    g_nextHandler = QAccessible::installUpdateHandler(updateHandler);
}

} // namespace platform
