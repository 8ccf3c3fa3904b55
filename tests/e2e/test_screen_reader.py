#!/usr/bin/python3
"""What a screen reader finds and hears: the accessibility tree and AT-SPI
events as a listener gets them. The tree describes each tile once, by its
row and column, and ties the game time dialog's box to its label. At
start the main window is presented with all its controls, then the focus
on the untimed option. A
change of a tile's caption comes as a change of name that carries the new
name as text (Orca speaks it when the tile has the focus); the game time
dialog comes up with its title before the focus in its box; after a
message about a wrong entry the focus is back in the box, its text
selected."""

import re
import time

import harness
from harness import BLANK_NAME, DIALOG_TITLE, LAYOUTS, slide

ERROR_TITLE = "Ошибка"
NAME_CHANGE = "object:property-change:accessible-name"
TEXT_EVENTS = ("object:text-selection-changed", "object:text-caret-moved", "object:text-changed")
TILE = re.compile(r"^ряд ([1-4]), столбец ([1-4])$")



def pyatspi():
    return harness.pyatspi


class ScreenReaderTest(harness.SessionTestCase):

    def set_screen_reader_enabled(self, enabled):
        self.session.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                          "string:ScreenReaderEnabled", "variant:boolean:%s" % ("true" if enabled else "false")])

    def focused(self, widget):
        return widget.has(pyatspi().STATE_FOCUSED)

    def tab_to(self, main, widget):
        """Tabs until the widget has the focus, as a player does."""
        for _ in range(25):
            if self.focused(widget):
                return
            self.session.key("Tab")
            harness.wait_for("the focus to move", lambda: any(
                self.focused(w) for w in main.tiles + [main.play, main.exit, main.option1]))
        self.assertTrue(self.focused(widget), "reached by Tab")

    def name_change_of(self, listener, widget, text):
        """The change of name of the widget that carries this text."""
        return listener.wait(
            "a change of name to %r" % text,
            lambda e: e.type == NAME_CHANGE and e.role == pyatspi().ROLE_PUSH_BUTTON
            and e.description == widget.description and e.text == text)

    def test_each_tile_is_described_once_and_the_box_is_tied_to_its_label(self):
        game, app, main = self.open_main()
        # One tile to a row and column: a screen reader tells them apart by
        # their descriptions alone.
        described = [widget for widget in map(harness.Widget, harness.walk(main.window.node))
                     if TILE.match(widget.description or "")]
        self.assertEqual(sorted(widget.description for widget in described),
                         sorted(harness.tile_description(cell) for cell in range(1, 17)))
        self.assertTrue(all(widget.role == pyatspi().ROLE_PUSH_BUTTON for widget in described))

        main.click(main.option2, repeat=2)
        self.session.wait_window(DIALOG_TITLE, game.pid)
        dialog = app.window(DIALOG_TITLE)
        self.assertEqual(dialog.role, pyatspi().ROLE_DIALOG)
        widgets = list(map(harness.Widget, harness.walk(dialog.node)))
        entries = [w for w in widgets if w.role == pyatspi().ROLE_TEXT]
        labels = [w for w in widgets if w.role == pyatspi().ROLE_LABEL and w.name == "МИН"]
        self.assertEqual((len(entries), len(labels)), (1, 1), "one box, one label МИН")
        self.assertEqual(entries[0].name, "МИН", "the box is named by its label")
        self.assertEqual(entries[0].relations().get("labelled-by"), ["МИН"])
        self.assertEqual(labels[0].relations().get("label-for"), ["МИН"])
        game.end()

    def test_at_start_the_window_is_presented_whole_then_the_focused_option(self):
        # As under a screen reader: it says so on the accessibility bus, and
        # the toolkit finds it there, not in QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
        self.set_screen_reader_enabled(True)
        self.addCleanup(self.set_screen_reader_enabled, False)
        types = ["window:activate", "focus:", "object:children-changed:add", "object:state-changed:showing"]
        with harness.Listener(None, types) as listener:
            game = self.session.start_game(self.options.program, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None)
            self.addCleanup(game.end)
            listener.game = game
            activation = listener.wait("the main window's activation", lambda e: e.type == "window:activate")
            self.assertEqual((activation.role, activation.name), (pyatspi().ROLE_FRAME, harness.MAIN_TITLE))
            focus = listener.wait("the focus on a control", lambda e: e.type == "focus:")
            self.assertEqual((focus.role, focus.name), (pyatspi().ROLE_RADIO_BUTTON, "Без времени "))
            # The window came up with its controls: none shows, or is added,
            # after the screen reader has presented it.
            time.sleep(0.5)
            listener.pump()
            late = [e for e in listener.events[listener.index(activation):] if e.type.startswith("object:")]
            self.assertEqual(late, [])
            main = harness.MainWindow(self.session, harness.App(game))
            self.assertTrue(all(tile.has(pyatspi().STATE_SHOWING) for tile in main.tiles))
        game.end()

    def test_a_move_and_play_send_the_focused_tiles_new_name(self):
        game, app, main = self.open_main()
        self.session.activate(main.xid)
        self.session.key("Return")
        k = main.wait_layout()
        board = LAYOUTS[k]
        # Cell 12 stands above the blank cell 16 in every starting layout.
        tile = main.tiles[12 - 1]
        self.tab_to(main, tile)
        with harness.Listener(game, [NAME_CHANGE]) as listener:
            listener.clear()
            self.session.key("space")
            board = slide(board, 12)
            self.assertEqual(board[12 - 1], "")
            # The tile under the focus is blank now; its new name says so,
            # as text, and so does the one the number moved to.
            self.name_change_of(listener, tile, BLANK_NAME)
            self.name_change_of(listener, main.tiles[16 - 1], board[16 - 1])
            self.assertTrue(self.focused(tile))
            for event in listener.events:
                self.assertIsNotNone(event.text, "the name as text: %r" % event)

            listener.clear()
            self.session.key("Return")
            k = main.wait_layout()
            self.name_change_of(listener, tile, LAYOUTS[k][12 - 1])
            self.assertTrue(self.focused(tile))
            for event in listener.events:
                self.assertIsNotNone(event.text, "the name as text: %r" % event)
        game.end()

    def test_the_dialog_comes_up_with_its_title_then_the_focused_box(self):
        game, app, main = self.open_main()
        types = [NAME_CHANGE, "window:activate", "focus:", *TEXT_EVENTS]
        with harness.Listener(game, types) as listener:
            listener.clear()
            main.click(main.option2, repeat=2)
            focus = listener.wait("the focus in the dialog's box", lambda e: e.type == "focus:"
                                  and e.role == pyatspi().ROLE_TEXT)
            self.assertEqual(focus.name, "МИН", "the box is named by its label")
            activation = listener.wait("the dialog's activation", lambda e: e.type == "window:activate"
                                       and e.role == pyatspi().ROLE_DIALOG)
            self.assertEqual(activation.name, DIALOG_TITLE)
            self.assertEqual(activation.text, DIALOG_TITLE)
            self.assertLess(listener.index(activation), listener.index(focus))
            # Its title told before the activation, for a screen reader that
            # has taken the dialog for the active window at the click.
            title = listener.wait("the dialog's name", lambda e: e.type == NAME_CHANGE
                                  and e.role == pyatspi().ROLE_DIALOG)
            self.assertEqual(title.text, DIALOG_TITLE)
            self.assertLess(listener.index(title), listener.index(activation))
            # Nothing of the box's text before the focus is in it.
            early = [e for e in listener.events[:listener.index(focus)] if e.type in TEXT_EVENTS]
            self.assertEqual(early, [])
        game.end()

    def test_after_a_wrong_entry_the_focus_is_back_in_the_box_with_its_text_selected(self):
        for way in ("Tab and Space", "mouse"):
            with self.fresh_case(way=way):
                game, app, main = self.open_main()
                main.click(main.option2, repeat=2)
                xid = self.session.wait_window(DIALOG_TITLE, game.pid)
                dialog = app.window(DIALOG_TITLE)
                entry = app.find(dialog, lambda w: w.node.getRole() == pyatspi().ROLE_TEXT, "the entry")
                ok = app.find(dialog, lambda w: w.node.getRole() == pyatspi().ROLE_PUSH_BUTTON
                              and w.name == "ОК", "ОК")
                self.session.activate(xid)
                self.session.type_text("75")
                with harness.Listener(game, ["focus:"]) as listener:
                    listener.clear()
                    if way == "mouse":
                        self.session.click_rect(ok.extents())
                    else:
                        self.session.key("Tab")
                        harness.wait_for("the focus on ОК", lambda: self.focused(ok))
                        self.session.key("space")
                    box = self.session.wait_window(ERROR_TITLE, game.pid)
                    self.session.activate(box)
                    self.session.key("Return")
                    harness.wait_for("the message to close", lambda: self.session.window_gone(box))
                    listener.wait("the focus back in the box", lambda e: e.role == pyatspi().ROLE_TEXT)
                harness.wait_for("the focus in the box", lambda: self.focused(entry))
                self.assertFalse(self.focused(ok))
                harness.wait_for("its text selected", lambda: entry.node.queryText().getSelection(0)[:2] == (0, 2))
                # What the player types next replaces it.
                self.session.type_text("5")
                harness.wait_for("the new entry", lambda: entry.node.queryText().getText(0, -1) == "5")
                game.end()


if __name__ == "__main__":
    harness.main()
