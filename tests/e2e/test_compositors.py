#!/usr/bin/python3
"""The game under the window managers of GNOME and Plasma, as their users
meet it: mutter as the X11 window manager (GNOME on Xorg), and mutter and
KWin as Wayland compositors nested in the session's X server, the game on
their XWayland; openbox, the session's own, alongside. In one run of the
game under each: the windows at their designed places after the start and
after several trips to the game time dialog, the title-bar boxes the window
manager offers on each window, and the error and win messages over the
window they belong to, whole.

Then the game as a native Wayland client of mutter and KWin, nested in the
session's X server, whose pointer, keys and screenshots reach it: the
program's own title bar alone, moving by it, Enter, the tiles, the dialog,
minimize and close, and each message box a child of its window
(xdg_toplevel.set_parent, in the client's WAYLAND_DEBUG log) placed where
the compositor places a program's dialogs."""

import contextlib
import glob
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

import harness
from harness import DIALOG_CLIENT, DIALOG_TITLE, MAIN_CLIENT, MAIN_TITLE, OPTION2, WIN_TITLE, wait_for
from test_wayland import Part, TitleBarChecks, first_blue, neutral, x11_board_inset

ERROR_TITLE = "Ошибка"
ENTRY = (8, 8, 137, 50)  # in the dialog's client area
TRIPS = 4
SCREEN = (1024, 768)
# A message centred over its window: the centres of their frames this
# close (a box's frame may be a pixel or two narrower at its sides).
CENTRED_WITHIN = 3
# What no window of the game may be offered, and what the main window must.
NEVER = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}
MAIN_BOXES = {"MINIMIZE", "CLOSE"}


def kwin_binary(folder):
    """A copy of kwin_wayland without the file capability that Debian gives
    it (a container may refuse to run a program that carries one). KWin
    takes its own platform plugin only under its own file name."""
    os.makedirs(folder)
    copy = os.path.join(folder, "kwin_wayland")
    shutil.copy(shutil.which("kwin_wayland"), copy)
    return copy


def start_nested(session, name, argv, env=None):
    """A Wayland compositor with XWayland, nested in the session's X server.
    It starts a shell that writes down its X display and Xauthority file;
    returns those and the compositor's process."""
    told = session.temp_path(name + "-display")
    # One program with no arguments: KWin takes each word for a program.
    report = session.temp_path(name + "-report")
    with open(report, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n%%s\\n" "$DISPLAY" "$XAUTHORITY" >"%s.part"\n'
                'mv "%s.part" "%s"\nexec sleep 100000\n' % (told, told, told))
    os.chmod(report, 0o755)
    process = session._spawn(name, argv + ["--", report], env=dict(session.env, **(env or {})))
    wait_for(name + "'s XWayland", lambda: os.path.exists(told) or process.poll() is not None,
             timeout=60, interval=0.1)
    if process.poll() is not None:
        raise AssertionError("%s ended with %d: %s" % (name, process.returncode, session._log(name)))
    with open(told) as f:
        display, xauthority = (f.read().split("\n") + [""])[:2]
    # A compositor that handed its program no XWayland of its own would
    # leave the session's display to it, and the game would meet openbox.
    if not display or display == session.env["DISPLAY"]:
        raise AssertionError("%s gave its program no X display of its own (%r)" % (name, display))
    return display, xauthority or None, process


def mutter_missing():
    return None if shutil.which("mutter") else "mutter is not installed (Debian's package mutter)"


def kwin_missing():
    if not shutil.which("kwin_wayland"):
        return "KWin is not installed (Debian's package kwin-wayland)"
    if not glob.glob("/usr/lib/*/qt*/plugins/org.kde.kdecoration*/*breeze*.so"):
        return "KWin's Breeze decoration is not installed (Debian's package kwin-style-breeze)"
    return None


