// The session bus and the accessibility bus, tried before the toolkit
// connects to them: each address's entries connected in turn, the start of
// the handshake sent, with a deadline for the answer; the accessibility
// bus's address asked of the X root window and of the accessibility service.
#include "startwithouthungbuses.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QtGlobal>

#include <dbus/dbus.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// What a bus did with the start of a connection.
enum class Reply {
    Answered, // it answered the start of the handshake
    Refused,  // no connection: nobody listens there, or the entry names no bus to connect to
    Closed,   // it took the connection, then closed it without an answer
    Silent,   // it took the connection, or left it queued, and sent nothing before the deadline
    Untried,  // reaching it means running a program (autolaunch:, unixexec:), left to libdbus
};

// The entry of an address that decided, as libdbus goes through them: the
// first that is not refused.
struct Probe {
    Reply reply = Reply::Refused;
    QByteArray entry;
};

// The value of key in an address entry ("method:key=value,..."), %-escapes
// decoded; empty when it has none.
QByteArray valueOf(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &pair : entry.mid(entry.indexOf(':') + 1).split(',')) {
        if (pair.startsWith(key + '='))
            return QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
    }
    return QByteArray();
}

// Waits for events on the socket until the deadline; false when it passed.
bool waitFor(int socket, short events, const QDeadlineTimer &deadline)
{
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// On a connection made or under way: sends prefix (a nonce-tcp bus's
// nonce), then the nul byte and the AUTH line that open every D-Bus
// connection, and waits for the first byte of the answer, the mechanisms
// the bus offers.
Reply handshake(int socket, bool underWay, const QByteArray &prefix, const QDeadlineTimer &deadline)
{
    if (underWay) {
        if (!waitFor(socket, POLLOUT, deadline))
            return Reply::Silent;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return Reply::Refused;
    }
    static const char start[] = "\0AUTH\r\n";
    const QByteArray bytes = prefix + QByteArray(start, sizeof start - 1);
    if (::send(socket, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) < 0)
        return errno == EAGAIN ? Reply::Silent : Reply::Closed;
    if (!waitFor(socket, POLLIN, deadline))
        return Reply::Silent;
    char first;
    return ::recv(socket, &first, 1, 0) > 0 ? Reply::Answered : Reply::Closed;
}

Reply connectTo(int family, const sockaddr *address, socklen_t length, const QByteArray &prefix,
                const QDeadlineTimer &deadline)
{
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Reply::Refused;
    Reply reply = Reply::Refused;
    if (::connect(socket, address, length) == 0)
        reply = handshake(socket, false, prefix, deadline);
    else if (errno == EINPROGRESS)
        reply = handshake(socket, true, prefix, deadline);
    else if (errno == EAGAIN) // a local socket whose queue is full: nobody takes connections
        reply = Reply::Silent;
    ::close(socket);
    return reply;
}

// unix:path=... or unix:abstract=...; dir=, tmpdir= and runtime= name
// where a bus is to listen, which libdbus does not connect to.
Reply tryUnix(const QByteArray &entry, const QDeadlineTimer &deadline)
{
    QByteArray name = valueOf(entry, "path");
    if (name.isEmpty()) {
        const QByteArray abstract = valueOf(entry, "abstract");
        if (abstract.isEmpty())
            return Reply::Refused;
        name = '\0' + abstract;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return Reply::Refused;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(name.size())
                                  + (name.startsWith('\0') ? 0 : 1));
    return connectTo(AF_UNIX, reinterpret_cast<const sockaddr *>(&address), length, QByteArray(), deadline);
}

// tcp:host=...,port=...,family=...; a nonce-tcp: bus wants the 16 bytes of
// its noncefile first. Each of the host's addresses in turn, as libdbus.
Reply tryTcp(const QByteArray &entry, bool nonce, const QDeadlineTimer &deadline)
{
    QByteArray host = valueOf(entry, "host");
    const QByteArray port = valueOf(entry, "port");
    const QByteArray family = valueOf(entry, "family");
    if (host.isEmpty())
        host = "localhost";
    QByteArray prefix;
    if (nonce) {
        QFile file(QString::fromLocal8Bit(valueOf(entry, "noncefile")));
        if (!file.open(QIODevice::ReadOnly) || (prefix = file.read(16)).size() != 16)
            return Reply::Refused;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    addrinfo *found = nullptr;
    if (port.isEmpty() || getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return Reply::Refused;
    Reply reply = Reply::Refused;
    for (const addrinfo *each = found; each && reply == Reply::Refused; each = each->ai_next)
        reply = connectTo(each->ai_family, each->ai_addr, each->ai_addrlen, prefix, deadline);
    freeaddrinfo(found);
    return reply;
}

Probe probe(const QByteArray &address, const QDeadlineTimer &deadline)
{
    for (const QByteArray &entry : address.split(';')) {
        Reply reply = Reply::Refused;
        if (entry.startsWith("unix:"))
            reply = tryUnix(entry, deadline);
        else if (entry.startsWith("tcp:"))
            reply = tryTcp(entry, false, deadline);
        else if (entry.startsWith("nonce-tcp:"))
            reply = tryTcp(entry, true, deadline);
        else if (entry.startsWith("autolaunch:") || entry.startsWith("unixexec:"))
            reply = Reply::Untried;
        if (reply != Reply::Refused)
            return Probe{reply, entry};
    }
    return Probe{Reply::Refused, address};
}

bool givenUp(const Probe &probe)
{
    return probe.reply == Reply::Silent || probe.reply == Reply::Closed;
}

// One line on stderr: which bus the game goes without, and why.
void sayGivenUp(const char *bus, const Probe &probe)
{
    if (probe.reply == Reply::Silent)
        std::fprintf(stderr, "kvadrilo: %s не ответила за %d мс, игра идёт без неё (%s)\n", bus, BusDeadline,
                     probe.entry.constData());
    else
        std::fprintf(stderr, "kvadrilo: %s закрыла соединение, не ответив, игра идёт без неё (%s)\n", bus,
                     probe.entry.constData());
}

const char SessionBus[] = "шина сеанса D-Bus";
const char AccessibilityBus[] = "шина специальных возможностей";

// The session bus as libdbus finds it.
QByteArray sessionBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (!runtime.isEmpty() && lstat((runtime + "/bus").constData(), &status) == 0 && S_ISSOCK(status.st_mode)
        && status.st_uid == getuid())
        return "unix:path=" + (runtime + "/bus").toPercentEncoding("/");
    return "autolaunch:";
}

// The accessibility bus that the accessibility service's launcher writes
// on the X root window, which the toolkit on X11 connects to besides.
QByteArray rootWindowBusAddress()
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return QByteArray();
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    QByteArray address;
    if (!xcb_connection_has_error(connection)) {
        static const char name[] = "AT_SPI_BUS";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (; screens.rem && screenNumber > 0; --screenNumber)
            xcb_screen_next(&screens);
        if (atom && atom->atom != XCB_ATOM_NONE && screens.rem) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, screens.data->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr);
            if (property && property->format == 8)
                address = QByteArray(static_cast<const char *>(xcb_get_property_value(property)),
                                     xcb_get_property_value_length(property));
            std::free(property);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return address;
}

// A call on a libdbus connection that waits until the deadline at most:
// its reply, or null with error set (DBUS_ERROR_NO_REPLY when none came).
DBusMessage *call(DBusConnection *connection, const char *service, const char *path, const char *interface,
                  const char *method, const char *argument, const QDeadlineTimer &deadline, DBusError *error)
{
    DBusMessage *message = dbus_message_new_method_call(service, path, interface, method);
    if (!message)
        return nullptr;
    DBusMessage *reply = nullptr;
    if (!argument || dbus_message_append_args(message, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID))
        reply = dbus_connection_send_with_reply_and_block(connection, message,
                                                          int(qMax<qint64>(1, deadline.remainingTime())), error);
    dbus_message_unref(message);
    return reply;
}

enum class Service {
    NotThere,  // the session bus has no accessibility service, or would not say
    Answered,  // the service gave the accessibility bus's address
    BusSilent, // the session bus took the connection and then answered no call
    Silent,    // the service got the call and did not answer it
};

// What the accessibility service on the session bus says of the bus's
// address, as the toolkit would ask it.
Service askAccessibilityService(const QByteArray &sessionBus, const QDeadlineTimer &deadline, QByteArray *address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *connection = dbus_connection_open_private(sessionBus.constData(), &error);
    if (!connection) {
        dbus_error_free(&error);
        return Service::NotThere;
    }
    dbus_connection_set_exit_on_disconnect(connection, false);
    Service service = Service::NotThere;
    // The bus daemon answers nothing before the Hello that opens a session.
    if (DBusMessage *hello = call(connection, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello", nullptr,
                                  deadline, &error)) {
        dbus_message_unref(hello);
        dbus_bool_t running = false;
        if (DBusMessage *owner = call(connection, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                      "NameHasOwner", "org.a11y.Bus", deadline, &error)) {
            if (!dbus_message_get_args(owner, nullptr, DBUS_TYPE_BOOLEAN, &running, DBUS_TYPE_INVALID))
                running = false;
            dbus_message_unref(owner);
        }
        if (running) {
            if (DBusMessage *reply = call(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                          nullptr, deadline, &error)) {
                const char *text = nullptr;
                if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
                    *address = text;
                    service = Service::Answered;
                }
                dbus_message_unref(reply);
            } else if (dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY)) {
                service = Service::Silent;
            }
        } else if (dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY)) {
            service = Service::BusSilent;
        }
    } else if (dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY)) {
        service = Service::BusSilent;
    }
    dbus_error_free(&error);
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return service;
}

