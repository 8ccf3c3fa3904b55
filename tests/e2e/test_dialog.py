#!/usr/bin/python3
"""The game time dialog, opened by a double-click on the timed option."""

import time

import harness
from harness import DIALOG_CLIENT, DIALOG_TITLE, MAIN_CLIENT, MAIN_TITLE, OPTION2

# The dialog's controls in its client area: the entry, ОК, МИН.
ENTRY = (8, 8, 137, 50)
OK_BUTTON = (152, 32, 65, 25)
MIN_LABEL = (152, 8, 65, 25)

ERROR_TITLE = "Ошибка"
MISSING_ENTRY = "Введите время!"
WRONG_ENTRY = "Введите время правильно (от 1 мин до 59 мин)!"

# Clicks further apart than this are not a double-click.
DOUBLE_CLICK_GAP = 0.8


class DialogTestCase(harness.SessionTestCase):

    def open_dialog(self, game, app, main):
        """Double-clicks the timed option; the dialog's X window and tree."""
        main.click(main.option2, repeat=2)
        xid = self.session.wait_window(DIALOG_TITLE, game.pid)
        harness.wait_for("the main window to hide",
                         lambda: not self.session.find_windows(MAIN_TITLE, game.pid))
        harness.wait_for("the main window to leave the tree", lambda: not main.window.showing)
        dialog = app.window(DIALOG_TITLE)
        return xid, dialog

    def main_back(self, app, dialog_xid):
        """Once the dialog has gone: the main window that shows again."""
        harness.wait_for("the dialog to close", lambda: self.session.window_gone(dialog_xid))
        return harness.MainWindow(self.session, app)

    def dialog_controls(self, app, dialog):
        entry = app.find(dialog, lambda w: w.role == harness.pyatspi.ROLE_TEXT, "the entry")
        ok = app.find_named(dialog, harness.pyatspi.ROLE_PUSH_BUTTON, "ОК")
        label = app.find_named(dialog, harness.pyatspi.ROLE_LABEL, "МИН")
        return entry, ok, label

    def enter(self, xid, text):
        self.session.activate(xid)
        if text:
            self.session.type_text(text)
        self.session.key("Return")

    def state(self, main):
        return {"board": main.board(), "label": main.label1.name,
                "options": (main.option1.checked, main.option2.checked),
                "client": main.client()}


class GameTimeDialogTest(DialogTestCase):

    def test_double_click_opens_the_dialog_and_its_close_box_goes_back(self):
        game, app, main = self.open_main()
        main.click(main.option2)
        harness.wait_for("the countdown's start", lambda: main.label1.name == "180")
        before = self.state(main)
        time.sleep(DOUBLE_CLICK_GAP)

        xid, dialog = self.open_dialog(game, app, main)
        self.assertEqual(self.session.client_geometry(xid), DIALOG_CLIENT)
        entry, ok, label = self.dialog_controls(app, dialog)
        origin = DIALOG_CLIENT[:2]
        for widget, rect in ((entry, ENTRY), (ok, OK_BUTTON), (label, MIN_LABEL)):
            x, y, width, height = widget.extents()
            self.assertEqual((x - origin[0], y - origin[1], width, height), rect, widget.role)
        harness.wait_for("the focus in the entry",
                         lambda: entry.has(harness.pyatspi.STATE_FOCUSED))
        self.assertEqual(entry.node.queryText().getText(0, -1), "")

        # It has no minimize box; minimized by the window manager all the
        # same, it comes straight back, as the main window is hidden.
        self.session.minimize(xid)
        harness.wait_for("the dialog back from being minimized",
                         lambda: self.session.window_state(xid) == "Normal"
                         and not self.session.window_gone(xid), timeout=5)
        time.sleep(0.5)  # long past the window manager's turn
        self.assertEqual(self.session.window_state(xid), "Normal")
        self.assertFalse(self.session.window_gone(xid))
        self.assertEqual(self.session.find_windows(MAIN_TITLE, game.pid), [])

        self.session.click_close_box(xid)
        main = self.main_back(app, xid)
        self.assertEqual(self.state(main), before)
        self.assertEqual(main.client(), MAIN_CLIENT)

        # The game goes on, timed as chosen.
        main.click(main.play)
        main.wait_layout()
        harness.wait_for("the countdown", lambda: main.label1.name == " 179")
        self.assertTrue(game.running())
        game.end()

    def test_the_dialog_refuses_a_missing_or_wrong_time(self):
        game, app, main = self.open_main()
        xid, dialog = self.open_dialog(game, app, main)
        for typed, message in (("", MISSING_ENTRY), ("60", WRONG_ENTRY)):
            with self.subTest(typed=typed):
                self.enter(xid, typed)
                box_xid = self.session.wait_window(ERROR_TITLE, game.pid)
                box = app.window(ERROR_TITLE)
                app.find_named(box, harness.pyatspi.ROLE_LABEL, message)
                # Wide enough for the window manager to show its whole title.
                self.assertGreaterEqual(self.session.frame_width(box_xid),
                                        self.session.title_room(box_xid, ERROR_TITLE))
                self.enter(box_xid, "")
                harness.wait_for("the message to close", lambda: self.session.window_gone(box_xid))
                self.assertFalse(self.session.window_gone(xid), "the dialog stays")
                self.assertEqual(self.session.find_windows(MAIN_TITLE, game.pid), [],
                                 "the main window stays hidden")

        # The entry keeps what was typed; cleared, it takes two minutes.
        self.session.activate(xid)
        self.session.key("ctrl+a", "BackSpace")
        self.enter(xid, "2")
        main = self.main_back(app, xid)
        harness.wait_for("two minutes", lambda: main.label1.name == "120")
        game.end()


