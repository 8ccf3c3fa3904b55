#!/usr/bin/python3
"""Pasting into the game time dialog's box, in each of the ways there are,
from clipboard owners that answer, one that answers too late and one that
never does: the window goes on answering while the paste waits, the middle
button pastes the selection and the other ways the clipboard, and a paste
without an answer within its second is dropped."""

import select
import threading
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

import harness
from harness import DIALOG_TITLE
from test_dialog import DialogTestCase

# How long a paste waits for its owner, and a second more to be sure.
ANSWER_TIME = 1.0
WATCHED = ANSWER_TIME + 1.0
# The toolkit froze the window for 5 s a request; a paste that blocked the
# window until its own deadline would still take a second. The window's
# answers take milliseconds: this bound is a guard against a freeze, not a
# measure of speed.
FROZEN = 0.5
BOX_BOUND = 32767


def _ignore(*error):
    """An X error handler that takes the error: a window of the game that a
    late answer finds gone."""
    return True


class Owner:
    """A client of the session's X server that owns CLIPBOARD and PRIMARY.

    With text it answers each request for one of its targets (TARGETS
    besides), `delay` seconds after it came, in parts of at most `part`
    bytes (INCR) when the text is longer; PRIMARY's text is `primary` when
    given. Without text it never reads a request."""

    def __init__(self, session, text=None, targets=("UTF8_STRING", "STRING"), part=65536,
                 primary=None, delay=0.0):
        self.display = display.Display(session.env["DISPLAY"])
        self.atom = self.display.intern_atom
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.text = text
        self.primary = text if primary is None else primary
        self.delay = delay
        self.targets = [self.atom(name) for name in targets]
        self.part = part
        self.sending = {}  # (requestor, property) -> what is left to send
        for selection in (self.atom("CLIPBOARD"), Xatom.PRIMARY):
            self.window.set_selection_owner(selection, X.CurrentTime)
        self.display.sync()
        for selection in (self.atom("CLIPBOARD"), Xatom.PRIMARY):
            assert self.display.get_selection_owner(selection) == self.window
        self.closing = False
        self.thread = None
        if text is not None:
            self.thread = threading.Thread(target=self._answer_all, daemon=True)
            self.thread.start()

    def close(self):
        self.closing = True
        if self.thread:
            self.thread.join()
        self.display.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _answer_all(self):
        while not self.closing:
            if not self.display.pending_events():
                select.select([self.display.fileno()], [], [], 0.1)
                if not self.display.pending_events():
                    continue
            e = self.display.next_event()
            if e.type == X.SelectionRequest:
                self._answer(e)
            elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
                self._send_part(e.window, e.atom)

    def _answer(self, request):
        time.sleep(self.delay)
        text = self.primary if request.selection == Xatom.PRIMARY else self.text
        data = text.encode("utf-8" if request.target == self.atom("UTF8_STRING") else "latin-1")
        prop = request.property or request.target
        if request.target == self.atom("TARGETS"):
            request.requestor.change_property(prop, Xatom.ATOM, 32, [self.atom("TARGETS")] + self.targets,
                                              onerror=_ignore)
        elif request.target not in self.targets:
            prop = X.NONE
        elif len(data) > self.part:
            request.requestor.change_attributes(event_mask=X.PropertyChangeMask, onerror=_ignore)
            request.requestor.change_property(prop, self.atom("INCR"), 32, [len(data)], onerror=_ignore)
            self.sending[(request.requestor.id, prop)] = (request.target, data)
        else:
            request.requestor.change_property(prop, request.target, 8, data, onerror=_ignore)
        # An answer that comes too late finds the paste's window gone.
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=prop), onerror=_ignore)
        self.display.flush()

    def _send_part(self, requestor, prop):
        key = (requestor.id, prop)
        if key not in self.sending:
            return
        target, data = self.sending[key]
        requestor.change_property(prop, target, 8, data[:self.part], onerror=_ignore)
        if data:
            self.sending[key] = (target, data[self.part:])
        else:
            del self.sending[key]  # the empty part that ends it has gone
        self.display.flush()


