"""The game's main window as the X desktop sees it (a private Xvfb, no window
manager): its class for matching the desktop entry, title, icon, and its
place and size, also at twice the scale and in a Wayland session with
XWayland."""

import os
import subprocess
import tempfile
import unittest

import support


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
        cls.desktop = support.Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def show_game(self, args=(), stderr=subprocess.DEVNULL, **changes):
        game = self.desktop.start_game(args, stderr=stderr, **changes)
        self.addCleanup(self.desktop.processes.stop, game)
        return self.desktop.find_window(support.WINDOW_TITLE, game)

    def test_class_title_and_icon(self):
        window = self.show_game()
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
                ("designed", {}, (263, 218, 281, 178)),
                ("twice the scale", dict(QT_SCALE_FACTOR="2"), (526, 436, 562, 356))]:
            with self.subTest(name):
                window = self.show_game(**changes)
                self.assertEqual(self.desktop.geometry(window), expected)
                self.doCleanups()

    def test_x11_preferred_in_a_wayland_session(self):
        # In a Wayland session the toolkit would try Wayland first, and say
        # so on stderr when that fails (the compositor here does not exist).
        with tempfile.TemporaryFile("w+", encoding="utf-8") as err:
            window = self.show_game(stderr=err, WAYLAND_DISPLAY="kvadrilo-no-such-compositor",
                                    XDG_SESSION_TYPE="wayland")
            self.assertEqual(self.desktop.geometry(window), (263, 218, 281, 178))
            self.doCleanups()
            err.seek(0)
            self.assertNotIn("wayland", err.read().lower())

    def test_display_option(self):
        window = self.show_game(["-display", self.desktop.display], DISPLAY=None)
        self.assertEqual(self.desktop.geometry(window)[2:], (281, 178))


if __name__ == "__main__":
    support.main()
