#!/usr/bin/python3
"""The game under the window managers of GNOME and Plasma, as their users
meet it: mutter as the X11 window manager (GNOME on Xorg), and mutter and
KWin as Wayland compositors nested in the session's X server, the game on
their XWayland; openbox, the session's own, alongside. In one run of the
game under each: the windows at their designed places after the start and
after several trips to the game time dialog, the title-bar boxes the window
manager offers on each window, and the error and win messages over the
window they belong to, whole."""

import contextlib
import glob
import os
import shutil
import subprocess
import time
import unittest

import harness
from harness import DIALOG_CLIENT, DIALOG_TITLE, MAIN_CLIENT, MAIN_TITLE, WIN_TITLE, wait_for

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


if __name__ == "__main__":
    harness.main()
