"""Drives the installed game as a player would.

A Session gives one test program its own X server (Xvfb), window manager
(openbox), D-Bus session with the accessibility bus, and sound server
(PulseAudio, or PipeWire's server for PulseAudio's clients) with a null sink, all under a private temporary home and runtime folder, so
that tests can run side by side. Input goes through xdotool (real pointer and
key events), widgets are found and read through AT-SPI, geometry comes from
xwininfo and pixels from screenshots of the root window.

Every process started here carries a marker in its environment; when the
session ends, whatever still carries it (also services that D-Bus started)
is ended by its process id.
"""

import argparse
import contextlib
import ctypes
import os
import re
import resource
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

MAIN_TITLE = "Квадрило v1.2"
WIN_TITLE = "ПОБЕДА!"
WIN_TEXT = "Поздравляю! Вы победили!"
DIALOG_TITLE = "Введите время игры"
SOUND_FILE = os.path.join("drive_c", "Program Files", "Plus!", "THEMES",
                          "Бейсбол - восклицание.wav")


def _designed_rectangles():
    """The designed rectangles of tests/designed.h, the unit tests' too, as
    {"form1.Window": (left, top, width, height), ...}, and its tile pitch."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "designed.h")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rectangles, form = {}, None
    for line in text.splitlines():
        opened = re.match(r"namespace (form\d+) \{", line)
        if opened:
            form = opened.group(1)
        found = re.match(r"inline const QRect (\w+)\((\d+), (\d+), (\d+), (\d+)\);", line)
        if found:
            rectangles["%s.%s" % (form, found.group(1))] = tuple(int(v) for v in found.groups()[1:])
    pitch = int(re.search(r"TilePitch = (\d+);", text).group(1))
    return rectangles, pitch


_DESIGNED, _TILE_PITCH = _designed_rectangles()
# The main window's client area and controls, in pixels at a scale of 1,
# the controls relative to the client area.
MAIN_CLIENT = _DESIGNED["form1.Window"]
DIALOG_CLIENT = _DESIGNED["form3.Window"]
TILE_SIZE = _DESIGNED["form1.Tile1"][2]
PLAY = _DESIGNED["form1.Command17"]
EXIT = _DESIGNED["form1.Command18"]
OPTION1 = _DESIGNED["form1.Option1"]
OPTION2 = _DESIGNED["form1.Option2"]
LABEL1 = _DESIGNED["form1.Label1"]
# Where the timed game puts its labels: "Осталось", the seconds, "секунд".
TIMED_LABEL2 = _DESIGNED["form1.Label2Timed"]
TIMED_LABEL1 = _DESIGNED["form1.Label1Timed"]
TIMED_LABEL3 = _DESIGNED["form1.Label3Timed"]


# PipeWire's null sink, in the daemon's own configuration: a sink that
# drives its own clock, for a machine without sound hardware.
PIPEWIRE_NULL_SINK = """context.objects = [
    { factory = adapter
      args = {
          factory.name = support.null-audio-sink
          node.name = nullsink
          node.description = nullsink
          media.class = Audio/Sink
          audio.position = [ FL FR ]
          monitor.channel-volumes = true
          node.driver = true
      }
    }
]
"""


def tile_rect(cell):
    column, row = (cell - 1) % 4, (cell - 1) // 4
    left, top, width, height = _DESIGNED["form1.Tile1"]
    return (left + _TILE_PITCH * column, top + _TILE_PITCH * row, width, height)


def tile_description(cell):
    return "ряд %d, столбец %d" % ((cell - 1) // 4 + 1, (cell - 1) % 4 + 1)


# The three starting layouts, cells 1..16 row by row, "" for the blank.
def _layout(text):
    return tuple("" if v == "_" else v for v in text.split())


LAYOUTS = (
    _layout("10 2 4 12  13 9 11 7  14 3 8 15  5 6 1 _"),
    _layout("11 3 5 13  15 10 12 8  1 4 9 14  6 7 2 _"),
    _layout("12 4 6 14  2 11 13 9  15 5 10 1  7 8 3 _"),
)
BLANK_BOARD = ("",) * 16
# What a blank tile (a tile with no caption) is called on the accessibility
# bus, so that a screen reader has something to say of it.
BLANK_NAME = "пусто"
SOLVED_BOARD = tuple(str(n) for n in range(1, 16)) + ("",)

# Cells to click in turn to solve each starting layout, as
# solve_layouts.py finds them.
SOLUTIONS = (
    (12, 11, 7, 6, 10, 14, 15, 11, 7, 6, 10, 14, 13, 9, 5, 6, 10, 14, 13, 9, 10, 11, 12, 8, 4, 3,
     2, 6, 5, 1, 2, 3, 7, 11, 12, 8, 7, 6, 5, 9, 10, 6, 7, 11, 15, 16),
    (12, 11, 10, 6, 2, 3, 4, 8, 7, 3, 2, 6, 7, 11, 15, 14, 10, 6, 2, 3, 7, 11, 12, 8, 4, 3, 7, 6,
     5, 9, 10, 11, 15, 14, 13, 9, 10, 6, 2, 1, 5, 6, 2, 3, 7, 11, 10, 14, 15, 16, 12, 8, 7, 6,
     10, 14, 15, 11, 7, 8, 12, 16),
    (15, 14, 13, 9, 10, 11, 7, 8, 12, 16, 15, 14, 13, 9, 10, 11, 15, 14, 10, 6, 7, 8, 12, 11, 10,
     9, 13, 14, 10, 6, 7, 3, 2, 1, 5, 6, 7, 3, 4, 8, 7, 3, 2, 1, 5, 9, 10, 11, 7, 3, 4, 8, 12, 16,
     15, 11, 7, 8, 12, 11, 10, 14, 15, 16),
)


def adjacent(a, b):
    """Cells that share a side."""
    (ra, ca), (rb, cb) = divmod(a - 1, 4), divmod(b - 1, 4)
    return abs(ra - rb) + abs(ca - cb) == 1


def slide(board, cell):
    """The board after a click on cell: a tile beside the blank moves into it."""
    board = list(board)
    blank = board.index("") + 1
    if board[cell - 1] and adjacent(cell, blank):
        board[blank - 1], board[cell - 1] = board[cell - 1], ""
    return tuple(board)


def qt_query(*arguments):
    """What the toolkit's qtpaths tool (qt6-base-dev-tools) answers to
    `arguments`, as text."""
    tool = shutil.which("qtpaths6") or "/usr/lib/qt6/bin/qtpaths"
    return subprocess.run([tool, *arguments], capture_output=True, text=True, check=True).stdout


def moved_along(place, start, way):
    """Whether a window dragged by `way` (right and down, in pixels) from
    `start` has gone that way: at least half of it on each axis, and no
    further than the pointer went."""
    moved = (place[0] - start[0], place[1] - start[1])
    return all(length // 2 <= step <= length for step, length in zip(moved, way))


class Timeout(AssertionError):
    pass


class Ended(AssertionError):
    """What a wait is for can no longer come: wait_for gives up at once."""


def wait_for(what, probe, timeout=15.0, interval=0.05):
    """Polls probe() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Ended:
            raise
        except Exception as error:  # the thing may not exist yet
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise Timeout("timed out after %.1f s waiting for %s (last: %r)" % (timeout, what, last))
        time.sleep(interval)


