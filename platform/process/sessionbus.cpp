// The session bus, tried before the toolkit connects to it: its address
// read, its socket connected and the start of the handshake sent, with a
// deadline for the answer.
#include "sessionbus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QtGlobal>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

enum class Answer { Answered, Silent, NotTried };

// The socket of the address's first entry, when it is a local one
// (unix:path=... or unix:abstract=..., with %-escapes); an abstract name
// begins with a zero byte. Empty for any other.
QByteArray socketName(const QByteArray &address)
{
    const QByteArray entry = address.split(';').value(0);
    if (!entry.startsWith("unix:"))
        return QByteArray();
    for (const QByteArray &pair : entry.mid(5).split(',')) {
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
        if (pair.startsWith("path="))
            return value;
        if (pair.startsWith("abstract="))
            return '\0' + value;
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

// Connects to the socket and sends the nul byte and the AUTH line that
// open every D-Bus connection; a bus daemon answers with the mechanisms it
// offers (or closes the connection). Only a connection that is made and
// then gets nothing back before the deadline is silent.
Answer tryBus(const QByteArray &name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return Answer::NotTried;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(name.size())
                                       + (name.startsWith('\0') ? 0 : 1));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Answer::NotTried;
    const QDeadlineTimer deadline(SessionBusDeadline);
    Answer answer = Answer::NotTried;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), length) == 0
        || ((errno == EAGAIN || errno == EINPROGRESS) && waitFor(socket, POLLOUT, deadline))) {
        static const char hello[] = "\0AUTH\r\n";
        char reply;
        if (::send(socket, hello, sizeof hello - 1, MSG_NOSIGNAL) < 0)
            answer = Answer::NotTried;
        else if (waitFor(socket, POLLIN, deadline) && ::recv(socket, &reply, 1, 0) >= 0)
            answer = Answer::Answered;
        else
            answer = Answer::Silent;
    } else if (errno == EAGAIN || errno == EINPROGRESS) {
        // No room in its queue of connections: nobody takes them.
        answer = Answer::Silent;
    }
    ::close(socket);
    return answer;
}

} // namespace

void dropSilentSessionBus()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (tryBus(socketName(address)) != Answer::Silent)
        return;
    std::fprintf(stderr, "kvadrilo: шина сеанса D-Bus не ответила за %d мс, игра идёт без неё (%s)\n",
                 SessionBusDeadline, address.constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "");
}

} // namespace platform