class WindowManagerChecks:
    """The checks, under the window manager that the class starts."""

    # Whether the window manager offers a minimize box on the dialog and the
    # message boxes whatever the program asks for.
    minimize_on_dialogs = False

    @classmethod
    def setUpClass(cls):
        cls.nested = None
        cls.start_window_manager(cls.session)
        if cls.nested:
            cls.nested.__enter__()

    @classmethod
    def tearDownClass(cls):
        if cls.nested:
            cls.nested.__exit__(None, None, None)

    def assertBoxes(self, window, what, wanted):
        offered = self.session.allowed_actions(window)
        self.assertFalse(offered & NEVER, "%s: %s offered" % (what, sorted(offered & NEVER)))
        self.assertLessEqual(wanted, offered, "%s: %s" % (what, sorted(offered)))
        if "MINIMIZE" not in wanted:
            self.assertNotIn("MINIMIZE", offered, what)

    def dialog_boxes(self):
        return {"CLOSE", "MINIMIZE"} if self.minimize_on_dialogs else {"CLOSE"}

    def frame(self, window):
        x, y, width, height = self.session.client_geometry(window)
        left, right, top, bottom = self.session.frame_extents(window)
        return x - left, y - top, width + left + right, height + top + bottom

    def assertOverWhole(self, box, parent, what):
        """The box's frame centred on its parent's and wholly on the
        screen."""
        # Its final place, once the window manager has framed it.
        def off():
            bx, by, bw, bh = self.frame(box)
            px, py, pw, ph = self.frame(parent)
            return abs((bx + bw / 2) - (px + pw / 2)) > CENTRED_WITHIN \
                or abs((by + bh / 2) - (py + ph / 2)) > CENTRED_WITHIN
        with contextlib.suppress(harness.Timeout):
            wait_for(what + " centred", lambda: not off(), timeout=3)
        bx, by, bw, bh = self.frame(box)
        px, py, pw, ph = self.frame(parent)
        self.assertLessEqual(abs((bx + bw / 2) - (px + pw / 2)), CENTRED_WITHIN,
                             "%s at %s, its window at %s" % (what, (bx, by, bw, bh), (px, py, pw, ph)))
        self.assertLessEqual(abs((by + bh / 2) - (py + ph / 2)), CENTRED_WITHIN,
                             "%s at %s, its window at %s" % (what, (bx, by, bw, bh), (px, py, pw, ph)))
        fx, fy, fw, fh = self.frame(box)
        self.assertTrue(fx >= 0 and fy >= 0 and fx + fw <= SCREEN[0] and fy + fh <= SCREEN[1],
                        "%s's frame %s off the screen" % (what, (fx, fy, fw, fh)))

    def assertTextInside(self, app, title, text_predicate, box):
        tree = app.window(title)
        label = app.find(tree, lambda w: w.role == harness.pyatspi.ROLE_LABEL and text_predicate(w.name),
                         "the message's text")
        lx, ly, lw, lh = label.extents()
        bx, by, bw, bh = self.session.client_geometry(box)
        self.assertTrue(bx <= lx and lx + lw <= bx + bw and by <= ly and ly + lh <= by + bh,
                        "the text %s outside the box %s" % ((lx, ly, lw, lh), (bx, by, bw, bh)))

    def enter_in_dialog(self, dialog, text):
        x, y, _, _ = self.session.client_geometry(dialog)
        self.session.click_at(x + ENTRY[0] + ENTRY[2] // 2, y + ENTRY[1] + ENTRY[3] // 2)
        self.session.key("ctrl+a", "BackSpace")
        if text:
            self.session.type_text(text)
        self.session.key("Return")

    def test_places_boxes_and_messages(self):
        game, app, main = self.open_main()
        self.assertEqual(main.client(), MAIN_CLIENT, "at the start")
        self.assertBoxes(main.xid, "the main window", MAIN_BOXES)

        for trip in range(1, TRIPS + 1):
            time.sleep(0.8)  # no double-click with the last click
            main.click(main.option2, repeat=2)
            dialog = self.session.wait_window(DIALOG_TITLE, game.pid)
            wait_for("the main window to hide",
                     lambda: not self.session.find_windows(MAIN_TITLE, game.pid))
            self.assertEqual(self.session.client_geometry(dialog), DIALOG_CLIENT,
                             "the dialog, trip %d" % trip)
            if trip == 1:
                self.assertBoxes(dialog, "the dialog", self.dialog_boxes())
                self.enter_in_dialog(dialog, "")
                box = self.session.wait_window(ERROR_TITLE, game.pid)
                self.assertOverWhole(box, dialog, "the error box")
                self.assertTextInside(app, ERROR_TITLE, lambda t: t == "Введите время!", box)
                self.assertBoxes(box, "the error box", self.dialog_boxes())
                self.session.key("Return")
                wait_for("the error box to close", lambda: self.session.window_gone(box))
            self.enter_in_dialog(dialog, "3")
            wait_for("the dialog to hide", lambda: self.session.window_gone(dialog))
            main = harness.MainWindow(self.session, app)
            self.assertEqual(main.client(), MAIN_CLIENT, "the main window, trip %d" % trip)
        wait_for("three minutes", lambda: main.label1.name == "180")

        main.click(main.play)
        self.solve(main)
        box = self.session.wait_window(WIN_TITLE, game.pid, timeout=10)
        self.assertOverWhole(box, main.xid, "the win message")
        self.assertTextInside(app, WIN_TITLE, lambda t: t == harness.WIN_TEXT, box)
        self.assertBoxes(box, "the win message", self.dialog_boxes())
        self.session.key("Return")
        fresh = self.main_after_win(app, box)
        self.assertEqual(fresh.client(), MAIN_CLIENT, "after the win")
        self.assertTrue(game.running())
        game.end()


class OpenboxTest(WindowManagerChecks, harness.SessionTestCase):
    """The session's own window manager. openbox lets no hint take the
    minimize box off a window."""

    minimize_on_dialogs = True

    @classmethod
    def start_window_manager(cls, session):
        pass


@unittest.skipIf(mutter_missing(), mutter_missing())
class MutterX11Test(WindowManagerChecks, harness.SessionTestCase):
    """mutter as the X server's window manager, in place of openbox."""

    @classmethod
    def start_window_manager(cls, session):
        mutter = session._spawn("mutter-x11", ["mutter", "--x11", "--replace", "--sm-disable"])
        wait_for("mutter to take over", lambda: session.openbox.poll() is not None
                 and b"window id" in session.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check=False).stdout
                 or mutter.poll() is not None, timeout=30)
        if mutter.poll() is not None:
            raise AssertionError("mutter ended: " + session._log("mutter-x11"))


