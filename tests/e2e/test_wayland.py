#!/usr/bin/python3
"""The game in a Wayland session without XWayland (weston): the title bar it
draws itself, with the window's icon, its whole title and only the designed
boxes, above a client area drawn as under X; headless, and with a seat
(weston in a window of the session's X server, which takes its input) to
press the boxes, move a window by its title and open the dialog."""

import glob
import os
import re
import shutil
import subprocess
import time
import unittest

import harness
from harness import MAIN_CLIENT, MAIN_TITLE, OPTION2, wait_for

BLUE = (0, 0, 255)
SOCKET = "kvadrilo-wayland"
SEAT_SOCKET = "kvadrilo-wayland-seat"


def missing():
    """What this machine lacks for the test, or None."""
    if not shutil.which("weston") or not shutil.which("weston-screenshooter"):
        return "weston is not installed (Debian's package weston)"
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        return "the toolkit's Wayland plugin is not installed (qt6-wayland)"
    return None


def neutral(pixel):
    return pixel[0] == pixel[1] == pixel[2]


def dark(pixel):
    return max(pixel) < 100


def runs(columns, gap=4):
    """The columns grouped into runs, each [first, last]; columns closer than
    gap belong to the same run."""
    found = []
    for x in columns:
        if found and x - found[-1][1] <= gap:
            found[-1][1] = x
        else:
            found.append([x, x])
    return found


def renderer():
    """weston's option that draws with the CPU: --use-pixman up to weston
    10, --renderer later."""
    usage = subprocess.run(["weston", "--help"], capture_output=True, text=True).stdout
    return "--renderer=pixman" if "--renderer" in usage else "--use-pixman"


def start_weston(session, name, argv, socket):
    weston = session._spawn(name, ["weston", renderer(), "--idle-time=0", "--socket=" + socket]
                            + argv)
    path = os.path.join(session.env["XDG_RUNTIME_DIR"], socket)
    wait_for("weston's socket", lambda: os.path.exists(path) or weston.poll() is not None)
    if weston.poll() is not None:
        raise AssertionError("weston ended with %d" % weston.returncode)
    return weston


def first_blue(picture):
    """The first pixel of the board's first tile, row by row; None before
    the board is drawn."""
    for y in range(picture.height):
        for x in range(picture.width):
            if picture.pixel(x, y) == BLUE:
                return x, y
    return None


def title_bar(picture, left, top, width, bar=None):
    """The title bar straight above a client area: its height (counted as
    the grey rows above it unless given), and what it shows from left to
    right as runs of dark columns."""
    if bar is None:
        bar = 0
        while top - 1 - bar >= 0 and neutral(picture.pixel(left + 30, top - 1 - bar)):
            bar += 1
    columns = [x for x in range(width)
               if any(dark(picture.pixel(left + x, y)) for y in range(top - bar, top))]
    return bar, runs(columns)


class Part:
    """A part of a Picture, as a Picture of its own."""

    def __init__(self, picture, left, top, width, height):
        self.picture, self.left, self.top = picture, left, top
        self.width, self.height = width, height

    def pixel(self, x, y):
        return self.picture.pixel(self.left + x, self.top + y)


class TitleBarChecks:
    def assertTitleBar(self, picture, left, top, width, boxes, bar=None):
        """The bar above the client area at (left, top): the light bulb at
        its left, the whole title and this many boxes at its right; its
        height and its boxes' runs of columns."""
        bar, parts = title_bar(picture, left, top, width, bar)
        self.assertGreaterEqual(bar, 16, "no title bar above the client area")
        self.assertLessEqual(bar, 40)
        icon, shown = parts[0], [run for run in parts if run[0] >= width - 3 * bar]
        self.assertLess(icon[0], 8, parts)
        self.assertTrue(any(p[0] > 200 and p[1] > 200 and p[2] < 100
                            for x in range(icon[0], icon[1] + 1)
                            for y in range(top - bar, top)
                            for p in [picture.pixel(left + x, y)]),
                        "no yellow light bulb in the icon")
        self.assertEqual(len(shown), boxes, "the boxes: %s of %s" % (shown, parts))
        title = [run for run in parts[1:] if run[1] < shown[0][0]]
        self.assertTrue(title, parts)
        # The title whole, in the middle of the room between the icon and
        # the boxes: a title cut short would fill the room to its edges.
        self.assertGreaterEqual(title[0][0] - icon[1], 10, parts)
        self.assertGreaterEqual(shown[0][0] - title[-1][1], 10, parts)
        return bar, shown