class OptionEdgesTest(DialogTestCase):
    """Real clicks at the corners of «На время» and one pixel beyond its
    edges: inside, a click selects it and a double-click selects it and
    opens the dialog, whose accepted entry then stands beside the timed
    option; outside, nothing happens."""

    def test_every_pixel_of_the_timed_option_is_the_option(self):
        left, top, width, height = OPTION2
        right, bottom = left + width - 1, top + height - 1
        middle = (left + width // 2, top + height // 2)
        points = [("top left", (left, top), True), ("top right", (right, top), True),
                  ("bottom left", (left, bottom), True), ("bottom right", (right, bottom), True),
                  ("right of it", (right + 1, middle[1]), False),
                  ("left of it", (left - 1, middle[1]), False),
                  ("above it", (middle[0], top - 1), False),
                  ("below it", (middle[0], bottom + 1), False)]
        game, app, main = self.open_main()
        for where, (x, y), inside in points:
            for clicks in (1, 2):
                with self.subTest(where=where, clicks=clicks):
                    # The untimed game chosen again, well before the clicks.
                    main.click(main.option1)
                    harness.wait_for("the untimed game", lambda: main.label1.name == "Удачи")
                    time.sleep(DOUBLE_CLICK_GAP)
                    client = main.client()
                    self.session.click_at(client[0] + x, client[1] + y, repeat=clicks)
                    if inside and clicks == 2:
                        xid = self.session.wait_window(DIALOG_TITLE, game.pid)
                        self.enter(xid, "5")
                        main = self.main_back(app, xid)
                        harness.wait_for("five minutes", lambda: main.label1.name == "300")
                        self.assertTrue(main.option2.checked)
                    elif inside:
                        harness.wait_for("the timed game", lambda: main.label1.name == "180")
                        self.assertTrue(main.option2.checked)
                    else:
                        time.sleep(DOUBLE_CLICK_GAP)
                        self.assertEqual(main.label1.name, "Удачи")
                        self.assertTrue(main.option1.checked)
                        self.assertEqual(self.session.find_windows(DIALOG_TITLE, game.pid), [])
        game.end()


class OneMinuteGameTest(DialogTestCase):

    @staticmethod
    def ends_soon(game):
        try:
            game.wait_exit(3)
            return True
        except harness.Timeout:
            return False

    def test_one_minute_game_ends_the_program_after_sixty_seconds(self):
        game, app, main = self.open_main()
        xid, dialog = self.open_dialog(game, app, main)
        self.enter(xid, "1")
        main = self.main_back(app, xid)
        harness.wait_for("one minute", lambda: main.label1.name == "60")
        self.assertEqual(main.client(), MAIN_CLIENT)
        self.assertTrue(main.option2.checked)

        # A click on the option already chosen leaves the time as it is.
        time.sleep(DOUBLE_CLICK_GAP)
        main.click(main.option2)
        time.sleep(0.5)
        self.assertEqual(main.label1.name, "60")

        main.click(main.play)
        started = time.monotonic()
        main.wait_layout()
        seen = []
        while game.running() and time.monotonic() - started < 120:
            try:
                text = main.label1.name
            except Exception:  # the program is ending
                break
            if text == "" and self.ends_soon(game):
                break  # the label was read while its window was going away
            if not seen or seen[-1] != text:
                seen.append(text)
            time.sleep(0.2)
        code = game.wait_exit(10)
        elapsed = time.monotonic() - started
        print("the program ended %.1f s after Play" % elapsed)
        self.assertEqual(code, 0, "exit code")
        self.assertGreater(elapsed, 55)
        self.assertLess(elapsed, 75)
        countdown = ["60"] + [" %d" % s for s in range(59, -1, -1)]
        first = countdown.index(seen[0])
        self.assertEqual(seen, [t for t in countdown[first:] if t in seen], "in order")
        self.assertIn(seen[-1], countdown[-4:], "counted down to the end (read %r)" % seen)
        self.assertGreater(len(seen), 40, "read once a second or so")


if __name__ == "__main__":
    harness.main()