@unittest.skipIf(mutter_missing(), mutter_missing())
class MutterXWaylandTest(WindowManagerChecks, harness.SessionTestCase):
    """mutter as a Wayland compositor in a window of the session's X server,
    the game on its XWayland."""

    @classmethod
    def start_window_manager(cls, session):
        # Nested in a window of the X server where mutter still can be
        # (43), else headless with a screen of its own (mutter 48 dropped
        # its nested mode); the game's X server is its XWayland either way.
        usage = subprocess.run(["mutter", "--help"], capture_output=True, text=True).stdout
        where = ["--nested"] if "--nested" in usage else ["--headless", "--virtual-monitor",
                                                           "%dx%d" % SCREEN]
        display, xauthority, _ = start_nested(
            session, "mutter", ["mutter", *where, "--wayland", "--wayland-display", "kvadrilo-mutter"],
            env={"MUTTER_DEBUG_DUMMY_MODE_SPECS": "%dx%d" % SCREEN})
        cls.nested = session.nested_display(display, xauthority)


@unittest.skipIf(kwin_missing(), kwin_missing())
class KWinXWaylandTest(WindowManagerChecks, harness.SessionTestCase):
    """KWin with its Breeze decoration, nested in the session's X server,
    the game on its XWayland. KWin offers a minimize box on every dialog
    whatever its hints say."""

    minimize_on_dialogs = True

    @classmethod
    def start_window_manager(cls, session):
        kwin = kwin_binary(session.temp_path("kwin"))
        display, xauthority, _ = start_nested(
            session, "kwin", [kwin, "--xwayland", "--x11-display", session.env["DISPLAY"],
                              "--width", str(SCREEN[0]), "--height", str(SCREEN[1]),
                              "--socket", "kvadrilo-kwin"],
            env={"KWIN_COMPOSE": "Q", "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"})
        cls.nested = session.nested_display(display, xauthority)