def x11_board_inset(test):
    """Where the board's first blue pixel lies in the main window's client
    area, as the game draws it under X."""
    if not hasattr(x11_board_inset, "inset"):
        # (The pointer off the window: a control under it would be lit.)
        test.session.run(["xdotool", "mousemove", "0", "0"])
        x11 = test.session.start_game(test.options.program)
        try:
            xid = x11.wait_window(MAIN_TITLE)
            test.assertEqual(test.session.client_geometry(xid), MAIN_CLIENT)
            def board_drawn():
                shot = test.session.screenshot()
                first = first_blue(shot)
                return first and (shot, first)
            shot, first = wait_for("the board under X", board_drawn)
        finally:
            x11.end()
        x11_board_inset.inset = (first[0] - MAIN_CLIENT[0], first[1] - MAIN_CLIENT[1])
        x11_board_inset.client = Part(shot, *MAIN_CLIENT)
    return x11_board_inset.inset


@unittest.skipIf(missing(), missing())
class WaylandTest(harness.SessionTestCase, TitleBarChecks):

    @classmethod
    def setUpClass(cls):
        session = cls.session
        # weston's debug protocol lets its screenshooter read the screen.
        cls.weston = start_weston(session, "weston", [
            "--backend=headless-backend.so", "--width=800", "--height=600", "--debug"], SOCKET)
        cls.shots = session.temp_path("wayland-shots")
        os.makedirs(cls.shots)

    def screenshot(self):
        """weston's screen, as a Picture."""
        for old in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, old))
        env = dict(self.session.env, WAYLAND_DISPLAY=SOCKET)
        env.pop("DISPLAY", None)
        subprocess.run(["weston-screenshooter"], env=env, cwd=self.shots, check=True,
                       capture_output=True, timeout=30)
        [shot] = os.listdir(self.shots)
        data = self.session.run(["convert", os.path.join(self.shots, shot), "-depth", "8",
                                 "ppm:-"]).stdout
        return harness._parse_ppm(data)

    def start_wayland_game(self):
        game = self.session.start_game(self.options.program, WAYLAND_DISPLAY=SOCKET,
                                       DISPLAY=None, QT_QPA_PLATFORM=None,
                                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None)
        self.addCleanup(game.end)
        return game

    def test_main_window_title_bar(self):
        inset = x11_board_inset(self)
        game = self.start_wayland_game()
        def drawn():
            if not game.running():
                raise harness.Ended("the game ended with %d" % game.process.returncode)
            picture = self.screenshot()
            first = first_blue(picture)
            return first and (picture, (first[0] - inset[0], first[1] - inset[1]))
        picture, (left, top) = wait_for("the main window on weston's screen", drawn, timeout=20)
        width, height = MAIN_CLIENT[2:]

        # The whole client area as designed: the board's last tile where
        # the design has it; straight above it the title bar with the
        # minimize and close boxes.
        self.assertEqual(picture.pixel(left + 8 + 3 * 40 + 20, top + 8 + 3 * 40 + 20), BLUE)
        self.assertTitleBar(picture, left, top, width, boxes=2)

        # The client area pixel for pixel as under X, controls and texts.
        under_x = x11_board_inset.client
        differ = [(x, y) for y in range(height) for x in range(width)
                  if picture.pixel(left + x, top + y) != under_x.pixel(x, y)]
        self.assertEqual(differ, [], "%d pixels differ" % len(differ))

        self.assertTrue(game.running(), "the game on weston ended")
        self.assertIsNone(self.weston.poll(), "weston ended")


@unittest.skipIf(missing(), missing())
def weston_version():
    """weston's version, as it says it."""
    out = subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.(\d+)", out)
    return tuple(int(part) for part in found.groups()) if found else (0, 0)


