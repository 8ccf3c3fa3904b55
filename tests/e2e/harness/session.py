"""The session a test program runs in: its own X server (Xvfb), window
manager (openbox), D-Bus session with the accessibility bus, and sound
server with a null sink, under a private temporary home and runtime folder,
so that test programs can run side by side; and the program started in it.

Every process started here carries a marker in its environment; when the
session ends, whatever still carries it (also services that D-Bus started)
is ended by its process id.
"""

import contextlib
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from .accessibility import start_accessibility
from .input_events import InputTools
from .pictures import Screenshots
from .processes import _die_with_test, _end, _game_preexec, _marked_pids
from .program import Game
from .sound import SoundServer
from .waiting import Timeout, wait_for
from .windows import WindowTools


class Session(WindowTools, InputTools, Screenshots, SoundServer):
    """Private X, window manager, D-Bus/AT-SPI and sound server for one test
    program. Its tools for windows, input, screenshots and the sound server
    come from the modules of those names."""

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

    def _start_accessibility(self):
        start_accessibility(self)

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

    # -- tools and the program --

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