# --- native Wayland ----------------------------------------------------------

NATIVE_SCREEN = (800, 600)  # wholly on the session's screen, with openbox's frame
NATIVE_SOCKET = "kvadrilo-native"
ROUND_CORNER = 3  # the rows of a title bar's round top corners


def qt_wayland_missing():
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        return "the toolkit's Wayland plugin is not installed (qt6-wayland)"
    return None


def mutter_version():
    if mutter_missing():
        return 0
    found = re.search(r"mutter (\d+)", subprocess.run(["mutter", "--version"], capture_output=True,
                                                      text=True).stdout)
    return int(found.group(1)) if found else 0


def mutter_nested_missing():
    if mutter_missing():
        return mutter_missing()
    usage = subprocess.run(["mutter", "--help"], capture_output=True, text=True).stdout
    if "--nested" not in usage:
        # Its headless mode shows nothing in the X server and takes no input
        # from it.
        return "this mutter has no nested mode (--nested), which shows its screen in an X window"
    return qt_wayland_missing()


def light(pixel):
    return min(pixel) > 150


def yellow(pixel):
    return pixel[0] > 200 and pixel[1] > 200 and pixel[2] < 100


def bulbs(picture):
    """The light bulbs on the screen, each the top left corner of the
    smallest rectangle around its yellow pixels, left to right."""
    found = []
    for y in range(picture.height):
        for x in range(picture.width):
            if yellow(picture.pixel(x, y)):
                for bulb in found:
                    if bulb[0] - 4 <= x <= bulb[2] + 4 and y <= bulb[3] + 1:
                        bulb[:] = [min(bulb[0], x), bulb[1], max(bulb[2], x), y]
                        break
                else:
                    found.append([x, y, x, y])
    return sorted((b[0], b[1]) for b in found)