# --- processes ---------------------------------------------------------------

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_test():
    # A test killed outright takes its servers with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def no_core_dumps():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def _game_preexec(address_space=None):
    _die_with_test()
    no_core_dumps()
    if address_space:
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))


def _marked_pids(marker):
    needle = marker.encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if needle in f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


def _end(process, timeout=5.0):
    """Ends a process this session started: SIGTERM, then SIGKILL."""
    if process is None or process.poll() is not None:
        return
    try:
        process.terminate()
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)
    except ProcessLookupError:
        pass


class Game:
    """One run of the program."""

    def __init__(self, session, process, log_path):
        self.session = session
        self.process = process
        self.pid = process.pid
        self.log_path = log_path

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, once the program has ended by itself."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the program did not end within %.0f s" % timeout) from None

    def wait_window(self, title, timeout=15.0):
        """The program's visible X window with this title; fails at once
        when the program ends first."""
        def probe():
            if not self.running():
                raise Ended("the program ended with %d before showing %r"
                            % (self.process.returncode, title))
            return self.session.find_windows(title, self.pid)
        return wait_for("the window " + title, probe, timeout)[0]

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def end(self):
        _end(self.process)


class Session:
    """Private X, window manager, D-Bus/AT-SPI and sound server for one test program."""

    def __init__(self, artifacts=None, screen=(1024, 768), sound_server="pulseaudio"):
        self.artifacts = artifacts
        self.screen = screen
        self.sound_server = sound_server
        self.processes = []
        self.games = []
        self.tmp = None

    # -- start and stop --

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self.tmp = tempfile.mkdtemp(prefix="kvadrilo-e2e-")
        self.marker = "KVADRILO_E2E_SESSION=" + self.tmp
        home = os.path.join(self.tmp, "home")
        runtime = os.path.join(self.tmp, "run")
        os.makedirs(os.path.join(home, ".config"))
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "LANG", "LC_ALL", "LANGUAGE", "TZ", "TERM")}
        env.update({
            "KVADRILO_E2E_SESSION": self.tmp,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_RUNTIME_DIR": runtime,
        })
        if "LANG" not in env:
            env["LANG"] = "C.UTF-8"
        self.env = env

        self._start_x()
        self._start_window_manager()
        self._start_dbus()
        self._start_sound_server()
        # This process reads the accessibility tree of the session's bus.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[key] = self.env[key]
        self._start_accessibility()

    def _spawn(self, name, argv, **kwargs):
        log = open(os.path.join(self.tmp, name + ".log"), "wb")
        kwargs.setdefault("stdout", log)
        kwargs.setdefault("stderr", log)
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), stdin=subprocess.DEVNULL,
                                   start_new_session=True, preexec_fn=_die_with_test, **kwargs)
        log.close()
        process.name = name
        self.processes.append(process)
        return process

    def health(self):
        """What became of the servers: name and running, or how each ended."""
        states = []
        for process in self.processes:
            code = process.poll()
            states.append("%s %s" % (getattr(process, "name", process.args[0]),
                                     "running" if code is None else "ended (%d)" % code))
        return ", ".join(states)

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self.xvfb = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                             "%dx%dx24" % self.screen, "-nolisten", "tcp",
                                             "-noreset"],
                                    pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n"):
                if not select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))[0]:
                    raise Timeout("Xvfb gave no display number")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb ended: " + self._log("xvfb"))
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    @contextlib.contextmanager
    def second_display(self):
        """A second X server and window manager, which the session's tools
        and the games it starts use within the block, and which a test may
        kill (kill_x). The session's own X server stays: the accessibility
        bus ends with the display it was started on."""
        first = (self.xvfb, self.openbox, self.env["DISPLAY"])
        try:
            self._start_x()
            os.environ["DISPLAY"] = self.env["DISPLAY"]
            self._start_window_manager()
            yield
        finally:
            for process in (self.xvfb, self.openbox):
                if process not in first:
                    _end(process)
                    self.processes.remove(process)
            self.xvfb, self.openbox, self.env["DISPLAY"] = first
            os.environ["DISPLAY"] = self.env["DISPLAY"]

    @contextlib.contextmanager
    def nested_display(self, display, xauthority=None):
        """Another X server, such as a nested compositor's XWayland, which
        the session's tools and the games it starts use within the block;
        the session's own stays for everything else."""
        saved = {key: self.env.get(key) for key in ("DISPLAY", "XAUTHORITY")}
        try:
            for key, value in (("DISPLAY", display), ("XAUTHORITY", xauthority)):
                for env in (self.env, os.environ):
                    if value is None:
                        env.pop(key, None)
                    else:
                        env[key] = value
            yield
        finally:
            for key, value in saved.items():
                for env in (self.env, os.environ):
                    if value is None:
                        env.pop(key, None)
                    else:
                        env[key] = value

    def kill_x(self):
        """Kills the X server at once, as a crash of it would."""
        self.xvfb.kill()
        self.xvfb.wait()

    def _start_window_manager(self):
        self.openbox = self._spawn("openbox", ["openbox", "--sm-disable"])
        # openbox reads its default settings: the private home has none.
        wait_for("the window manager", lambda: b"window id" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout, timeout=30)

    def _start_dbus(self):
        bus = os.path.join(self.tmp, "bus")
        os.makedirs(bus)
        self.dbus = self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                         "--print-address=1", "--address=unix:dir=" + bus],
                                stdout=subprocess.PIPE)
        if not select.select([self.dbus.stdout], [], [], 30)[0]:
            raise Timeout("dbus-daemon gave no address")
        address = self.dbus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon ended: " + self._log("dbus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    # -- the sound server --

    def _start_sound_server(self):
        """PulseAudio, or PipeWire with its server for PulseAudio's clients
        (pipewire-pulse) and its session manager (wireplumber), either with
        the null sink "nullsink" as the default; its clients find it by
        PULSE_SERVER and start no server of their own."""
        client_conf = os.path.join(self.tmp, "pulse-client.conf")
        with open(client_conf, "w") as f:
            f.write("autospawn = no\n")
        self.env["PULSE_CLIENTCONFIG"] = client_conf
        if self.sound_server == "pipewire":
            # pipewire-pulse listens in the runtime folder; the sink is the
            # PipeWire daemon's, so that it outlives a restart of pipewire-pulse.
            self.pulse_socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse", "native")
            drop_ins = os.path.join(self.env["XDG_CONFIG_HOME"], "pipewire", "pipewire.conf.d")
            os.makedirs(drop_ins)
            with open(os.path.join(drop_ins, "nullsink.conf"), "w") as f:
                f.write(PIPEWIRE_NULL_SINK)
            self.pipewire = self._spawn("pipewire", ["pipewire"])
            wait_for("the PipeWire daemon", lambda: os.path.exists(
                os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")), timeout=30, interval=0.1)
            self.wireplumber = self._spawn("wireplumber", ["wireplumber"])
        else:
            self.pulse_socket = os.path.join(self.tmp, "pulse-native")
        self.env["PULSE_SERVER"] = "unix:" + self.pulse_socket
        self.start_sound_server()

    def start_sound_server(self):
        """Starts the server that PulseAudio's clients speak to, and waits
        until its null sink is the default."""
        if self.sound_server == "pipewire":
            self.pulse = self._spawn("pipewire-pulse", ["pipewire-pulse"])
        else:
            self.pulse = self._spawn("pulseaudio", [
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                "--disable-shm=yes", "--log-target=stderr",
                "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % self.pulse_socket,
                "-L", "module-null-sink sink_name=nullsink"])
        wait_for("the null sink", lambda: b"nullsink" in self.run(
            ["pactl", "list", "short", "sinks"], check=False, timeout=10).stdout,
                 timeout=30, interval=0.1)
        # PipeWire's session manager may not yet keep the default: ask again.
        wait_for("the null sink as the default", lambda: self.run(
            ["pactl", "set-default-sink", "nullsink"], check=False, timeout=10).returncode == 0
                 and b"Default Sink: nullsink\n" in self.run(["pactl", "info"], timeout=10).stdout,
                 timeout=30, interval=0.1)

    def stop_sound_server(self):
        """Kills the server that PulseAudio's clients speak to, as a crash
        would, and removes its socket."""
        self.pulse.kill()
        self.pulse.wait()
        self.processes.remove(self.pulse)
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.pulse_socket)

    def sound_server_running(self):
        return self.pulse.poll() is None

    def _start_accessibility(self):
        # D-Bus starts the accessibility bus launcher on this first call.
        wait_for("the accessibility bus", lambda: self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], check=False).returncode == 0, timeout=30, interval=0.2)
        global pyatspi
        import pyatspi as module
        pyatspi = module
        wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)

    def close(self):
        for game in self.games:
            game.end()
        for process in reversed(self.processes):
            _end(process)
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()
        if self.tmp:
            for pid in _marked_pids(self.marker):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    def _log(self, name):
        try:
            with open(os.path.join(self.tmp, name + ".log"), errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    # -- tools --

    def run(self, argv, check=True, timeout=60, **kwargs):
        """Runs a tool in the session; a tool that hangs fails the test."""
        return subprocess.run(argv, env=self.env, capture_output=True, check=check,
                              stdin=subprocess.DEVNULL, timeout=timeout, **kwargs)

    def temp_path(self, name):
        return os.path.join(self.tmp, name)

    def start_game(self, program, args=(), address_space=None, **changes):
        """Starts the program with the session's servers, on xcb with
        accessibility on unless changes say otherwise: each sets a variable
        of its environment, or with None removes it. It runs in the
        session's folder and leaves no core dump; address_space caps its
        address space in bytes (ulimit -v)."""
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        log_path = os.path.join(self.tmp, "game-%d.log" % len(self.games))
        with open(log_path, "wb") as log:
            process = subprocess.Popen([program, *args], env=env, cwd=self.tmp,
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT,
                                       preexec_fn=lambda: _game_preexec(address_space))
        game = Game(self, process, log_path)
        self.games.append(game)
        return game

    def screenshot(self):
        """The whole screen, as a Picture."""
        data = self.run(["import", "-window", "root", "-depth", "8", "ppm:-"]).stdout
        return _parse_ppm(data)

    def save_screenshot(self, name):
        if not self.artifacts:
            return None
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, name + ".png")
        self.run(["import", "-window", "root", path], check=False)
        return path

    # -- windows --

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

    # -- input --

    def click_at(self, x, y, repeat=1):
        # The server takes the move before the click, so no --sync (which
        # waits long when the pointer is already there). xdotool waits
        # --delay after each click, 100 ms unless told.
        argv = ["xdotool", "mousemove", str(x), str(y), "click", "--delay", "60"]
        if repeat > 1:
            argv += ["--repeat", str(repeat)]
        self.run(argv + ["1"])

    def click_rect(self, rect, repeat=1):
        x, y, width, height = rect
        self.click_at(x + width // 2, y + height // 2, repeat)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "30"] + list(keys))

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "50", text])

    def click_close_box(self, window):
        """Clicks the close button at the right end of openbox's title bar."""
        x, y, width, _ = self.client_geometry(window)
        left, right, top, _ = self.frame_extents(window)
        # The default theme draws square buttons as tall as the title bar
        # less its padding; the close button is the last on the right.
        self.click_at(x + width + right - top // 2, y - top // 2)

    # -- sound --

    def record(self, name):
        return Recording(self, self.temp_path(name))


class XSettings:
    """An XSETTINGS manager for the session (xsettingsd), whose settings
    change while programs run, as a desktop's settings daemon changes them.
    Settings are name: value, an int or a str (written quoted)."""

    def __init__(self, session, settings):
        self.path = session.temp_path("xsettingsd.conf")
        self._write(settings)
        self.process = session._spawn("xsettingsd", ["xsettingsd", "-c", self.path])
        # Ready once it owns the screen's XSETTINGS selection.
        from Xlib import display as xdisplay
        connection = xdisplay.Display(session.env["DISPLAY"])
        try:
            selection = connection.intern_atom("_XSETTINGS_S0")
            wait_for("the XSETTINGS manager", lambda: connection.get_selection_owner(selection) != 0, timeout=10)
        finally:
            connection.close()

    def _write(self, settings):
        lines = []
        for name, value in settings.items():
            lines.append('%s "%s"' % (name, value) if isinstance(value, str) else "%s %d" % (name, value))
        with open(self.path + ".new", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.rename(self.path + ".new", self.path)

    def set(self, settings):
        """Rewrites the settings and has the manager announce them."""
        self._write(settings)
        self.process.send_signal(signal.SIGHUP)


class Recording:
    """What the null sink plays, recorded from its monitor."""

    RATE = 44100
    CHANNELS = 2

    def __init__(self, session, path):
        self.session = session
        self.path = path

    def __enter__(self):
        self.out = open(self.path, "wb")
        self.process = subprocess.Popen(
            ["pacat", "--record", "--device=nullsink.monitor", "--raw", "--format=s16le",
             "--rate=%d" % self.RATE, "--channels=%d" % self.CHANNELS, "--latency-msec=20"],
            env=self.session.env, stdout=self.out, stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL, preexec_fn=_die_with_test)
        self.session.processes.append(self.process)
        # The monitor streams zeros while nothing plays: data means it runs.
        wait_for("the recording to start", lambda: os.path.getsize(self.path) > 4 * self.RATE // 10,
                 timeout=15)
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.out.close()

    def seconds(self):
        return os.path.getsize(self.path) / (2 * self.CHANNELS * self.RATE)

    def maximum_amplitude(self):
        """sox's maximum amplitude of the recording, 0 (silence) to 1."""
        result = self.session.run(["sox", "-t", "raw", "-r", str(self.RATE), "-e", "signed-integer",
                                   "-b", "16", "-c", str(self.CHANNELS), self.path, "-n", "stat"])
        match = re.search(r"Maximum amplitude:\s*(-?[\d.]+)", result.stderr.decode())
        return float(match.group(1))


def _parse_ppm(data):
    # P6 <width> <height> <maxval> then one whitespace byte and the pixels.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit PPM picture")
    return Picture(int(fields[1]), int(fields[2]), data[pos + 1:])


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])