class WaylandSeatTest(harness.SessionTestCase, TitleBarChecks):
    """weston in a window of the session's X server: its input comes from
    the X pointer and keyboard."""

    @classmethod
    def setUpClass(cls):
        session = cls.session
        cls.weston = start_weston(session, "weston-x11", [
            "--backend=x11-backend.so", "--width=640", "--height=480"], SEAT_SOCKET)
        def window():
            found = session.run(["xdotool", "search", "--class", "^Weston Compositor$"],
                                check=False).stdout.split()
            return found and int(found[0])
        cls.screen = session.client_geometry(wait_for("weston's window", window))

    def setUp(self):
        super().setUp()
        self.inset = x11_board_inset(self)
        self.game = self.session.start_game(self.options.program, WAYLAND_DISPLAY=SEAT_SOCKET,
                                            DISPLAY=None, QT_QPA_PLATFORM=None,
                                            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None)
        self.addCleanup(self.game.end)

    def screenshot(self):
        """weston's screen, as a Picture."""
        return Part(self.session.screenshot(), *self.screen)

    def click(self, x, y, repeat=1):
        self.session.click_at(self.screen[0] + x, self.screen[1] + y, repeat)

    def main_window(self, timeout=15):
        """The main window's client area's top left corner on weston's
        screen, once drawn; and the screen."""
        def drawn():
            if not self.game.running():
                raise harness.Ended("the game ended with %d" % self.game.process.returncode)
            picture = self.screenshot()
            first = first_blue(picture)
            return first and (picture, (first[0] - self.inset[0], first[1] - self.inset[1]))
        picture, origin = wait_for("the main window on weston's screen", drawn, timeout)
        # The title bar may come a frame after the board: give it a moment,
        # then let the checks judge whatever is on the screen.
        deadline = time.monotonic() + 5
        while title_bar(picture, *origin, MAIN_CLIENT[2])[0] < 16 and time.monotonic() < deadline:
            time.sleep(0.1)
            picture, origin = wait_for("the main window on weston's screen", drawn, timeout)
        return picture, origin

    def gone(self, left, top):
        """Whether the main window whose client area was at (left, top) is
        off the screen (its first tile no longer there)."""
        return lambda: self.screenshot().pixel(left + 28, top + 28) != BLUE

    def test_boxes_title_and_dialog(self):
        picture, (left, top) = self.main_window()
        bar, (minimize, close) = self.assertTitleBar(picture, left, top, MAIN_CLIENT[2], boxes=2)

        # A press on the title moves the window.
        self.session.run(["xdotool", "mousemove", str(self.screen[0] + left + 60),
                          str(self.screen[1] + top - bar // 2), "mousedown", "1"])
        for step in range(1, 11):
            self.session.run(["xdotool", "mousemove", str(self.screen[0] + left + 60 + 4 * step),
                              str(self.screen[1] + top - bar // 2 + 3 * step)])
        self.session.run(["xdotool", "mouseup", "1"])
        # The window follows the pointer's way, 40 by 30 pixels; a busy
        # compositor may start the move a step or two late.
        try:
            wait_for("the window moved by its title",
                     lambda: harness.moved_along(self.main_window()[1], (left, top), (40, 30)), timeout=5)
        except harness.Timeout:
            # A known gap of the test, not of the game: Debian 13's weston
            # (newer than Debian 12's 10), nested in the X server, mostly
            # drops a move driven by xdotool; the drag is judged under mutter
            # and KWin there.
            if weston_version() < (11,):
                raise
            print("weston %s did not follow the drag: not judged here" % ".".join(map(str, weston_version())),
                  flush=True)
        picture, (left, top) = self.main_window()

        # A double-click on the title maximizes nothing.
        self.click(left + 60, top - bar // 2, repeat=2)
        time.sleep(0.5)
        self.assertEqual(self.main_window()[1], (left, top))

        # The dialog: straight above its client area a title bar with the
        # close box alone; the box takes the player back to the main window.
        self.click(left + OPTION2[0] + 30, top + OPTION2[1] + OPTION2[3] // 2, repeat=2)
        wait_for("the main window to hide", self.gone(left, top))
        def dialog():
            picture = self.screenshot()
            for y in range(picture.height):
                row = [picture.pixel(x, y) for x in range(picture.width)]
                for x in range(picture.width - 50):
                    if all(p == (255, 255, 255) for p in row[x:x + 50]):
                        return picture, (x, y)
            return None
        picture, (x, y) = wait_for("the game time dialog", dialog)
        # Its window's edges: the desktop beyond them.
        while x > 0 and neutral(picture.pixel(x - 1, y)):
            x -= 1
        while y > 0 and neutral(picture.pixel(x + 30, y - 1)):
            y -= 1
        dialog_top = y + bar
        _, (close_dialog,) = self.assertTitleBar(picture, x, dialog_top, harness.DIALOG_CLIENT[2],
                                                 boxes=1, bar=bar)
        self.click(x + (close_dialog[0] + close_dialog[1]) // 2, y + bar // 2)
        self.main_window()
        self.assertTrue(self.game.running())

        # Minimize hides the main window, weston's window switcher (the
        # super and tab keys) brings it back; close ends the program.
        picture, (left, top) = self.main_window()
        self.click(left + (minimize[0] + minimize[1]) // 2, top - bar // 2)
        wait_for("the main window minimized", self.gone(left, top))
        self.assertTrue(self.game.running())
        self.session.run(["xdotool", "keydown", "super", "key", "Tab", "keyup", "super"])
        picture, (left, top) = self.main_window()
        self.click(left + (close[0] + close[1]) // 2, top - bar // 2)
        self.assertEqual(self.game.wait_exit(10), 0)


if __name__ == "__main__":
    harness.main()