class NativeWaylandChecks(TitleBarChecks):
    """The checks, under the compositor that the class starts in a window of
    the session's X server (start_compositor gives the window's title)."""

    # Where the compositor puts a program's dialog: "centred" over its
    # parent, straight "below" it with their left edges lined up, or
    # centred across it "a third down", with twice as much of the parent's
    # height left below it as above it.
    children = "centred"

    @classmethod
    def setUpClass(cls):
        session = cls.session
        title = cls.start_compositor(session)
        def window():
            tree = session.run(["xwininfo", "-root", "-tree"]).stdout.decode()
            found = re.search(r'^\s*(0x[0-9a-f]+) "%s"' % title, tree, re.M)
            return found and int(found.group(1), 16)
        cls.screen = session.client_geometry(wait_for("the compositor's window", window, timeout=30))

    def setUp(self):
        super().setUp()
        self.inset = x11_board_inset(self)

    def start_native_game(self):
        game = self.session.start_game(self.options.program, WAYLAND_DISPLAY=NATIVE_SOCKET,
                                       DISPLAY=None, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1")
        self.addCleanup(game.end)
        self.addCleanup(self._report_failure, game)
        return game

    def screenshot(self):
        return Part(self.session.screenshot(), *self.screen)

    def click(self, x, y, repeat=1):
        self.session.click_at(self.screen[0] + x, self.screen[1] + y, repeat)

    def bar_height(self, picture, left, top):
        """The rows of the title bar straight above a client area."""
        bar = 0
        while top - 1 - bar >= 0 and neutral(picture.pixel(left + 30, top - 1 - bar)) \
                and light(picture.pixel(left + 30, top - 1 - bar)):
            bar += 1
        return bar

    def main_window(self, game, timeout=15):
        """The picture, and the main window's client area's top left corner
        once it is drawn with its title bar: its left edge as far left of
        the board as the window's light background reaches."""
        def drawn():
            if not game.running():
                raise harness.Ended("the game ended with %d" % game.process.returncode)
            picture = self.screenshot()
            first = first_blue(picture)
            if not first:
                return None
            left, top = first[0] - 5, first[1] - self.inset[1]
            while left > 0 and light(picture.pixel(left - 1, first[1] + 20)):
                left -= 1
            return self.bar_height(picture, left, top) >= 16 and (left, top)
        left, top = self.settled("the main window", drawn, timeout)
        return self.screenshot(), (left, top)

    def assertOwnBarOnly(self, picture, left, top, width, boxes):
        """The program's title bar above the client area, and no second one
        (the compositor's) above it or beside it: what lies just above the
        bar is not a light bar."""
        bar = self.bar_height(picture, left, top)
        # (Its top corners are round: what lies behind shows there.)
        _, shown = self.assertTitleBar(picture, left, top, width, boxes, bar=bar - ROUND_CORNER)
        for y in range(max(0, top - bar - 12), top - bar):
            for x in (left + 30, left + width // 2, left + width - 10):
                self.assertFalse(light(picture.pixel(x, y)), "a second title bar: %s at %s"
                                 % (picture.pixel(x, y), (x, y)))
        return bar, shown

    def toplevels(self, game):
        """The xdg_toplevels the game made, oldest first, as its
        WAYLAND_DEBUG log tells: each a dict of its id, title, parent's id
        (None without one) and window geometry's size. (libwayland writes
        an object as interface@id up to 1.22, interface#id since.)"""
        made, live = [], {}
        for line in game.log().splitlines():
            found = re.search(r"-> xdg_surface[@#](\d+)\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)",
                              line)
            if found:
                record = {"surface": found.group(1), "id": found.group(2), "title": None,
                          "parent": None, "size": None}
                made.append(record)
                live[record["id"]] = live["s" + record["surface"]] = record
                continue
            found = re.search(r"-> xdg_toplevel[@#](\d+)\.set_title\(\"(.*)\"\)", line)
            if found and found.group(1) in live:
                live[found.group(1)]["title"] = found.group(2)
            found = re.search(r"-> xdg_toplevel[@#](\d+)\.set_parent\((?:xdg_toplevel[@#](\d+)|nil)\)",
                              line)
            if found and found.group(1) in live:
                live[found.group(1)]["parent"] = found.group(2)
            found = re.search(r"-> xdg_surface[@#](\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
                              line)
            if found and "s" + found.group(1) in live:
                live["s" + found.group(1)]["size"] = (int(found.group(2)), int(found.group(3)))
        return made

    def newest(self, game, title):
        titled = [t for t in self.toplevels(game) if t["title"] == title]
        return titled[-1] if titled else None

    def new_window(self, game, known, offset, title):
        """The frame of the window with this title that has come up: its
        top left corner by its light bulb, none of the known ones, at its
        place in every title bar; its size as the game told the
        compositor."""
        def found():
            if not game.running():
                raise harness.Ended("the game ended with %d" % game.process.returncode)
            toplevel = self.newest(game, title)
            new = [b for b in bulbs(self.screenshot()) if b not in known]
            return new and toplevel and toplevel["size"] and \
                (new[0][0] - offset[0], new[0][1] - offset[1]) + toplevel["size"]
        return self.settled(title, found)

    def settled(self, what, probe, timeout=10):
        """What probe finds once it finds the same twice in a row, a moment
        apart: a compositor may show a window coming up (mutter grows it
        from its middle)."""
        last = [None]
        def same():
            now = probe()
            if now and now == last[0]:
                return now
            last[0] = now
            time.sleep(0.2)
            return None
        return wait_for(what + " on the compositor's screen", same, timeout)

    def assertChildPlaced(self, game, box, box_title, parent, parent_title, what):
        """The box is the child of its window at the compositor, and stands
        where the compositor places a program's dialogs, wholly on its
        screen."""
        child = self.newest(game, box_title)
        self.assertIsNotNone(child, "no toplevel titled %s" % box_title)
        self.assertEqual(child["parent"], self.newest(game, parent_title)["id"],
                         "%s: its parent at the compositor" % what)
        bx, by, bw, bh = box
        px, py, pw, ph = parent
        where = "%s at %s, its window at %s" % (what, box, parent)
        if self.children == "below":
            self.assertLessEqual(abs(bx - px), 1, where)
            self.assertLessEqual(abs(by - (py + ph)), 2, where)
        else:
            self.assertLessEqual(abs((bx + bw / 2) - (px + pw / 2)), CENTRED_WITHIN, where)
        if self.children == "centred":
            self.assertLessEqual(abs((by + bh / 2) - (py + ph / 2)), CENTRED_WITHIN, where)
        if self.children == "a third down":
            self.assertLessEqual(abs(by - (py + (ph - bh) / 3)), 2, where)
        self.assertTrue(bx >= 0 and by >= 0 and bx + bw <= NATIVE_SCREEN[0]
                        and by + bh <= NATIVE_SCREEN[1], where + ", off the screen")

    def board(self, app):
        """The tiles' captions as the accessibility bus tells them."""
        window = app.window(MAIN_TITLE)
        tiles = {}
        for node in harness.walk(window.node):
            widget = harness.Widget(node)
            if widget.role == harness.pyatspi.ROLE_PUSH_BUTTON and widget.description:
                tiles[widget.description] = widget.name
        return tuple("" if tiles.get(harness.tile_description(c)) == harness.BLANK_NAME
                     else tiles.get(harness.tile_description(c)) for c in range(1, 17))

    def click_tiles(self, left, top, cells):
        argv = ["xdotool"]
        for cell in cells:
            x, y, width, height = harness.tile_rect(cell)
            argv += ["mousemove", str(self.screen[0] + left + x + width // 2),
                     str(self.screen[1] + top + y + height // 2), "click", "--delay", "30", "1"]
        self.session.run(argv)

    def test_windows_and_messages(self):
        game = self.start_native_game()
        app = harness.App(game)
        picture, (left, top) = self.main_window(game)
        width, height = MAIN_CLIENT[2:]
        self.bar, (minimize, close) = self.assertOwnBarOnly(picture, left, top, width, boxes=2)
        # Where the light bulb stands in every title bar.
        [bulb] = bulbs(picture)
        offset = (bulb[0] - left, bulb[1] - (top - self.bar))

        # A press on the title moves the window.
        grab = (self.screen[0] + left + 60, self.screen[1] + top - self.bar // 2)
        self.session.run(["xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1"])
        for step in range(1, 11):
            self.session.run(["xdotool", "mousemove", str(grab[0] + 4 * step), str(grab[1] + 3 * step)])
        self.session.run(["xdotool", "mouseup", "1"])
        # The window follows the pointer's way, 40 by 30 pixels; a busy
        # compositor may start the move a step or two late.
        wait_for("the window moved by its title",
                 lambda: harness.moved_along(self.main_window(game)[1], (left, top), (40, 30)))
        picture, (left, top) = self.main_window(game)

        # Enter lays out the tiles; a click on a tile next to the blank
        # moves it; solved, the win message comes over the window.
        self.session.key("Return")
        board = wait_for("a starting layout", lambda: self.board(app) in harness.LAYOUTS
                         and self.board(app))
        moves = harness.SOLUTIONS[harness.LAYOUTS.index(board)]
        self.click_tiles(left, top, moves[:1])
        wait_for("the first move", lambda: self.board(app) == harness.slide(board, moves[0]))
        self.click_tiles(left, top, moves[1:])
        main_frame = (left, top - self.bar, width, self.bar + height)
        box = self.new_window(game, bulbs(picture), offset, WIN_TITLE)
        self.assertChildPlaced(game, box, WIN_TITLE, main_frame, MAIN_TITLE, "the win message")
        self.session.key("Return")
        wait_for("the board blank again", lambda: self.board(app) == harness.BLANK_BOARD)

        # The dialog, with the close box alone; the error box over it.
        picture, (left, top) = self.main_window(game)
        self.click(left + OPTION2[0] + 30, top + OPTION2[1] + OPTION2[3] // 2, repeat=2)
        dialog = self.new_window(game, [], offset, DIALOG_TITLE)
        self.assertEqual(dialog[2:], (DIALOG_CLIENT[2], self.bar + DIALOG_CLIENT[3]), "the dialog")
        self.assertOwnBarOnly(self.screenshot(), dialog[0], dialog[1] + self.bar, DIALOG_CLIENT[2],
                              boxes=1)
        [dialog_bulb] = bulbs(self.screenshot())
        self.session.key("Return")
        box = self.new_window(game, [dialog_bulb], offset, "Ошибка")
        self.assertChildPlaced(game, box, "Ошибка", dialog, DIALOG_TITLE, "the error box")
        self.session.key("Return")
        wait_for("the error box to close", lambda: bulbs(self.screenshot()) == [dialog_bulb])
        self.session.type_text("3")
        self.session.key("Return")
        picture, (left, top) = self.main_window(game)
        wait_for("three minutes", lambda: app.find_named(app.window(MAIN_TITLE),
                                                          harness.pyatspi.ROLE_LABEL, "180"))

        # Minimize takes the window off the screen; the game goes on.
        self.click(left + (minimize[0] + minimize[1]) // 2, top - self.bar // 2)
        wait_for("the main window minimized", lambda: first_blue(self.screenshot()) is None)
        time.sleep(0.5)
        self.assertTrue(game.running())

    def test_close_box(self):
        game = self.start_native_game()
        picture, (left, top) = self.main_window(game)
        bar = self.bar_height(picture, left, top)
        _, (_, close) = self.assertOwnBarOnly(picture, left, top, MAIN_CLIENT[2], boxes=2)
        self.click(left + (close[0] + close[1]) // 2, top - bar // 2)
        # At once: the toolkit's teardown on Wayland could hang for ever.
        clicked = time.monotonic()
        self.assertEqual(game.wait_exit(10), 0)
        sys.stderr.write("(ended %.1f s after the click) " % (time.monotonic() - clicked))


@unittest.skipIf(mutter_nested_missing(), mutter_nested_missing())
class MutterWaylandTest(NativeWaylandChecks, harness.SessionTestCase):
    """mutter nested in a window of the session's X server, without
    XWayland. mutter 43 puts a program's dialog straight below its parent,
    mutter 48 across it a third of the way down."""

    children = "below" if mutter_version() < 48 else "a third down"

    @classmethod
    def start_compositor(cls, session):
        mutter = session._spawn("mutter-native", [
            "mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", NATIVE_SOCKET],
            env=dict(session.env, MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % NATIVE_SCREEN))
        socket = os.path.join(session.env["XDG_RUNTIME_DIR"], NATIVE_SOCKET)
        wait_for("mutter's socket", lambda: os.path.exists(socket) or mutter.poll() is not None,
                 timeout=30)
        if mutter.poll() is not None:
            raise AssertionError("mutter ended: " + session._log("mutter-native"))
        return "mutter"


@unittest.skipIf(kwin_missing() or qt_wayland_missing(), kwin_missing() or qt_wayland_missing())
class KWinWaylandTest(NativeWaylandChecks, harness.SessionTestCase):
    """KWin in a window of the session's X server, without XWayland. It
    centres a program's dialog over its parent."""

    @classmethod
    def start_compositor(cls, session):
        kwin = session._spawn("kwin-native", [
            kwin_binary(session.temp_path("kwin-native")), "--x11-display", session.env["DISPLAY"],
            "--width", str(NATIVE_SCREEN[0]), "--height", str(NATIVE_SCREEN[1]),
            "--socket", NATIVE_SOCKET],
            env=dict(session.env, KWIN_COMPOSE="Q", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1"))
        socket = os.path.join(session.env["XDG_RUNTIME_DIR"], NATIVE_SOCKET)
        wait_for("KWin's socket", lambda: os.path.exists(socket) or kwin.poll() is not None,
                 timeout=30)
        if kwin.poll() is not None:
            raise AssertionError("KWin ended: " + session._log("kwin-native"))
        return r"KDE Wayland Compositor[^\"]*"


if __name__ == "__main__":
    harness.main()