class PasteTest(DialogTestCase):

    def open_entry(self):
        """A game whose dialog is open, its box holding "1"."""
        game, app, main = self.open_main()
        xid, dialog = self.open_dialog(game, app, main)
        entry = app.find(dialog, lambda w: w.role == harness.pyatspi.ROLE_TEXT, "the entry")
        self.session.activate(xid)
        self.session.type_text("1")
        self.wait_entry(entry, "1")
        return game, app, xid, dialog, entry

    @staticmethod
    def entry_text(entry):
        return entry.node.queryText().getText(0, -1)

    def wait_entry(self, entry, text, timeout=10):
        harness.wait_for("the box to read %r" % text[:20], lambda: self.entry_text(entry) == text,
                         timeout=timeout, interval=0.02)

    def paste_by_menu(self, game, entry):
        def shown():
            return self.session.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid),
                                     "--name", ".*"], check=False).stdout.split()
        before = len(shown())
        self.session.run(["xdotool", "mousemove", *_behind_the_text(entry), "click", "3"])
        harness.wait_for("the box's menu", lambda: len(shown()) > before)
        # The menu is no part of the accessibility tree. With nothing
        # selected in the box, Undo is the first item that can be chosen
        # and Paste the second.
        self.session.key("Down", "Down", "Return")

    def paste(self, way, game, entry):
        if way == "Ctrl+V":
            self.session.key("ctrl+v")
        elif way == "Shift+Insert":
            self.session.key("shift+Insert")
        elif way == "the middle button":
            self.session.run(["xdotool", "mousemove", *_behind_the_text(entry), "click", "2"])
        else:
            self.paste_by_menu(game, entry)

    WAYS = ("Ctrl+V", "Shift+Insert", "the middle button", "the menu's Paste")

    def test_a_paste_without_an_answer_is_dropped_and_the_window_goes_on(self):
        for way in self.WAYS:
            with self.fresh_case(way=way):
                game, app, xid, dialog, entry = self.open_entry()
                with Owner(self.session):
                    self.paste(way, game, entry)
                    pasted = time.monotonic()
                    slowest = 0.0
                    typed = None
                    while time.monotonic() < pasted + WATCHED:
                        asked = time.monotonic()
                        text = self.entry_text(entry)
                        slowest = max(slowest, time.monotonic() - asked)
                        if typed is None and asked > pasted + 0.2:
                            # A key typed while the paste waits goes in at once.
                            typed = time.monotonic()
                            self.session.key("2")
                            self.wait_entry(entry, "12", timeout=FROZEN)
                            key_to_text = time.monotonic() - typed
                        time.sleep(0.02)
                    print("%s: slowest answer %.0f ms, key to text %.0f ms"
                          % (way, 1000 * slowest, 1000 * key_to_text))
                    self.assertLess(slowest, FROZEN)
                    self.assertEqual(self.entry_text(entry), "12", "the box keeps what it held")
                # The dialog still takes its entry: "12" is twelve minutes.
                self.session.activate(xid)
                self.session.key("Return")
                main = self.main_back(app, xid)
                harness.wait_for("twelve minutes", lambda: main.label1.name == "720")
                self.assertTrue(game.running())

    def test_a_paste_from_an_owner_that_answers(self):
        # way, the clipboard's text, the selection's, the owner's targets and
        # delay, and what the box then holds: the middle button pastes the
        # selection (PRIMARY), the other ways the clipboard.
        cases = [(way, "3 мин", "7 сек", ("UTF8_STRING", "STRING"), 0.0,
                  "17 сек" if way == "the middle button" else "13 мин") for way in self.WAYS] + [
            ("Ctrl+V", "5é", "8", ("STRING",), 0.0, "15é"),
            ("Ctrl+V", "4" * 100000, "8", ("UTF8_STRING",), 0.0, ("1" + "4" * 100000)[:BOX_BOUND]),
            # Two bytes of UTF-8 a letter: the box fills to its bound.
            ("Ctrl+V", "ж" * 40000, "8", ("UTF8_STRING",), 0.0, ("1" + "ж" * 40000)[:BOX_BOUND]),
            # Within the second that a paste waits.
            ("Ctrl+V", "3 мин", "7 сек", ("UTF8_STRING", "STRING"), ANSWER_TIME / 2, "13 мин"),
            ("the middle button", "3 мин", "7 сек", ("UTF8_STRING", "STRING"), ANSWER_TIME / 2, "17 сек"),
        ]
        for way, text, primary, targets, delay, result in cases:
            with self.fresh_case(way=way, text=text[:10], primary=primary, targets=targets, delay=delay):
                game, app, xid, dialog, entry = self.open_entry()
                with Owner(self.session, text, targets, part=16384, primary=primary, delay=delay):
                    self.paste(way, game, entry)
                    harness.wait_for("the paste", lambda: self.entry_text(entry) != "1", timeout=5,
                                     interval=0.02)
                    self.assertEqual(self.entry_text(entry), result)
                self.assertTrue(game.running())

    def test_an_answer_after_the_deadline_is_dropped(self):
        late = ANSWER_TIME + 0.6
        for way in ("Ctrl+V", "the middle button"):
            with self.fresh_case(way=way):
                game, app, xid, dialog, entry = self.open_entry()
                with Owner(self.session, "3 мин", primary="7 сек", delay=late):
                    self.paste(way, game, entry)
                    pasted = time.monotonic()
                    # The answer has come, and a second more has passed.
                    time.sleep(max(0.0, pasted + late + 1.0 - time.monotonic()))
                    self.assertEqual(self.entry_text(entry), "1", "the box keeps what it held")
                self.assertTrue(game.running())


def _behind_the_text(entry):
    """A point of the box past the end of its text (it is centred): a press
    there puts the cursor at the end."""
    x, y, width, height = entry.extents()
    return str(x + width - 6), str(y + height // 2)


if __name__ == "__main__":
    harness.main()
