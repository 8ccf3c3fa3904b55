#!/usr/bin/python3
"""The game in a Wayland session without XWayland (weston, headless): the
title bar it draws itself, with the window's icon, its whole title and only
the designed boxes, above a client area drawn as under X."""

import glob
import os
import shutil
import subprocess
import unittest

import harness
from harness import MAIN_CLIENT, MAIN_TITLE, wait_for

BLUE = (0, 0, 255)
SOCKET = "kvadrilo-wayland"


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


@unittest.skipIf(missing(), missing())
class WaylandTest(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        session = cls.session
        # weston's debug protocol lets its screenshooter read the screen.
        # Drawn with the CPU: --use-pixman up to weston 10, --renderer later.
        usage = subprocess.run(["weston", "--help"], capture_output=True, text=True).stdout
        renderer = "--renderer=pixman" if "--renderer" in usage else "--use-pixman"
        cls.weston = session._spawn("weston", [
            "weston", "--backend=headless-backend.so", renderer, "--width=800",
            "--height=600", "--debug", "--idle-time=0", "--socket=" + SOCKET])
        socket = os.path.join(session.env["XDG_RUNTIME_DIR"], SOCKET)
        wait_for("weston's socket", lambda: os.path.exists(socket) or cls.weston.poll() is not None)
        if cls.weston.poll() is not None:
            raise AssertionError("weston ended with %d" % cls.weston.returncode)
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

    @staticmethod
    def first_blue(picture):
        """The first pixel of the board's first tile, row by row; None before
        the board is drawn."""
        for y in range(picture.height):
            for x in range(picture.width):
                if picture.pixel(x, y) == BLUE:
                    return x, y
        return None

    def test_main_window_title_bar(self):
        # The main window under X, at its designed place: where its board
        # starts in its client area.
        # (The pointer off the window: a control under it would be lit.)
        self.session.run(["xdotool", "mousemove", "0", "0"])
        x11 = self.session.start_game(self.options.program)
        self.addCleanup(x11.end)
        xid = x11.wait_window(MAIN_TITLE)
        self.assertEqual(self.session.client_geometry(xid), MAIN_CLIENT)
        def board_drawn():
            shot = self.session.screenshot()
            first = self.first_blue(shot)
            return first and (shot, first)
        under_x, first = wait_for("the board under X", board_drawn)
        inset = (first[0] - MAIN_CLIENT[0], first[1] - MAIN_CLIENT[1])
        x11.end()

        game = self.start_wayland_game()
        def drawn():
            if not game.running():
                raise harness.Ended("the game ended with %d" % game.process.returncode)
            picture = self.screenshot()
            first = self.first_blue(picture)
            return first and (picture, (first[0] - inset[0], first[1] - inset[1]))
        picture, (left, top) = wait_for("the main window on weston's screen", drawn, timeout=20)
        width, height = MAIN_CLIENT[2:]

        # The whole client area as designed: the board's last tile where
        # the design has it.
        self.assertEqual(picture.pixel(left + 8 + 3 * 40 + 20, top + 8 + 3 * 40 + 20), BLUE)

        # The title bar: grey rows straight above the client area, and the
        # desktop above them, so no other frame.
        bar = 0
        while neutral(picture.pixel(left + 30, top - 1 - bar)):
            bar += 1
        self.assertGreaterEqual(bar, 16, "no title bar above the client area")
        self.assertLessEqual(bar, 40)

        # What it shows, from left to right, as runs of dark columns: the
        # icon, the title, and only the minimize and close boxes.
        columns = [x for x in range(width)
                   if any(dark(picture.pixel(left + x, y)) for y in range(top - bar, top))]
        parts = runs(columns)
        icon, boxes = parts[0], [run for run in parts if run[0] >= width - 3 * bar]
        self.assertLess(icon[0], 8, parts)
        self.assertTrue(any(p[0] > 200 and p[1] > 200 and p[2] < 100
                            for x in range(icon[0], icon[1] + 1)
                            for y in range(top - bar, top)
                            for p in [picture.pixel(left + x, y)]),
                        "no yellow light bulb in the icon")
        self.assertEqual(len(boxes), 2, "the boxes: %s of %s" % (boxes, parts))
        title = [run for run in parts[1:] if run[1] < boxes[0][0]]
        self.assertTrue(title, parts)
        # The title whole, in the middle of the room between the icon and
        # the boxes: a title cut short would fill the room to its edges.
        self.assertGreaterEqual(title[0][0] - icon[1], 10, parts)
        self.assertGreaterEqual(boxes[0][0] - title[-1][1], 10, parts)

        # The client area pixel for pixel as under X, controls and texts.
        differ = [(x, y) for y in range(height) for x in range(width)
                  if picture.pixel(left + x, top + y)
                  != under_x.pixel(MAIN_CLIENT[0] + x, MAIN_CLIENT[1] + y)]
        self.assertEqual(differ, [], "%d pixels differ" % len(differ))

        self.assertTrue(game.running(), "the game on weston ended")
        self.assertIsNone(self.weston.poll(), "weston ended")


if __name__ == "__main__":
    harness.main()