// Gives up the accessibility bus at address when it does not answer:
// whether it did.
bool dropHungAccessibilityBus(const QByteArray &address, const QDeadlineTimer &deadline)
{
    if (address.isEmpty())
        return false;
    const Probe accessibility = probe(address, deadline);
    if (!givenUp(accessibility))
        return false;
    sayGivenUp(AccessibilityBus, accessibility);
    qputenv("AT_SPI_BUS_ADDRESS", UnreachableBus);
    return true;
}

} // namespace

void avoidHungBuses()
{
    const QByteArray sessionBus = sessionBusAddress();
    const Probe session = probe(sessionBus, QDeadlineTimer(BusDeadline));
    if (givenUp(session)) {
        sayGivenUp(SessionBus, session);
        qputenv("DBUS_SESSION_BUS_ADDRESS", UnreachableBus);
    }

    // The toolkit takes the accessibility bus named in the environment
    // alone; else it looks for one only once it has a session bus.
    const QDeadlineTimer deadline(BusDeadline);
    if (!qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS")) {
        dropHungAccessibilityBus(qgetenv("AT_SPI_BUS_ADDRESS"), deadline);
        return;
    }
    if (session.reply != Reply::Answered && session.reply != Reply::Untried)
        return;
    if (dropHungAccessibilityBus(rootWindowBusAddress(), deadline) || session.reply != Reply::Answered)
        return;
    QByteArray address;
    switch (askAccessibilityService(sessionBus, deadline, &address)) {
    case Service::Answered:
        dropHungAccessibilityBus(address, deadline);
        break;
    case Service::Silent:
        // The toolkit asks a stopped service whether assistive technology is
        // on, and waits, unless told that it is always on; then it only
        // waits in vain, without holding anything, for the bus's address.
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            break;
        std::fprintf(stderr,
                     "kvadrilo: служба специальных возможностей (org.a11y.Bus) не ответила за %d мс, "
                     "игра идёт без неё (%s)\n",
                     BusDeadline, session.entry.constData());
        qputenv("AT_SPI_BUS_ADDRESS", UnreachableBus);
        break;
    case Service::BusSilent:
        sayGivenUp(SessionBus, Probe{Reply::Silent, session.entry});
        qputenv("DBUS_SESSION_BUS_ADDRESS", UnreachableBus);
        break;
    case Service::NotThere:
        break;
    }
}

} // namespace platform