# --- the accessibility tree --------------------------------------------------

pyatspi = None  # imported once the session's bus is known


def _children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node):
    yield node
    for child in _children(node):
        if child is not None:
            yield from walk(child)


class Widget:
    """One accessible object of the program, read afresh on every call."""

    def __init__(self, node):
        self.node = node

    def _fresh(self):
        try:
            self.node.clear_cache()
        except Exception:
            pass
        return self.node

    @property
    def name(self):
        return self._fresh().name

    @property
    def description(self):
        return self._fresh().description

    @property
    def role(self):
        """The role's value (pyatspi.ROLE_PUSH_BUTTON and so on): its name
        is no name to compare, since releases of the accessibility stack
        call one role by different names ("push button", "button")."""
        return self._fresh().getRole()

    def states(self):
        return self._fresh().getState()

    def has(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has(pyatspi.STATE_SHOWING)

    @property
    def checked(self):
        return self.has(pyatspi.STATE_CHECKED)

    def extents(self):
        """(x, y, width, height) on the screen."""
        box = self._fresh().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)


class App:
    """The program's accessibility tree."""

    def __init__(self, game, timeout=20.0):
        self.game = game

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in _children(desktop):
                try:
                    if app is not None and app.get_process_id() == game.pid:
                        return app
                except Exception:
                    pass
            return None
        self.root = wait_for("the program on the accessibility bus", find, timeout, 0.2)

    def windows(self):
        return [Widget(w) for w in _children(self.root) if w is not None]

    def window(self, title, timeout=15.0):
        """The window with this title that shows (the newest, if several)."""
        def find():
            for w in reversed(self.windows()):
                if w.name == title and w.showing:
                    return w
            return None
        return wait_for("the accessible window " + title, find, timeout)

    def find(self, window, predicate, what, timeout=10.0):
        def search():
            for node in walk(window.node):
                widget = Widget(node)
                try:
                    if predicate(widget):
                        return widget
                except Exception:
                    pass
            return None
        return wait_for(what, search, timeout)

    def find_named(self, window, role, name, timeout=10.0):
        return self.find(window, lambda w: w.role == role and w.name == name,
                         "%s %r" % (role, name), timeout)


