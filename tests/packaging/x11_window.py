"""The game's main window as the X desktop sees it (a private X server and
window manager): its class for matching the desktop entry, title, icon, and its
place and size, also at twice the scale and in a Wayland session with
XWayland."""

import os
import unittest

import support
# After support, which puts the end-to-end tests' folder on the path.
from harness import MAIN_CLIENT as DESIGNED  # noqa: E402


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


class X11Window(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(support.desktop())

    def show_game(self, args=(), **changes):
        """The game's main window, and the game."""
        game = support.start_game(self.desktop, args, **changes)
        self.addCleanup(game.end)
        return game.wait_window(support.WINDOW_TITLE, support.PATIENCE), game

    def test_class_title_and_icon(self):
        window, _ = self.show_game()
        self.assertEqual(self.desktop.xprop(window, "WM_CLASS").strip(),
                         'WM_CLASS(STRING) = "kvadrilo", "kvadrilo"')
        entry = support.read_desktop_entry(os.path.join(
            support.SOURCE_DIR, "packaging", support.APP_ID + ".desktop"))
        self.assertEqual(entry["StartupWMClass"], "kvadrilo")
        self.assertEqual(self.desktop.xprop(window, "_NET_WM_NAME").strip(),
                         '_NET_WM_NAME(UTF8_STRING) = "%s"' % support.WINDOW_TITLE)
        self.assertIn('= "%s"' % support.WINDOW_TITLE, self.desktop.xprop(window, "WM_NAME"))

        pictures = icons(self.desktop.xprop(window, "-notype", "-f", "_NET_WM_ICON", "32c",
                                            " = $0+\n", "_NET_WM_ICON"))
        sizes = {(width, height) for width, height, _ in pictures}
        self.assertLessEqual({(16, 16), (32, 32)}, sizes)
        for width, height, pixels in pictures:
            with self.subTest(size=(width, height)):
                opaque = sum(1 for argb in pixels if argb >> 24 == 0xFF)
                self.assertGreater(opaque, width * height // 10, "hardly anything drawn")
                self.assertTrue(any(argb >> 24 == 0 for argb in pixels),
                                "no transparent background")

    def test_place_and_size(self):
        for name, changes, expected in [
                ("designed", {}, DESIGNED),
                ("twice the scale", dict(QT_SCALE_FACTOR="2"), tuple(2 * n for n in DESIGNED))]:
            with self.subTest(name):
                window, _ = self.show_game(**changes)
                self.assertEqual(self.desktop.client_geometry(window), expected)
                self.doCleanups()

    def test_x11_preferred_in_a_wayland_session(self):
        # In a Wayland session the toolkit would try Wayland first, and say
        # so on stderr when that fails (the compositor here does not exist).
        window, game = self.show_game(WAYLAND_DISPLAY="kvadrilo-no-such-compositor",
                                      XDG_SESSION_TYPE="wayland")
        self.assertEqual(self.desktop.client_geometry(window), DESIGNED)
        self.doCleanups()
        self.assertNotIn("wayland", game.log().lower())

    def test_display_option(self):
        window, _ = self.show_game(["-display", self.desktop.env["DISPLAY"]], DISPLAY=None)
        self.assertEqual(self.desktop.client_geometry(window)[2:], DESIGNED[2:])


if __name__ == "__main__":
    support.main()
