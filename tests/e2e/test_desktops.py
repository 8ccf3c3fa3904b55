#!/usr/bin/python3
"""The game under the settings that desktops hand every program (platform
themes, colour schemes, fonts, font DPI) and on small screens: each row in a
session of its own, read from the screen alone."""

import collections
import glob
import os
import re
import time

import harness
from harness import DIALOG_TITLE, EXIT, LABEL1, MAIN_TITLE, OPTION1, OPTION2, PLAY, tile_rect, wait_for

ERROR_TITLE = "Ошибка"
BLUE = (0, 0, 255)
BLACK = (0, 0, 0)
MAIN_DESIGNED = (263, 218, 281, 178)
DIALOG_DESIGNED = (294, 285, 221, 64)
# The dialog's controls, relative to its client area: the entry, "МИН", OK.
TEXT1 = (8, 8, 137, 50)
MIN_LABEL = (152, 8, 65, 25)
OK = (152, 32, 65, 25)

KDE_DARK = """[General]
font=DejaVu Sans,11,-1,5,50,0,0,0,0,0
ColorScheme=BreezeDark

[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252

[Colors:Button]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=20,22,24
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
"""

QT6CT_DARK_FONT = """[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
"""

# name, environment, configuration files under the home folder, X resources.
DESKTOPS = (
    ("GNOME", {"XDG_CURRENT_DESKTOP": "GNOME"}, {}, ""),
    ("GNOME without the gtk3 theme", {"XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORMTHEME": "gnome"}, {}, ""),
    ("dark GTK theme", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}, {}, ""),
    ("KDE dark scheme", {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5"},
     {".config/kdeglobals": KDE_DARK}, ""),
    ("qt6ct with a font of its own", {"QT_QPA_PLATFORMTHEME": "qt6ct"},
     {".config/qt6ct/qt6ct.conf": QT6CT_DARK_FONT}, ""),
    ("Xft.dpi 144 unscaled", {"QT_ENABLE_HIGHDPI_SCALING": "0"}, {}, "Xft.dpi: 144\n"),
    ("Xft.dpi 144 scaled", {}, {}, "Xft.dpi: 144\n"),
)


def crop(picture, rect):
    x, y, width, height = rect
    return tuple(tuple(picture.pixel(x + i, y + j) for i in range(width)) for j in range(height))


def save(picture, path):
    """Writes a cropped picture as a PPM file, to look at."""
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (len(picture[0]), len(picture)))
        f.write(bytes(c for row in picture for p in row for c in p))


def luminance(colour):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def scaled(rect, factor):
    return tuple(round(v * factor) for v in rect)


def absolute(client, rect):
    return (client[0] + rect[0], client[1] + rect[1], rect[2], rect[3])


def centre(rect):
    return (rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)