class Event:
    """One AT-SPI event as a listener got it: its type, its source's role
    (a pyatspi.ROLE_* constant) and name, and its data, as text when it
    came as text (None otherwise)."""

    def __init__(self, event):
        self.type = event.type
        try:
            self.role = event.source.getRole()
            self.name = event.source.name
            self.description = event.source.description
        except Exception:  # gone meanwhile
            self.role = self.name = self.description = None
        self.text = event.any_data if isinstance(event.any_data, str) else None

    def __repr__(self):
        return "%s %s %r data=%r" % (self.type, self.role, self.name, self.text)


class Listener:
    """The program's AT-SPI events of some types, as a screen reader gets
    them, in the order they came; to use as a context."""

    def __init__(self, game, types):
        from gi.repository import GLib
        self._context = GLib.MainContext.default()
        self.game = game
        self.types = types
        self.events = []

    def __enter__(self):
        for kind in self.types:
            pyatspi.Registry.registerEventListener(self._on, kind)
        return self

    def __exit__(self, *exc):
        for kind in self.types:
            pyatspi.Registry.deregisterEventListener(self._on, kind)

    def _on(self, event):
        try:
            if event.host_application.get_process_id() != self.game.pid:
                return
        except Exception:
            return
        self.events.append(Event(event))

    def pump(self):
        """Takes in the events that have come."""
        while self._context.iteration(False):
            pass

    def clear(self):
        self.pump()
        self.events = []

    def wait(self, what, predicate, timeout=10.0):
        """The first event that satisfies predicate, once it has come."""
        def probe():
            self.pump()
            return next((e for e in self.events if predicate(e)), None)
        return wait_for(what, probe, timeout, 0.02)

    def index(self, event):
        return self.events.index(event)


