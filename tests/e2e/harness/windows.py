"""The X windows as the window manager has them: found by title, their
places, frames and properties (xdotool, xwininfo, xprop), and the window
manager's actions on them."""

import re

from .waiting import wait_for


def moved_along(place, start, way):
    """Whether a window dragged by `way` (right and down, in pixels) from
    `start` has gone that way: at least half of it on each axis, and no
    further than the pointer went."""
    moved = (place[0] - start[0], place[1] - start[1])
    return all(length // 2 <= step <= length for step, length in zip(moved, way))


class WindowTools:
    """The Session's tools for windows; they run in the session (self.run)."""

    def find_windows(self, title, pid=None):
        """Visible X windows with this exact title."""
        argv = ["xdotool", "search", "--all", "--onlyvisible", "--name", "^%s$" % re.escape(title)]
        if pid is not None:
            argv[2:2] = ["--pid", str(pid)]
        result = self.run(argv, check=False)
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, title, pid=None, timeout=15.0, interval=0.05):
        return wait_for("the window " + title, lambda: self.find_windows(title, pid), timeout,
                        interval)[0]

    def window_gone(self, window):
        """True when the X window is no longer mapped (or no longer exists)."""
        result = self.run(["xwininfo", "-id", str(window)], check=False)
        return result.returncode != 0 or b"IsViewable" not in result.stdout

    def client_geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        out = self.run(["xwininfo", "-id", str(window)]).stdout.decode()
        def field(name):
            return int(re.search(r"^\s*%s:\s*(-?\d+)" % name, out, re.M).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def xprop(self, window, *args):
        """What xprop shows of the window's properties, as text."""
        return self.run(["xprop", "-id", str(window), *args]).stdout.decode()

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame."""
        out = self.xprop(window, "_NET_FRAME_EXTENTS")
        numbers = re.findall(r"\d+", out.split("=", 1)[1])
        return tuple(int(n) for n in numbers)

    def title_room(self, window, title):
        """The frame width openbox needs to draw this title whole. Its theme
        centres the title in the bar between the window icon and three
        buttons: the title in its title font (sans, bold, 8 points in the
        default settings) and room for three buttons, each as wide as the
        bar is tall, at either end."""
        font = self.run(["fc-match", "-f", "%{file}", "sans:bold"]).stdout.decode()
        text = self.run(["convert", "-font", font, "-pointsize", "8", "-density", "96",
                         "label:" + title, "-format", "%w", "info:"]).stdout
        _, _, top, _ = self.frame_extents(window)
        return int(text) + 2 * 3 * top

    def frame_width(self, window):
        left, right, _, _ = self.frame_extents(window)
        return self.client_geometry(window)[2] + left + right

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
        wait_for("the window to take the focus",
                 lambda: self.run(["xdotool", "getwindowfocus"]).stdout.split() == [str(window).encode()],
                 timeout=10)

    def minimize(self, window):
        """Asks the window manager to minimize the window, as its button does."""
        self.run(["xdotool", "windowminimize", str(window)])

    def allowed_actions(self, window):
        """What the window manager lets the player do with the window
        (_NET_WM_ALLOWED_ACTIONS), as names: MOVE, MINIMIZE, CLOSE, …"""
        out = self.xprop(window, "_NET_WM_ALLOWED_ACTIONS")
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", out))

    def window_state(self, window):
        """The ICCCM state the window manager gives it: Normal, Iconic, …"""
        match = re.search(r"window state: (\w+)", self.xprop(window, "WM_STATE"))
        return match.group(1) if match else None

    def move_window(self, window, x, y):
        self.run(["xdotool", "windowmove", str(window), str(x), str(y)], check=False)
