#!/usr/bin/python3
"""What the game takes in as it starts: the files it reads, whatever stands
in their place, and the toolkit's scale factors from the environment,
whatever their values. The game starts as usual every time, or as it would
without what it cannot use, and says so in one line."""

import contextlib
import ctypes
import math
import os
import shutil
import signal
import struct
import time

import harness
from harness import MAIN_CLIENT, MAIN_TITLE

# Far beyond a start's usual tenth of a second; a file that blocks, or a
# scale the toolkit cannot draw at, held the window for ever.
STARTS = 15.0
GONE = 5.0
# A start that gives up on a session bus that does not answer: its deadline
# and the start itself, with room for a loaded machine.
BUS_GIVEN_UP = 3.0

# The files the game reads at start: its bold face (the regular one only in
# place of a bold one it cannot read), in its data folder, and the toolkit's
# Russian texts, in the toolkit's folder of translations (which a
# copy of the installed tree moves, by a qt.conf beside the program, to a
# folder of its own). Every other file it opens at start belongs to the
# system and its libraries.
START_FILES = (
    ("data", "fonts/ComicRelief-Bold.ttf"),
    ("translations", "qtbase_ru.qm"),
)


def make_pipe(path):
    os.mkfifo(path)


def make_folder(path):
    os.mkdir(path)


STAND_INS = (("a named pipe", make_pipe), ("a folder", make_folder))


def qt_paths():
    """The toolkit's folders, as its qtpaths tool (qt6-base-dev-tools) gives them."""
    out = harness.qt_query("--query")
    return dict(line.split(":", 1) for line in out.splitlines() if ":" in line)


class Copy:
    """A copy of the installed tree whose program reads the toolkit's
    translations from a folder of the copy."""

    def __init__(self, test, name):
        options = test.options
        self.root = test.session.temp_path("stage-" + name)
        shutil.copytree(options.stage, self.root, symlinks=True)
        test.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.program = os.path.join(self.root, options.bindir, "kvadrilo")
        self.folders = {"data": os.path.join(self.root, options.datadir, "kvadrilo"),
                        "translations": os.path.join(self.root, "qt-translations")}
        paths = qt_paths()
        os.mkdir(self.folders["translations"])
        shutil.copy(os.path.join(paths["QT_INSTALL_TRANSLATIONS"], "qtbase_ru.qm"),
                    self.folders["translations"])
        self.qt_conf = os.path.join(self.root, options.bindir, "qt.conf")
        with open(self.qt_conf, "w") as f:
            f.write("[Paths]\n")
            for key, query in (("Prefix", "PREFIX"), ("ArchData", "ARCHDATA"), ("Data", "DATA"),
                               ("Libraries", "LIBS"), ("LibraryExecutables", "LIBEXECS"),
                               ("Plugins", "PLUGINS")):
                f.write("%s=%s\n" % (key, paths["QT_INSTALL_" + query]))
            f.write("Translations=%s\n" % self.folders["translations"])

    def path(self, folder, name):
        return os.path.join(self.folders[folder], name)


class OpenWatch:
    """The files opened in some folders (each watched alone, not below it)
    from now on, as inotify reports them."""

    IN_OPEN = 0x20
    IN_ISDIR = 0x40000000

    def __init__(self, folders):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.folders = {}
        for folder in folders:
            wd = self.libc.inotify_add_watch(self.fd, os.fsencode(folder), self.IN_OPEN)
            if wd < 0:
                raise OSError(ctypes.get_errno(), "inotify_add_watch " + folder)
            self.folders[wd] = folder

    def opened(self):
        found = set()
        while True:
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                return found
            pos = 0
            while pos < len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, pos)
                name = data[pos + 16:pos + 16 + length].rstrip(b"\0")
                pos += 16 + length
                if name and not mask & self.IN_ISDIR:
                    found.add(os.path.join(self.folders[wd], os.fsdecode(name)))

    def close(self):
        os.close(self.fd)


class StartTestCase(harness.SessionTestCase):

    def lines_naming(self, game, text):
        return [line for line in game.log().splitlines() if text in line]

    def assertEndsOnEsc(self, game, xid):
        self.session.activate(xid)
        self.session.key("Escape")
        self.assertEqual(game.wait_exit(GONE), 0, "exit code")


