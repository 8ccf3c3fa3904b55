#!/usr/bin/python3
"""The main window as the program opens it, and the ways to end the program;
the window as the X desktop sees it (its class for matching the desktop
entry, its title and icon), however the game is told its display."""

import os
import re

import harness
from harness import (EXIT, LABEL1, MAIN_CLIENT, MAIN_TITLE, OPTION1, OPTION2, PLAY,
                     near, tile_rect)

BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
APP_ID = "io.github.kvadrilo.Kvadrilo"
# A compositor that is not there, for a Wayland session that has only X.
NO_COMPOSITOR = "kvadrilo-no-such-compositor"


class MainWindowTest(harness.SessionTestCase):

    def test_opens_at_its_place_with_its_controls(self):
        game, app, main = self.open_main()
        # Found by its exact title; its client area (not the frame) is placed.
        self.assertEqual(self.session.find_windows(MAIN_TITLE, game.pid), [main.xid])
        self.assertEqual(main.client(), MAIN_CLIENT)
        left, right, top, bottom = self.session.frame_extents(main.xid)
        self.assertGreater(top, 0, "the window manager framed the window with a title bar")

        for cell, tile in enumerate(main.tiles, start=1):
            with self.subTest(cell=cell):
                self.assertEqual(main.relative(tile), tile_rect(cell))
                self.assertEqual(tile.name, harness.BLANK_NAME)
                self.assertTrue(tile.showing)
        self.assertEqual(main.relative(main.play), PLAY)
        self.assertEqual(main.relative(main.exit), EXIT)
        self.assertEqual(main.relative(main.label1), LABEL1)
        self.assertEqual(main.label1.name, "Удачи")
        # An option button's accessible box covers its circle and caption,
        # which start at the button's left and fit in its width.
        for option, rect in ((main.option1, OPTION1), (main.option2, OPTION2)):
            with self.subTest(option=option.name):
                x, y, width, height = main.relative(option)
                self.assertEqual((x, y), rect[:2])
                self.assertLessEqual(width, rect[2])
                self.assertLessEqual(height, rect[3])
        self.assertTrue(main.option1.checked)
        self.assertFalse(main.option2.checked)
        # The focus starts on the first option button.
        self.assertTrue(harness.wait_for(
            "the focus on the first option",
            lambda: main.option1.has(harness.pyatspi.STATE_FOCUSED)))
        # "Осталось" and "секунд" wait, hidden, for a timed game.
        self.assertEqual(sorted(main.labels()), ["Удачи"])
        game.end()

    def test_blank_tiles_show_blue_faces(self):
        game, app, main = self.open_main()
        x0, y0, _, _ = main.client()
        picture = self.session.screenshot()
        for cell in range(1, 17):
            left, top, width, height = tile_rect(cell)
            # Inside the raised edge: the middle and points near each corner.
            points = [(width // 2, height // 2), (6, 6), (width - 7, 6), (6, height - 7),
                      (width - 7, height - 7)]
            for dx, dy in points:
                colour = picture.pixel(x0 + left + dx, y0 + top + dy)
                with self.subTest(cell=cell, point=(dx, dy)):
                    self.assertTrue(near(colour, BLUE, 3), "tile face is %r" % (colour,))
        # The label beside the board: white ground inside a black border.
        left, top, width, height = LABEL1
        self.assertTrue(near(picture.pixel(x0 + left + 4, y0 + top + 4), WHITE, 3))
        self.assertTrue(near(picture.pixel(x0 + left, y0 + top + height // 2), (0, 0, 0), 40))
        game.end()

    # What the player has done before ending: nothing yet, Enter (an
    # untimed game under way), or a timed game with its clock running.
    def nothing(self, main):
        pass

    def untimed_game(self, main):
        self.session.activate(main.xid)
        self.session.key("Return")
        main.wait_layout()

    def timed_game(self, main):
        main.click(main.option2)
        harness.wait_for("the countdown's start", lambda: main.label1.name == "180")
        main.click(main.play)
        harness.wait_for("the countdown", lambda: main.label1.name == " 179")

    # The ways to end the program.
    def escape(self, main):
        self.session.activate(main.xid)
        self.session.key("Escape")

    def exit_button(self, main):
        main.click(main.exit)

    def close_box(self, main):
        self.session.click_close_box(main.xid)

    def close_key(self, main):
        # openbox's binding for Alt+F4 asks the window to close.
        self.session.activate(main.xid)
        self.session.key("alt+F4")

    def test_each_way_to_end_the_program_ends_it_with_zero(self):
        cases = (
            (self.nothing, self.escape),
            (self.untimed_game, self.escape),
            (self.timed_game, self.escape),
            (self.nothing, self.exit_button),
            (self.timed_game, self.exit_button),
            (self.nothing, self.close_box),
            (self.nothing, self.close_key),
        )
        for before, ending in cases:
            with self.fresh_case(before=before.__name__, ending=ending.__name__):
                game, app, main = self.open_main()
                before(main)
                ending(main)
                self.assertExitsWithZero(game)


def icons(xprop_output):
    """(width, height, pixels) of each picture in a _NET_WM_ICON value."""
    values = [int(number) for number in
              xprop_output.partition("=")[2].replace(",", " ").split()]
    found, i = [], 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        found.append((width, height, values[i + 2:i + 2 + width * height]))
        i += 2 + width * height
    if i != len(values):
        raise AssertionError("_NET_WM_ICON is cut short")
    return found


def desktop_entry_key(path, key):
    """A key of the [Desktop Entry] group of a desktop entry."""
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.partition("=")[0].strip() == key:
                return line.partition("=")[2].strip()
    return None


class DesktopWindowTest(harness.SessionTestCase):
    """The main window started as a desktop starts the game: the toolkit
    picks the platform, accessibility is off, the locale is UTF-8."""

    def show_game(self, args=(), **changes):
        """The game's main window, and the game."""
        environment = dict(QT_QPA_PLATFORM=None, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None,
                           LC_ALL="C.UTF-8", LANGUAGE=None)
        environment.update(changes)
        game = self.session.start_game(self.options.program, args, **environment)
        self.addCleanup(game.end)
        return game.wait_window(MAIN_TITLE), game

    def test_class_title_and_icon(self):
        window, _ = self.show_game()
        # The class the installed desktop entry matches the window by.
        self.assertEqual(self.session.xprop(window, "WM_CLASS").strip(),
                         'WM_CLASS(STRING) = "kvadrilo", "kvadrilo"')
        entry = os.path.join(self.options.installed, self.options.datadir, "applications",
                             APP_ID + ".desktop")
        self.assertEqual(desktop_entry_key(entry, "StartupWMClass"), "kvadrilo")
        self.assertEqual(self.session.xprop(window, "_NET_WM_NAME").strip(),
                         '_NET_WM_NAME(UTF8_STRING) = "%s"' % MAIN_TITLE)
        self.assertIn('= "%s"' % MAIN_TITLE, self.session.xprop(window, "WM_NAME"))

        pictures = icons(self.session.xprop(window, "-notype", "-f", "_NET_WM_ICON", "32c",
                                            " = $0+\n", "_NET_WM_ICON"))
        sizes = {(width, height) for width, height, _ in pictures}
        self.assertLessEqual({(16, 16), (32, 32)}, sizes)
        for width, height, pixels in pictures:
            with self.subTest(size=(width, height)):
                opaque = sum(1 for argb in pixels if argb >> 24 == 0xFF)
                self.assertGreater(opaque, width * height // 10, "hardly anything drawn")
                self.assertTrue(any(argb >> 24 == 0 for argb in pixels),
                                "no transparent background")

    def test_the_window_opens_on_the_display_it_is_told(self):
        display = self.session.env["DISPLAY"]
        cases = (
            ("DISPLAY", (), {}),
            ("the -display option, DISPLAY unset", ("-display", display), dict(DISPLAY=None)),
            # In a Wayland session the toolkit would try Wayland first, and
            # say so on stderr when that fails.
            ("a Wayland session without its compositor", (),
             dict(WAYLAND_DISPLAY=NO_COMPOSITOR, XDG_SESSION_TYPE="wayland")),
        )
        for name, args, changes in cases:
            with self.fresh_case(told=name):
                window, game = self.show_game(args, **changes)
                self.assertEqual(self.session.client_geometry(window), MAIN_CLIENT)
                game.end()
                self.assertEqual(re.findall(r".*wayland.*", game.log(), re.I), [])


if __name__ == "__main__":
    harness.main()