class MainWindow:
    """The main window: its X window, and its controls as the tree shows them.

    Made while the window is as it opens (Label1 is found at its place)."""

    def __init__(self, session, app, timeout=20.0):
        """The main window that shows; there must be one only."""
        self.session = session
        self.app = app
        shown = wait_for("the main window", lambda: session.find_windows(MAIN_TITLE, app.game.pid),
                         timeout)
        if len(shown) != 1:
            raise AssertionError("%d main windows show" % len(shown))
        self.xid = shown[0]
        self.window = app.window(MAIN_TITLE, timeout)
        client = session.client_geometry(self.xid)

        def controls():
            found = {}
            for node in walk(self.window.node):
                widget = Widget(node)
                role = widget.role
                if role == pyatspi.ROLE_PUSH_BUTTON:
                    found[widget.description or widget.name] = widget
                elif role == pyatspi.ROLE_RADIO_BUTTON:
                    found[widget.name] = widget
                elif role == pyatspi.ROLE_LABEL and widget.showing and \
                        _relative(widget.extents(), client) == LABEL1:
                    found["Label1"] = widget
            wanted = [tile_description(c) for c in range(1, 17)] + [
                "Играть", "Выйти", "Без времени ", "На время", "Label1"]
            return found if all(w in found for w in wanted) else None
        found = wait_for("the main window's controls", controls, timeout)
        self.tiles = [found[tile_description(cell)] for cell in range(1, 17)]
        self.play = found["Играть"]
        self.exit = found["Выйти"]
        self.option1 = found["Без времени "]
        self.option2 = found["На время"]
        self.label1 = found["Label1"]
        self._tile_rects = None

    def labels(self):
        """The labels the window shows, by caption."""
        return {w.name: w for w in (Widget(n) for n in walk(self.window.node))
                if w.role == pyatspi.ROLE_LABEL and w.showing}

    def board(self):
        """The tiles' captions, "" for a blank one."""
        return tuple("" if tile.name == BLANK_NAME else tile.name for tile in self.tiles)

    def client(self):
        return self.session.client_geometry(self.xid)

    def relative(self, widget):
        """The widget's place in the client area."""
        return _relative(widget.extents(), self.client())

    def click(self, widget, repeat=1):
        self.session.click_rect(widget.extents(), repeat)

    def click_tile(self, cell):
        # The tiles stay where they are: their places are read once.
        if self._tile_rects is None:
            self._tile_rects = [tile.extents() for tile in self.tiles]
        self.session.click_rect(self._tile_rects[cell - 1])

    def wait_layout(self, timeout=10.0):
        """Which starting layout the board shows, once it shows one."""
        board = wait_for("a starting layout", lambda: layout_index(self.board()) is not None
                         and self.board(), timeout)
        return layout_index(board)

    def play_moves(self, moves, pause_ms=30):
        """Clicks the tiles of these cells in turn, a short pause apart."""
        if self._tile_rects is None:
            self._tile_rects = [tile.extents() for tile in self.tiles]
        argv = ["xdotool"]
        for cell in moves:
            x, y, width, height = self._tile_rects[cell - 1]
            argv += ["mousemove", str(x + width // 2), str(y + height // 2),
                     "click", "--delay", str(pause_ms), "1"]
        self.session.run(argv)

    def wait_board(self, board, timeout=10.0):
        wait_for("the board %s" % (board,), lambda: self.board() == tuple(board), timeout)


def _relative(rect, client):
    return (rect[0] - client[0], rect[1] - client[1], rect[2], rect[3])


def layout_index(board):
    """Which of the three starting layouts the board shows, or None."""
    try:
        return LAYOUTS.index(tuple(board))
    except ValueError:
        return None


def near(colour, wanted, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


# --- running a test program --------------------------------------------------

class SilentServer:
    """A server's socket that accepts connections and never answers, as a
    hung sound server or bus daemon does: a local socket at path, or with
    path None a TCP port on 127.0.0.1 (self.port). With closing, it closes
    each connection at once, with a reset, as a daemon that turns every
    client away."""

    def __init__(self, path, closing=False):
        if path is None:
            self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.listener.bind(("127.0.0.1", 0))
            self.port = self.listener.getsockname()[1]
        else:
            self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.listener.bind(path)
        self.resets = closing
        self.listener.listen(16)
        self.listener.settimeout(0.2)
        self.clients = []
        self.accepted = threading.Event()
        self.closing = False
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while not self.closing:
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            if self.resets:
                client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                client.close()
            else:
                self.clients.append(client)
            self.accepted.set()

    def close(self):
        self.closing = True
        self.thread.join()
        self.listener.close()
        for client in self.clients:
            client.close()


class SessionTestCase(unittest.TestCase):
    """Test cases sharing the test program's one session; each starts its own game."""

    session = None
    options = None

    def setUp(self):
        started = time.monotonic()
        self.addCleanup(lambda: sys.stderr.write("(%.1f s) " % (time.monotonic() - started)))

    def start_game(self, program=None):
        game = self.session.start_game(program or self.options.program)
        self.addCleanup(game.end)
        self.addCleanup(self._report_failure, game)
        return game

    def _report_failure(self, game):
        # A failed case leaves the program's output and a screenshot behind.
        # Cleanups run as parts of their own, so look in the result.
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            self._report_case(game, self.id())

    @contextlib.contextmanager
    def fresh_case(self, **params):
        """A row of a table of cases, each with its own run of the program:
        a subTest whose games end with it; a failed row leaves the output and
        a screenshot of its own games behind, before they end."""
        with self.subTest(**params):
            first = len(self.session.games)
            try:
                yield
            except Exception:
                for game in self.session.games[first:]:
                    self._report_case(game, "%s %s" % (self.id(), params))
                raise
            finally:
                for game in self.session.games[first:]:
                    game.end()

    def _report_case(self, game, name):
        path = self.session.save_screenshot(re.sub(r"[^\w.-]+", "_", name))
        code = game.process.poll()
        sys.stderr.write("\n--- program %s; its output (%s) ---\n%s\n" % (
            "running" if code is None else "ended with code %d" % code, name, game.log()[-4000:]))
        if path:
            sys.stderr.write("screenshot: %s\n" % path)
        sys.stderr.write("servers: %s\n" % self.session.health())

    def open_main(self, program=None):
        """Starts the program; its accessibility tree and main window."""
        game = self.start_game(program)
        app = App(game)
        return game, app, MainWindow(self.session, app)

    def assertExitsWithZero(self, game, timeout=10.0):
        self.assertEqual(game.wait_exit(timeout), 0, "exit code")

    def play_to_last_move(self, main):
        """Clicks the starting layout's solution up to its last move, which it returns."""
        k = main.wait_layout()
        moves = SOLUTIONS[k]
        main.play_moves(moves[:-1])
        board = LAYOUTS[k]
        for cell in moves[:-1]:
            board = slide(board, cell)
        main.wait_board(board)
        return moves[-1]

    def solve(self, main):
        """Solves the starting layout by clicks; returns the time of the last one."""
        last = self.play_to_last_move(main)
        main.click_tile(last)
        return time.monotonic()

    def wait_win_message(self, app, game):
        """The win message box, once shown: (its X window, its tree)."""
        xid = self.session.wait_window(WIN_TITLE, game.pid, timeout=10)
        box = app.window(WIN_TITLE)
        return xid, box

    def main_after_win(self, app, box_xid):
        """Once the win message has closed: the main window that shows then."""
        wait_for("the message to close", lambda: self.session.window_gone(box_xid))
        return MainWindow(self.session, app)

    def assertInitialState(self, main):
        """All tiles blank, the untimed game chosen, "Удачи", at the designed place."""
        self.assertEqual(main.client(), MAIN_CLIENT)
        self.assertEqual(main.board(), BLANK_BOARD)
        self.assertTrue(main.option1.checked)
        self.assertFalse(main.option2.checked)
        self.assertEqual(main.label1.name, "Удачи")
        for widget in (main.play, main.exit, main.option1, main.option2, main.label1):
            self.assertTrue(widget.showing, widget.name)
        self.assertEqual(sorted(main.labels()), ["Удачи"])


def main():
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--stage", help="the build installed into a folder of its own")
    where.add_argument("--prefix", help="the game as the system has it installed, under this"
                       " prefix (/usr for the Debian package)")
    # The folders under the prefix, as CMake installs the game (and as the
    # Debian package has them).
    parser.add_argument("--bindir", default="games")
    parser.add_argument("--datadir", default="share")
    parser.add_argument("--libdir", default="lib")
    parser.add_argument("--artifacts", help="folder for screenshots of failures")
    parser.add_argument("--sound-server", choices=("pulseaudio", "pipewire"), default="pulseaudio",
                        help="the sound server that the game plays to")
    options, rest = parser.parse_known_args()
    installed = options.prefix or options.stage
    options.program = os.path.join(installed, options.bindir, "kvadrilo")
    options.sound_file = os.path.join(installed, options.datadir, "kvadrilo", SOUND_FILE)
    if not os.access(options.program, os.X_OK):
        parser.error("no program at " + options.program)
    SessionTestCase.options = options
    if not options.prefix:
        sys.exit(_run_tests(options, rest))
    # The tests that change the game's files do so in copies of the stage:
    # for an installed game, a stage of its own folders alone (not a copy of
    # all /usr).
    options.stage = tempfile.mkdtemp(prefix="kvadrilo-e2e-stage-")
    try:
        copy_game(options.prefix, options.stage, options)
        code = _run_tests(options, rest)
    finally:
        shutil.rmtree(options.stage, ignore_errors=True)
    sys.exit(code)


def copy_game(prefix, destination, options):
    """Copies what belongs to the game under prefix (its program, data and
    sound module, which it finds from its own folder) to destination."""
    os.makedirs(os.path.join(destination, options.bindir))
    shutil.copy2(os.path.join(prefix, options.bindir, "kvadrilo"),
                 os.path.join(destination, options.bindir))
    for folder in (options.datadir, options.libdir):
        shutil.copytree(os.path.join(prefix, folder, "kvadrilo"),
                        os.path.join(destination, folder, "kvadrilo"), symlinks=True)


def _run_tests(options, rest):
    """Runs the test program's cases in one session: 0 when all passed."""
    # ctest ends a test that runs too long with SIGTERM: clean up all the
    # same. unittest takes any other exception for the case's failure and
    # goes on to the next case; KeyboardInterrupt ends the run.
    def on_term(signum, frame):
        raise KeyboardInterrupt("ended by signal %d" % signum)
    signal.signal(signal.SIGTERM, on_term)
    # One session for the whole program: pyatspi keeps the first bus it meets.
    with Session(options.artifacts, sound_server=options.sound_server) as session:
        SessionTestCase.session = session
        # warnings=False keeps the default filters: pyatspi warns of its own deprecations.
        run = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2,
                            warnings=False, exit=False)
    return 0 if run.result.wasSuccessful() and run.result.testsRun > 0 else 1