class BusTestCase(StartTestCase):

    def board_pixels(self, xid):
        x, y = self.session.client_geometry(xid)[:2]
        picture = self.session.screenshot()
        return [picture.pixel(x + px, y + py)
                for cell in range(1, 17)
                for (left, top, width, height) in [harness.tile_rect(cell)]
                for px in range(left, left + width, 3) for py in range(top, top + height, 3)]

    def play_and_end(self, game, xid):
        # Play lays out the board by a real click, and Esc ends the game.
        blank = self.board_pixels(xid)
        self.session.activate(xid)
        x, y = self.session.client_geometry(xid)[:2]
        self.session.click_at(x + harness.PLAY[0] + harness.PLAY[2] // 2,
                              y + harness.PLAY[1] + harness.PLAY[3] // 2)
        harness.wait_for("the tiles' numbers", lambda: self.board_pixels(xid) != blank, timeout=5)
        self.assertEndsOnEsc(game, xid)


class StartFilesTest(StartTestCase):

    def test_the_table_names_every_file_of_the_game_read_at_start(self):
        copy = Copy(self, "watched")
        folders = [top for top, _, _ in os.walk(copy.root)]
        watch = OpenWatch(folders)
        self.addCleanup(watch.close)
        game, app, main = self.open_main(copy.program)
        # Once the window has answered its first questions, the start's
        # queued work (the faces, the toolkit's texts) is done.
        main.label1.name
        opened = watch.opened() - {copy.program, copy.qt_conf}
        self.assertEqual(sorted(opened), sorted(copy.path(*row) for row in START_FILES))
        self.assertEqual(game.log(), "", "a start with every file in place says nothing")
        self.assertEndsOnEsc(game, main.xid)

    def test_a_named_pipe_or_a_folder_in_place_of_a_file(self):
        for row in START_FILES:
            for stand_in, make in STAND_INS:
                with self.fresh_case(file=row[1], stand_in=stand_in):
                    copy = Copy(self, "%s-%s" % (os.path.basename(row[1]), stand_in.split()[-1]))
                    path = copy.path(*row)
                    os.remove(path)
                    make(path)
                    started = time.monotonic()
                    game, app, main = self.open_main(copy.program)
                    print("%s as %s: the window answers after %.2f s"
                          % (row[1], stand_in, time.monotonic() - started))
                    self.assertLess(time.monotonic() - started, STARTS)
                    self.assertEqual(main.label1.name, "Удачи")
                    self.assertInitialState(main)
                    said = [line for line in game.log().splitlines() if line.startswith("kvadrilo:")]
                    self.assertEqual(len(said), 1, said)
                    self.assertIn("«%s»" % path, said[0])
                    self.assertEndsOnEsc(game, main.xid)


# Variable, value, whether the game refuses it, the scale it then draws at.
SCALES = (
    ("QT_SCALE_FACTOR", "0", True, 1),
    ("QT_SCALE_FACTOR", "-1", True, 1),
    ("QT_SCALE_FACTOR", "1000", True, 1),
    ("QT_SCALE_FACTOR", "abc", True, 1),
    ("QT_SCALE_FACTOR", "", False, 1),
    ("QT_SCALE_FACTOR", "2", False, 2),
    ("QT_SCALE_FACTOR", "1.5", False, 1.5),
    ("QT_SCREEN_SCALE_FACTORS", "0", True, 1),
    ("QT_SCREEN_SCALE_FACTORS", "-1", True, 1),
    ("QT_SCREEN_SCALE_FACTORS", "1000", True, 1),
    ("QT_SCREEN_SCALE_FACTORS", "abc", True, 1),
    ("QT_SCREEN_SCALE_FACTORS", "2;1000", True, 1),
    ("QT_SCREEN_SCALE_FACTORS", "", False, 1),
    ("QT_SCREEN_SCALE_FACTORS", "2", False, 2),
    ("QT_SCREEN_SCALE_FACTORS", "1.5;2", False, 1.5),
)


def scaled(rect, factor):
    # The toolkit rounds halves up.
    return tuple(math.floor(v * factor + 0.5) for v in rect)


class ScaleFactorTest(StartTestCase):

    def test_scale_factors(self):
        for variable, value, refused, factor in SCALES:
            with self.fresh_case(variable=variable, value=value):
                game = self.start_game_with(**{variable: value})
                xid = game.wait_window(MAIN_TITLE, timeout=STARTS)
                harness.wait_for("the window at its place",
                                 lambda: self.at_place(xid, scaled(MAIN_CLIENT, factor), factor),
                                 timeout=5)
                said = self.lines_naming(game, variable)
                if refused:
                    self.assertEqual(len(said), 1, said)
                    self.assertIn("%s=«%s»" % (variable, value), said[0])
                else:
                    self.assertEqual(said, [])
                self.assertEndsOnEsc(game, xid)

    def at_place(self, xid, client, factor):
        """Whether the window's client area is at this place, or where its
        frame is brought the least distance to lie wholly on the screen (at
        twice the size the designed place runs off a 1024 × 768 screen):
        there to a pixel of the toolkit's rounding of scaled places."""
        x, y, width, height = client
        left, right, top, bottom = self.session.frame_extents(xid)
        screen_width, screen_height = self.session.screen
        frame_width, frame_height = width + left + right, height + top + bottom
        frame_x = max(0, min(x - left, screen_width - frame_width))
        frame_y = max(0, min(y - top, screen_height - frame_height))
        seen_x, seen_y, seen_width, seen_height = self.session.client_geometry(xid)
        slack = math.ceil(factor) - 1 if (frame_x, frame_y) != (x - left, y - top) else 0
        return ((seen_width, seen_height) == (width, height)
                and abs(seen_x - left - frame_x) <= slack and abs(seen_y - top - frame_y) <= slack
                and seen_x - left >= 0 and seen_y - top >= 0
                and seen_x - left + frame_width <= screen_width and seen_y - top + frame_height <= screen_height)

    def start_game_with(self, **environment):
        game = self.session.start_game(self.options.program, **environment)
        self.addCleanup(game.end)
        return game


class SessionBusTest(BusTestCase):
    """A session bus that takes connections and never answers, as a hung bus
    daemon does: the game starts, plays and ends as without a session bus,
    and says so in one line that names the bus."""

    def test_a_session_bus_that_never_answers(self):
        # The socket as D-Bus addresses name it: by its path, %-escaped, and
        # in the abstract namespace (where dbus-launch puts its buses).
        folder = self.session.temp_path("")
        cases = (
            ("path", os.path.join(folder, "silent-bus"), "unix:path=%s" % os.path.join(folder, "silent-bus")),
            ("escaped path", os.path.join(folder, "silent bus,1"),
             "unix:path=%s,guid=0123" % os.path.join(folder, "silent%20bus%2c1")),
            ("abstract", "\0kvadrilo-silent-bus-%d" % os.getpid(),
             "unix:abstract=kvadrilo-silent-bus-%d;unix:path=/nonexistent" % os.getpid()),
        )
        for name, socket_name, address in cases:
            with self.fresh_case(address=name):
                server = harness.SilentServer(socket_name)
                self.addCleanup(server.close)
                self.check_silent_bus(server, address)

    def check_silent_bus(self, server, address):
        started = time.monotonic()
        game = self.session.start_game(self.options.program, DBUS_SESSION_BUS_ADDRESS=address)
        xid = game.wait_window(MAIN_TITLE, timeout=STARTS)
        mapped = time.monotonic() - started
        print("the window maps after %.2f s" % mapped)
        self.assertLess(mapped, BUS_GIVEN_UP, "the window maps without waiting for the bus")
        self.assertTrue(server.accepted.is_set(), "the game tries the bus")
        said = game.log().splitlines()
        self.assertEqual(len(said), 1, said)
        self.assertTrue(said[0].startswith("kvadrilo:") and address.split(";")[0] in said[0], said)
        self.play_and_end(game, xid)
        self.assertEqual(game.log().splitlines(), said)



SILENT = "не ответила за 400 мс"
CLOSED = "закрыла соединение"


def children(pid, name):
    """The processes named name that pid started."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/comm" % entry) as f:
                comm = f.read().strip()
        except (OSError, IndexError):
            continue
        if int(fields[1]) == pid and comm == name:
            found.append(int(entry))
    return found


class HungBusTest(BusTestCase):
    """Every way a user's system gives the game a session bus or an
    accessibility bus that takes the connection and then never answers, or
    closes it: the window is drawn at once, Play and Esc answer, and one line
    names the bus and what it did. A bus that nobody listens at costs nothing
    and is not mentioned."""

    def owner_pid(self, name):
        out = self.session.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                "string:" + name]).stdout
        return int(out.split()[-1])

    @contextlib.contextmanager
    def stopped(self, pid):
        os.kill(pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(pid, signal.SIGCONT)

    # Each row: a context that makes the fault and gives the game's
    # environment, the words of the line (None: no line) and the text the
    # line names.

    @contextlib.contextmanager
    def silent_user_bus(self):
        # Unset, libdbus takes the user's bus in the runtime folder, where
        # systemd's user bus lives.
        path = os.path.join(self.session.env["XDG_RUNTIME_DIR"], "bus")
        server = harness.SilentServer(path)
        try:
            yield dict(DBUS_SESSION_BUS_ADDRESS=None), SILENT, "unix:path=" + path, server
        finally:
            server.close()
            os.remove(path)

    @contextlib.contextmanager
    def silent_second_entry(self):
        path = self.session.temp_path("silent-bus")
        server = harness.SilentServer(path)
        try:
            yield (dict(DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus;unix:path=" + path),
                   SILENT, "unix:path=" + path, server)
        finally:
            server.close()
            os.remove(path)

    @contextlib.contextmanager
    def stalled_tcp(self):
        server = harness.SilentServer(None)
        address = "tcp:host=127.0.0.1,port=%d" % server.port
        try:
            yield dict(DBUS_SESSION_BUS_ADDRESS=address), SILENT, address, server
        finally:
            server.close()

    @contextlib.contextmanager
    def closing_bus(self):
        path = self.session.temp_path("closing-bus")
        server = harness.SilentServer(path, closing=True)
        try:
            yield dict(DBUS_SESSION_BUS_ADDRESS="unix:path=" + path), CLOSED, "unix:path=" + path, server
        finally:
            server.close()
            os.remove(path)

    @contextlib.contextmanager
    def nobody_listens(self):
        yield dict(DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus"), None, None, None

    @contextlib.contextmanager
    def stopped_accessibility_bus(self):
        # The session's accessibility bus, started through the service on a
        # healthy session bus, then its daemon stopped.
        address = self.session.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"]).stdout.decode().strip()
        daemons = children(self.owner_pid("org.a11y.Bus"), "dbus-daemon")
        self.assertEqual(len(daemons), 1, "the accessibility bus's daemon")
        with self.stopped(daemons[0]):
            yield {}, SILENT, address.split(";")[0], None

    @contextlib.contextmanager
    def stopped_accessibility_service(self):
        # The toolkit asks the service whether assistive technology is on.
        with self.stopped(self.owner_pid("org.a11y.Bus")):
            yield dict(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None), SILENT, "org.a11y.Bus", None

    @contextlib.contextmanager
    def stopped_accessibility_service_always_on(self):
        # Told that it is always on, the toolkit asks the service only for
        # the bus's address, without waiting: nothing is given up.
        with self.stopped(self.owner_pid("org.a11y.Bus")):
            yield {}, None, None, None

    @contextlib.contextmanager
    def silent_accessibility_bus_named(self):
        path = self.session.temp_path("silent-a11y-bus")
        server = harness.SilentServer(path)
        try:
            yield dict(AT_SPI_BUS_ADDRESS="unix:path=" + path), SILENT, "unix:path=" + path, server
        finally:
            server.close()
            os.remove(path)

    def test_buses_that_hang_close_or_are_not_there(self):
        # The stopped daemons last: this test reads the accessibility tree
        # through the same buses.
        for name, fault in (("DBUS_SESSION_BUS_ADDRESS unset, $XDG_RUNTIME_DIR/bus silent",
                             self.silent_user_bus),
                            ("a list whose second entry is silent", self.silent_second_entry),
                            ("tcp:, a listener that stalls", self.stalled_tcp),
                            ("a bus that closes each connection", self.closing_bus),
                            ("a bus that nobody listens at", self.nobody_listens),
                            ("AT_SPI_BUS_ADDRESS silent", self.silent_accessibility_bus_named),
                            ("the accessibility bus's daemon stopped", self.stopped_accessibility_bus),
                            ("the accessibility service stopped", self.stopped_accessibility_service),
                            ("the accessibility service stopped, QT_LINUX_ACCESSIBILITY_ALWAYS_ON:"
                             " given up though the toolkit never waits for it",
                             self.stopped_accessibility_service_always_on)):
            with self.fresh_case(bus=name), fault() as (environment, words, named, server):
                started = time.monotonic()
                game = self.session.start_game(self.options.program, **environment)
                xid = game.wait_window(MAIN_TITLE, timeout=STARTS)
                # Longer than the toolkit's 25 s for a call that gets no reply.
                harness.wait_for("the window drawn", lambda: len(set(self.board_pixels(xid))) > 1,
                                 timeout=30)
                drawn = time.monotonic() - started
                print("%s: the window is drawn after %.2f s" % (name, drawn))
                self.assertLess(drawn, BUS_GIVEN_UP, "the window is drawn without waiting for the bus")
                if server:
                    self.assertTrue(server.accepted.is_set(), "the game tries the bus")
                said = game.log().splitlines()
                if words is None:
                    self.assertEqual(said, [])
                else:
                    self.assertEqual(len(said), 1, said)
                    self.assertTrue(said[0].startswith("kvadrilo:") and words in said[0] and named in said[0],
                                    said)
                self.play_and_end(game, xid)
                self.assertEqual(game.log().splitlines(), said)


if __name__ == "__main__":
    harness.main()
