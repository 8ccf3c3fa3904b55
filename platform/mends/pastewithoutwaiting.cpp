// The paste of a text box on X11: the X11 selection protocol, spoken over
// the toolkit's connection (ConvertSelection, the INCR transfer and a
// deadline), and the box's ways to paste, which ask through it.
#include "pastewithoutwaiting.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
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

// True when the program shows its windows on X11, where the box reads the
// selections itself; elsewhere the toolkit's clipboard serves.
bool onX11()
{
    return x11Connection() != nullptr;
}

// Whether a program owns `mode`, the clipboard or the selection: the X
// server's answer, which comes at once.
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

// Asks the owner of `mode` for its text and returns at once. `done` gets the
// text, as many as `maxBytes` bytes of it, when the owner gives it in less
// than a second; else nothing comes. Nothing comes either once `context`,
// which the request lives in, is gone.
void readSelection(QClipboard::Mode mode, int maxBytes, QObject *context, std::function<void(const QString &)> done)
{
    if (xcb_connection_t *connection = x11Connection())
        new SelectionRead(connection, mode, maxBytes, context, std::move(done));
}

// The box's ways to paste: Ctrl+V, Shift+Insert, the middle button and its
// menu's Paste.
class Paste : public QObject {
public:
    explicit Paste(QLineEdit *box)
        : QObject(box)
        , m_box(box)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
                paste(QClipboard::Clipboard);
                event->accept();
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // The press has put the cursor where the text goes.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
                if (!m_box->isReadOnly()) {
                    m_box->deselect();
                    paste(QClipboard::Selection);
                }
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    void paste(QClipboard::Mode mode)
    {
        if (m_box->isReadOnly())
            return;
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard()) {
            insert(clipboard->text(mode));
            return;
        }
        // Three bytes of UTF-8 at most make a character: enough for the box.
        readSelection(mode, 3 * m_box->maxLength() + 3, this, [this](const QString &text) { insert(text); });
    }

    void insert(const QString &text)
    {
        // A box hidden meanwhile holds what its window put back in it.
        if (m_box->isVisible() && !m_box->isReadOnly() && (!text.isEmpty() || m_box->hasSelectedText()))
            m_box->insert(text);
    }

    // The toolkit's own menu asks the clipboard's owner for its text, and
    // waits, to know whether Paste has anything to paste. This one is the
    // same but for that: Paste can be chosen while a program owns the
    // clipboard.
    void showMenu(const QPoint &at)
    {
        QLineEdit *box = m_box;
        auto *menu = new QMenu(box);
        menu->setObjectName(QStringLiteral("qt_edit_menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const bool writable = !box->isReadOnly();
        const bool selected = box->hasSelectedText();
        const auto add = [&](const char *text, QKeySequence::StandardKey key, const char *icon, bool enabled,
                             auto slot) {
            QString caption = QLineEdit::tr(text);
            if (key != QKeySequence::UnknownKey
                && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
                caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
            QAction *action = menu->addAction(caption, box, slot);
            action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
            action->setEnabled(enabled);
        };
        if (writable) {
            add("&Undo", QKeySequence::Undo, "edit-undo", box->isUndoAvailable(), &QLineEdit::undo);
            add("&Redo", QKeySequence::Redo, "edit-redo", box->isRedoAvailable(), &QLineEdit::redo);
            menu->addSeparator();
            add("Cu&t", QKeySequence::Cut, "edit-cut", selected, &QLineEdit::cut);
        }
        add("&Copy", QKeySequence::Copy, "edit-copy", selected, &QLineEdit::copy);
        if (writable) {
            add("&Paste", QKeySequence::Paste, "edit-paste", selectionHasOwner(QClipboard::Clipboard),
                [this] { paste(QClipboard::Clipboard); });
            add("Delete", QKeySequence::UnknownKey, "edit-delete", selected, &QLineEdit::del);
        }
        menu->addSeparator();
        add("Select All", QKeySequence::SelectAll, "edit-select-all",
            !box->text().isEmpty() && box->selectedText() != box->text(), &QLineEdit::selectAll);
        menu->popup(at);
    }

    QLineEdit *m_box;
};

} // namespace

void pasteWithoutWaiting(QLineEdit *box)
{
    if (onX11())
        box->installEventFilter(new Paste(box));
}

} // namespace platform