class Desktop:
    """One desktop's session: its X server, window manager, buses and home."""

    def __init__(self, test, environment=None, files=None, resources="", screen=(1024, 768)):
        self.test = test
        self.session = harness.Session(test.options.artifacts, screen).__enter__()
        self.games = []
        self.environment = dict(environment or {})
        home = self.session.env["HOME"]
        for path, text in (files or {}).items():
            os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
            with open(os.path.join(home, path), "w") as f:
                f.write(text)
        if resources:
            path = self.session.temp_path("resources")
            with open(path, "w") as f:
                f.write(resources)
            self.session.run(["xrdb", "-load", path])

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        # A failed row leaves a screenshot and the program's output behind.
        if kind is not None:
            self.session.save_screenshot(self.test.id() + "-" + str(len(self.games)))
            for game in self.games:
                print("\n--- program output ---\n" + game.log()[-3000:])
        for game in self.games:
            game.end()
        self.session.__exit__(kind, error, trace)

    def start(self):
        game = self.session.start_game(self.test.options.program, **self.environment)
        self.games.append(game)
        return game

    def window(self, title, game):
        xid = self.session.wait_window(title, game.pid)
        # Its place settles once the window manager has framed it and the
        # program has checked that place.
        wait_for("the window to be drawn", lambda: self.session.client_geometry(xid)[2] > 1)
        time.sleep(0.5)
        return xid

    def client(self, xid):
        return self.session.client_geometry(xid)

    def frame(self, xid):
        x, y, width, height = self.client(xid)
        left, right, top, bottom = self.session.frame_extents(xid)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def shot(self, rect):
        return crop(self.session.screenshot(), rect)

    def board_shows_numbers(self, client, factor):
        """Whether the tiles show the numbers of a starting layout: fifteen
        tiles with text on their blue face."""
        picture = self.session.screenshot()
        numbered = 0
        for cell in range(1, 17):
            x, y, width, height = absolute(client, scaled(tile_rect(cell), factor))
            inner = [picture.pixel(x + i, y + j) for i in range(width // 4, 3 * width // 4)
                     for j in range(height // 4, 3 * height // 4)]
            numbered += any(distance(p, BLUE) > 200 for p in inner)
        return numbered == 15

    def play_by_enter(self, xid, factor):
        self.session.activate(xid)
        self.session.key("Return")
        client = self.client(xid)
        wait_for("the tiles' numbers", lambda: self.board_shows_numbers(client, factor), timeout=5)

    def open_dialog(self, main, game, factor):
        self.session.click_at(*centre(absolute(self.client(main), scaled(OPTION2, factor))), repeat=2)
        return self.window(DIALOG_TITLE, game)


class DesktopSettingsTest(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        cls.plain = None

    def seen(self, desktop):
        """What a run of the game shows: the main window and the dialog,
        their pictures, and the error box that Enter on an empty entry brings,
        with its picture. Enter starts a game on the way."""
        game = desktop.start()
        main = desktop.window(MAIN_TITLE, game)
        client = desktop.client(main)
        factor = client[2] / MAIN_DESIGNED[2]
        main_picture = desktop.shot(client)
        desktop.play_by_enter(main, factor)
        dialog = desktop.open_dialog(main, game, factor)
        dialog_client = desktop.client(dialog)
        # The entry's text cursor blinks: a picture with it, one without.
        dialog_pictures = set()
        wait_for("the text cursor on and off", lambda: dialog_pictures.add(desktop.shot(dialog_client))
                 or len(dialog_pictures) == 2, timeout=5)
        desktop.session.activate(dialog)
        desktop.session.key("Return")
        box = desktop.window(ERROR_TITLE, game)
        box_picture = desktop.shot(desktop.client(box))
        return {"factor": factor, "main": main_picture, "dialog": dialog_pictures, "box": box_picture,
                "main client": client, "dialog client": dialog_client}

    def plain_session(self):
        if DesktopSettingsTest.plain is None:
            with Desktop(self) as desktop:
                DesktopSettingsTest.plain = self.seen(desktop)
        return DesktopSettingsTest.plain

    def assertPictureEqual(self, seen, plain, name):
        """Compared whole, not pixel by pixel, for a short message; the two
        are left behind as pictures where they differ."""
        if seen == plain:
            return
        if self.options.artifacts:
            os.makedirs(self.options.artifacts, exist_ok=True)
            for which, picture in (("seen", seen), ("plain", plain)):
                for i, one in enumerate(picture if isinstance(picture, set) else [picture]):
                    save(one, os.path.join(self.options.artifacts, "%s-%s-%d.ppm" % (name.replace(" ", "_"), which, i)))
        self.fail("the %s differs from a plain session's" % name)

    def assertReadable(self, picture):
        """The message's text stands out from the box at 4.5:1 or more."""
        height, width = len(picture), len(picture[0])
        background = collections.Counter(p for row in picture for p in row).most_common(1)[0][0]
        # The message, right of the icon and above the button.
        text = [picture[y][x] for y in range(height // 2) for x in range(width // 4, width)]
        best = max(contrast(p, background) for p in text)
        self.assertGreaterEqual(best, 4.5, "the message's text on %r" % (background,))

    def assertNoTextAtEdges(self, picture, factor, controls):
        """No caption runs into its control's edge: the control's outermost
        columns inside its frame hold no pixel of its text colour."""
        for name, rect, colour, sides in controls:
            x, y, width, height = scaled(rect, factor)
            inset = round(3 * factor)
            columns = []
            if "left" in sides:
                columns += [x + inset, x + inset + 1]
            if "right" in sides:
                columns += [x + width - 1 - inset, x + width - 2 - inset]
            touching = [(cx, cy) for cx in columns for cy in range(y + inset, y + height - inset)
                        if distance(picture[cy][cx], colour) < 150]
            with self.subTest(control=name):
                self.assertEqual(touching, [], "text pixels at the edge")

    def test_desktop_settings_keep_the_designed_game(self):
        plain = self.plain_session()
        self.assertEqual(plain["main client"], MAIN_DESIGNED)
        self.assertReadable(plain["box"])
        for name, environment, files, resources in DESKTOPS:
            with self.subTest(desktop=name):
                with Desktop(self, environment, files, resources) as desktop:
                    seen = self.seen(desktop)
                self.assertReadable(seen["box"])
                if seen["factor"] == 1:
                    # Compared whole, not pixel by pixel, for a short message.
                    for part in ("main", "dialog", "box"):
                        self.assertPictureEqual(seen[part], plain[part], "%s %s" % (name, part))
                    continue
                self.assertNoTextAtEdges(seen["main"], seen["factor"], (
                    ("Играть", PLAY, BLACK, ("left", "right")),
                    ("Выйти", EXIT, BLACK, ("left", "right")),
                    ("Без времени ", OPTION1, BLACK, ("right",)),
                    ("На время", OPTION2, BLACK, ("right",)),
                    ("Удачи", LABEL1, BLUE, ("left", "right")),
                ))
                for picture in seen["dialog"]:
                    self.assertNoTextAtEdges(picture, seen["factor"], (
                        ("МИН", MIN_LABEL, BLUE, ("left", "right")),
                        ("ОК", OK, BLACK, ("left", "right")),
                    ))


def qt6ct_conf(custom_palette, style="Fusion", scheme="/usr/share/qt6ct/colors/darker.conf"):
    return ("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=%s\nstyle=%s\n"
            % (scheme, "true" if custom_palette else "false", style))


QT6CT_CONF = ".config/qt6ct/qt6ct.conf"
# A scheme of the user's own, in qt6ct's folder, which it watches.
QT6CT_SCHEME = ".config/qt6ct/mine.conf"


def qt6ct_scheme(source):
    with open(source) as f:
        return f.read()


def dpi(value):
    return {"Xft/DPI": value * 1024, "Net/ThemeName": "Adwaita"}


# Plasma's colour schemes as Plasma applies one: the scheme's groups copied
# into kdeglobals, and then the palette's change announced on the session
# bus (KDE's platform theme reads kdeglobals again at that signal alone).
PLASMA_SCHEMES = "/usr/share/color-schemes/%s.colors"
KDEGLOBALS = ".config/kdeglobals"
PLASMA_PALETTE_CHANGED = ("/KGlobalSettings", "org.kde.KGlobalSettings.notifyChange", "int32:0", "int32:0")


def plasma_scheme(name):
    path = PLASMA_SCHEMES % name
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


def kde_platform_theme():
    """Plasma 6's platform theme for this toolkit (Qt 6), where installed."""
    return glob.glob("/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so")


# name, environment, files at start, XSETTINGS at start (None: no manager),
# then the change: files rewritten, XSETTINGS announced (None: none) and a
# signal sent on the session bus (None: none); and how long the platform
# theme takes to read it (qt6ct reads its folder 3 s after it changes).
LIVE_CHANGES = (
    ("qt6ct custom palette turned on", {"QT_QPA_PLATFORMTHEME": "qt6ct"},
     {QT6CT_CONF: qt6ct_conf(False)}, None, {QT6CT_CONF: qt6ct_conf(True)}, None, None, 4.5),
    ("qt6ct scheme file edited", {"QT_QPA_PLATFORMTHEME": "qt6ct"},
     {QT6CT_CONF: qt6ct_conf(True, scheme="~/" + QT6CT_SCHEME),
      QT6CT_SCHEME: qt6ct_scheme("/usr/share/qt6ct/colors/airy.conf")}, None,
     {QT6CT_SCHEME: qt6ct_scheme("/usr/share/qt6ct/colors/darker.conf")}, None, None, 4.5),
    ("qt6ct style Fusion to Windows", {"QT_QPA_PLATFORMTHEME": "qt6ct"},
     {QT6CT_CONF: qt6ct_conf(False)}, None, {QT6CT_CONF: qt6ct_conf(False, style="Windows")}, None, None, 4.5),
    ("GTK theme Adwaita to dark, gtk3 theme", {"QT_QPA_PLATFORMTHEME": "gtk3"}, {}, dpi(96), {},
     {"Xft/DPI": 96 * 1024, "Net/ThemeName": "Adwaita-dark"}, None, 1.5),
    ("Xft/DPI 96 to 144, gtk3 theme", {"QT_QPA_PLATFORMTHEME": "gtk3"}, {}, dpi(96), {}, dpi(144), None, 1.0),
    ("Xft/DPI 96 to 144, qt6ct", {"QT_QPA_PLATFORMTHEME": "qt6ct"}, {QT6CT_CONF: qt6ct_conf(False)}, dpi(96),
     {}, dpi(144), None, 1.0),
    ("Plasma colour scheme Breeze to Breeze Dark", {"QT_QPA_PLATFORMTHEME": "kde"},
     {KDEGLOBALS: plasma_scheme("BreezeLight")}, None, {KDEGLOBALS: plasma_scheme("BreezeDark")}, None,
     PLASMA_PALETTE_CHANGED, 1.0),
)

# The states a change meets the game in, in the order one game goes through them.
STATES = ("at rest", "a board laid out", "the dialog up", "a box up")

# Desktop settings that the gtk3 theme listens for, flipped between two
# values again and again, as a settings panel's slider dragged sends them:
# name, environment, the settings at start, the other values.
BURSTS = (
    ("Gtk/FontName DejaVu Sans 10 and DejaVu Serif 14, gtk3 theme", {"QT_QPA_PLATFORMTHEME": "gtk3"},
     {"Gtk/FontName": "DejaVu Sans 10"}, {"Gtk/FontName": "DejaVu Serif 14"}),
    ("Net/IconThemeName hicolor and Adwaita, gtk3 theme", {"QT_QPA_PLATFORMTHEME": "gtk3"},
     {"Net/IconThemeName": "hicolor"}, {"Net/IconThemeName": "Adwaita"}),
    ("Gtk/CursorThemeSize and Xcursor/size 24 and 48, gtk3 theme", {"QT_QPA_PLATFORMTHEME": "gtk3"},
     {"Gtk/CursorThemeSize": 24, "Xcursor/size": 24}, {"Gtk/CursorThemeSize": 48, "Xcursor/size": 48}),
)
BURST_CHANGES = 50
BURST_SECONDS = 5.0
# Once the changes stop, the game goes back to waiting: over the next two
# seconds it takes less than 1 % of a processor (a loop that kept redoing
# the change would take nearly all of one).
IDLE_SECONDS = 2.0
IDLE_SHARE = 0.01


def cpu_seconds(pid):
    """The processor time a process has taken so far, all its threads, from
    /proc/PID/stat (utime and stime, in clock ticks)."""
    with open("/proc/%d/stat" % pid) as f:
        # The fields after the command's name, which is in parentheses and
        # may hold blanks: the state is the 3rd field, utime the 14th.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class LiveChangeTest(harness.SessionTestCase):
    """A desktop's setting changed while the game runs, in each state, leaves
    every window as a fresh start under the new setting shows it, pixel for
    pixel, places and sizes too; changed back, as it was."""

    def write_files(self, desktop, files):
        home = desktop.session.env["HOME"]
        for path, text in files.items():
            # Written whole and renamed into place, as editors and qt6ct's
            # own tool save, so that a watcher of the folder sees the change.
            full = os.path.join(home, path)
            with open(full + ".new", "w") as f:
                f.write(text)
            os.rename(full + ".new", full)

    def pointer_away(self, desktop):
        """Nothing hovered: the pointer in the screen's corner, away from
        every window at every scale."""
        desktop.session.run(["xdotool", "mousemove", "0", "0"])

    def pictures(self, desktop, windows):
        """Each window's client geometry and picture; the dialog's entry with
        its text cursor on and off, while no box stands over it."""
        self.pointer_away(desktop)
        time.sleep(0.3)
        seen = {}
        for name, xid in windows.items():
            client = desktop.client(xid)
            if name == "dialog" and "box" in windows:
                # The box stands over it: its place and size alone.
                seen[name] = (client, None)
            elif name == "dialog":
                caret = set()
                wait_for("the text cursor on and off", lambda: caret.add(desktop.shot(client))
                         or len(caret) == 2, timeout=5)
                seen[name] = (client, frozenset(caret))
            else:
                seen[name] = (client, desktop.shot(client))
        return seen

    def enter_state(self, desktop, game, state, windows):
        """Takes the game from the state before to `state`; the windows that
        show then."""
        main = windows.get("main")
        if state == "a board laid out":
            desktop.session.activate(main)
            desktop.session.key("Return")
            time.sleep(0.5)
        elif state == "the dialog up":
            factor = desktop.client(main)[2] / MAIN_DESIGNED[2]
            dialog = desktop.open_dialog(main, game, factor)
            return {"dialog": dialog}
        elif state == "a box up":
            desktop.session.activate(windows["dialog"])
            desktop.session.key("Return")
            return {"dialog": windows["dialog"], "box": desktop.window(ERROR_TITLE, game)}
        return windows

    def assertSame(self, seen, expected, what):
        """The same windows at the same places and sizes, and pixel for
        pixel the same pictures."""
        self.assertEqual(sorted(seen), sorted(expected), what)
        for name in seen:
            self.assertEqual(seen[name][0], expected[name][0], "%s: the %s's client area" % (what, name))
            if seen[name][1] != expected[name][1]:
                if self.options.artifacts:
                    os.makedirs(self.options.artifacts, exist_ok=True)
                    for which, pictures in (("seen", seen), ("expected", expected)):
                        picture = pictures[name][1]
                        for i, one in enumerate(picture if isinstance(picture, frozenset) else [picture]):
                            save(one, os.path.join(self.options.artifacts, "%s-%s-%s-%d.ppm" % (
                                re.sub(r"\W+", "_", what), name, which, i)))
                self.fail("%s: the %s's picture differs" % (what, name))

    def test_each_change_in_each_state_as_a_fresh_start(self):
        for name, environment, files, xsettings, changed_files, changed_xsettings, signal, delay in LIVE_CHANGES:
            theme = environment.get("QT_QPA_PLATFORMTHEME")
            with self.subTest(change=name):
                if theme == "qt6ct" and not os.path.exists("/usr/bin/qt6ct"):
                    self.skipTest("qt6ct is not installed")
                if theme == "kde" and not kde_platform_theme():
                    self.skipTest("no KDE platform theme for Qt 6 (plasma-integration of Plasma 6)"
                                  " is installed")
                self.meet_change(name, environment, files, xsettings, changed_files, changed_xsettings,
                                 signal, delay)

    def meet_change(self, name, environment, files, xsettings, changed_files, changed_xsettings, signal,
                    delay):
        with Desktop(self, environment, files) as desktop:
            manager = harness.XSettings(desktop.session, xsettings) if xsettings is not None else None

            def change(new):
                self.write_files(desktop, changed_files if new else files)
                if manager:
                    manager.set(changed_xsettings if new else xsettings)
                if signal:
                    desktop.session.run(["dbus-send", "--session", "--type=signal", *signal])
                time.sleep(delay)

            # One game meets the change in each state, and the change back.
            self.pointer_away(desktop)
            game = desktop.start()
            windows = {"main": desktop.window(MAIN_TITLE, game)}
            live = {}
            for state in STATES:
                windows = self.enter_state(desktop, game, state, windows)
                before = self.pictures(desktop, windows)
                change(True)
                live[state] = self.pictures(desktop, windows)
                change(False)
                self.assertSame(self.pictures(desktop, windows), before,
                                "%s, changed back with %s" % (name, state))
            game.end()
            # A fresh start under the new settings, through the same states.
            self.write_files(desktop, changed_files)
            if manager:
                manager.set(changed_xsettings)
            time.sleep(delay)
            game = desktop.start()
            windows = {"main": desktop.window(MAIN_TITLE, game)}
            for state in STATES:
                windows = self.enter_state(desktop, game, state, windows)
                fresh = self.pictures(desktop, windows)
                # The layout is drawn at random among three: Play again
                # until it is the one the first game had.
                for _ in range(20):
                    if state != "a board laid out" or fresh == live[state]:
                        break
                    desktop.session.key("Return")
                    fresh = self.pictures(desktop, windows)
                self.assertSame(live[state], fresh, "%s, with %s" % (name, state))

    def test_many_changes_in_a_row_leave_the_game_idle_silent_and_answering(self):
        """After each burst of changes the game waits without taking the
        processor, has printed nothing, and lays out a board at Play."""
        for name, environment, first, second in BURSTS:
            with self.subTest(change=name):
                with Desktop(self, environment) as desktop:
                    self.meet_burst(desktop, name, first, second)

    def meet_burst(self, desktop, name, first, second):
        manager = harness.XSettings(desktop.session, {**dpi(96), **first})
        self.pointer_away(desktop)
        game = desktop.start()
        main = desktop.window(MAIN_TITLE, game)
        printed = len(game.log())
        started = cpu_seconds(game.pid)
        for change in range(BURST_CHANGES):
            manager.set({**dpi(96), **(second if change % 2 == 0 else first)})
            time.sleep(BURST_SECONDS / BURST_CHANGES)
        before = cpu_seconds(game.pid)
        time.sleep(IDLE_SECONDS)
        share = (cpu_seconds(game.pid) - before) / IDLE_SECONDS
        # What the changes took, said: a setting the game does not hear
        # takes it nothing.
        print("%s: %.2f s of a processor during %d changes, %.2f %% of one over the %g s after"
              % (name, before - started, BURST_CHANGES, 100 * share, IDLE_SECONDS), flush=True)
        self.assertLess(share, IDLE_SHARE, "%s: the game keeps busy after the changes" % name)
        self.assertEqual(game.log()[printed:], "", "%s: the game printed during the changes" % name)
        # Play lays out a board: the game still answers.
        client = desktop.client(main)
        desktop.session.click_at(*centre(absolute(client, PLAY)))
        wait_for("the tiles' numbers after %s" % name, lambda: desktop.board_shows_numbers(client, 1), timeout=5)


# Screens smaller than the designed places, and one that shrinks under the game.
SCREENS = ((320, 240), (640, 480), (1024, 768))


class SmallScreenTest(harness.SessionTestCase):

    def assertOnScreen(self, desktop, xid, screen):
        x, y, width, height = desktop.frame(xid)
        self.assertGreaterEqual(x, 0)
        self.assertGreaterEqual(y, 0)
        self.assertLessEqual(x + width, screen[0])
        self.assertLessEqual(y + height, screen[1])

    def assertPlayable(self, desktop, game, main, screen):
        """Every control of both windows on the screen, and each kind of
        them answers a click: Play lays out the tiles, a tile moves, the
        timed option opens the dialog, whose OK takes an entry, and Exit
        ends the game."""
        self.assertOnScreen(desktop, main, screen)
        client = desktop.client(main)
        desktop.session.click_at(*centre(absolute(client, PLAY)))
        wait_for("the tiles' numbers", lambda: desktop.board_shows_numbers(client, 1), timeout=5)
        # Every starting layout has its blank in cell 16, and 15 beside it.
        before = desktop.shot(absolute(client, tile_rect(16)))
        desktop.session.click_at(*centre(absolute(client, tile_rect(15))))
        wait_for("the tile to move", lambda: desktop.shot(absolute(client, tile_rect(16))) != before, timeout=5)
        dialog = desktop.open_dialog(main, game, 1)
        self.assertOnScreen(desktop, dialog, screen)
        dialog_client = desktop.client(dialog)
        desktop.session.click_at(*centre(absolute(dialog_client, TEXT1)))
        desktop.session.type_text("1")
        desktop.session.click_at(*centre(absolute(dialog_client, OK)))
        wait_for("the dialog to close", lambda: desktop.session.window_gone(dialog), timeout=5)
        main = desktop.window(MAIN_TITLE, game)
        self.assertOnScreen(desktop, main, screen)
        desktop.session.click_at(*centre(absolute(desktop.client(main), EXIT)))
        self.assertExitsWithZero(game)
        return client, dialog_client

    def test_every_control_is_on_the_screen_and_answers(self):
        for screen in SCREENS:
            with self.subTest(screen=screen):
                with Desktop(self, screen=screen) as desktop:
                    game = desktop.start()
                    main = desktop.window(MAIN_TITLE, game)
                    client, dialog_client = self.assertPlayable(desktop, game, main, screen)
                # Where the designed places fit, the windows keep them.
                if screen != (320, 240):
                    self.assertEqual(client, MAIN_DESIGNED)
                    self.assertEqual(dialog_client, DIALOG_DESIGNED)

    def test_a_screen_shrunk_under_the_game(self):
        with Desktop(self) as desktop:
            self.shrink_under(desktop)

    def shrink_under(self, desktop):
        game = desktop.start()
        main = desktop.window(MAIN_TITLE, game)
        self.assertEqual(desktop.client(main), MAIN_DESIGNED)
        run = desktop.session.run
        run(["xrandr", "--newmode", "400x300", "10", "400", "401", "402", "403", "300", "301", "302", "303"])
        run(["xrandr", "--addmode", "screen", "400x300"])
        run(["xrandr", "--output", "screen", "--mode", "400x300", "--fb", "400x300"])
        wait_for("the window to come onto the screen",
                 lambda: desktop.frame(main)[0] + desktop.frame(main)[2] <= 400
                 and desktop.frame(main)[1] + desktop.frame(main)[3] <= 300, timeout=5)
        self.assertPlayable(desktop, game, main, (400, 300))


if __name__ == "__main__":
    harness.main()
