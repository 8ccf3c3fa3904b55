// The X11 selection protocol, spoken by the text box itself over the
// toolkit's connection: ConvertSelection, the INCR transfer and a deadline.
#include "x11selection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// How long a paste waits for the owner's text, all of it.
constexpr int AnswerTime = 1000; // ms

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t clipboard, utf8String, text, incr, property;
};

const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms known = [connection] {
        const char *const names[] = {"CLIPBOARD", "UTF8_STRING", "TEXT", "INCR", "KVADRILO_PASTE"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(connection, false, std::strlen(names[i]), names[i]);
        xcb_atom_t found[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return Atoms{found[0], found[1], found[2], found[3], found[4]};
    }();
    return known;
}

xcb_atom_t selectionAtom(xcb_connection_t *connection, QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atoms(connection).clipboard;
}

// One paste: the owner is asked to put its text, in the first of the text
// types it has, into a property of a window made for this paste alone, so
// that an answer to an earlier paste cannot pass for this one's. The
// toolkit's connection brings its answers to the event loop, which hands
// them here before the toolkit sees them.
class SelectionRead : public QObject, public QAbstractNativeEventFilter {
public:
    SelectionRead(xcb_connection_t *connection, QClipboard::Mode mode, int maxBytes, QObject *context,
                  std::function<void(const QString &)> done)
        : QObject(context)
        , m_connection(connection)
        , m_atoms(atoms(connection))
        , m_selection(selectionAtom(connection, mode))
        , m_maxBytes(maxBytes)
        , m_done(std::move(done))
        , m_window(xcb_generate_id(connection))
    {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_create_window(connection, 0, m_window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        qGuiApp->installNativeEventFilter(this);
        QTimer::singleShot(AnswerTime, this, [this] { finish(false); });
        ask();
    }

    ~SelectionRead() override
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (m_finished || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY: {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor != m_window)
                return false;
            if (notify->property != XCB_ATOM_NONE)
                take();
            else if (++m_target < std::size(m_targets))
                ask();
            else
                finish(false); // no text to give
            return true;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window != m_window)
                return false;
            // A long text comes in parts, each put in the property once the
            // last one is taken, and an empty one at the end.
            if (m_incremental && notify->atom == m_atoms.property && notify->state == XCB_PROPERTY_NEW_VALUE)
                take();
            return true;
        }
        }
        return false;
    }

private:
    void ask()
    {
        xcb_convert_selection(m_connection, m_window, m_selection, m_targets[m_target], m_atoms.property,
                              XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // Reads the property and deletes it, as the owner waits for.
    void take()
    {
        const uint32_t words = uint32_t(m_maxBytes - m_data.size() + 3) / 4;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, true, m_window, m_atoms.property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
            nullptr);
        if (!reply) {
            finish(false);
            return;
        }
        const bool announcesParts = reply->type == m_atoms.incr;
        const QByteArray part(static_cast<const char *>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        const xcb_atom_t partType = reply->type;
        std::free(reply);
        if (announcesParts && !m_incremental) {
            m_incremental = true;
            return;
        }
        m_type = partType;
        m_data += part;
        if (!m_incremental || part.isEmpty() || m_data.size() >= m_maxBytes)
            finish(true);
    }

    void finish(bool answered)
    {
        if (m_finished)
            return;
        m_finished = true;
        if (answered) {
            QByteArray text = m_data.left(m_maxBytes);
            if (text.endsWith('\0'))
                text.chop(1);
            m_done(m_type == m_atoms.utf8String ? QString::fromUtf8(text) : QString::fromLatin1(text));
        }
        deleteLater();
    }

    xcb_connection_t *const m_connection;
    const Atoms &m_atoms;
    const xcb_atom_t m_selection;
    const int m_maxBytes;
    const std::function<void(const QString &)> m_done;
    const xcb_window_t m_window;
    // The text types, best first; TEXT lets the owner choose.
    const xcb_atom_t m_targets[3] = {m_atoms.utf8String, XCB_ATOM_STRING, m_atoms.text};
    std::size_t m_target = 0;
    bool m_incremental = false;
    bool m_finished = false;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    QByteArray m_data;
};

} // namespace

bool onX11()
{
    return x11Connection() != nullptr;
}

bool selectionHasOwner(QClipboard::Mode mode)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selectionAtom(connection, mode)), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

void readSelection(QClipboard::Mode mode, int maxBytes, QObject *context, std::function<void(const QString &)> done)
{
    if (xcb_connection_t *connection = x11Connection())
        new SelectionRead(connection, mode, maxBytes, context, std::move(done));
}

} // namespace platform
