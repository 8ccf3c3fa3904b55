"""Shared pieces of the packaging tests: the paths CTest passes, running
commands, a private X server and a private D-Bus session with the
accessibility bus. Every test gets its own temporary folder, X display and
buses, so the tests may run in parallel."""

import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

# Filled from the command line by main().
BUILD_DIR = None
SOURCE_DIR = None
PROGRAM = None
CMAKE = "cmake"
CPACK = "cpack"

APP_ID = "io.github.kvadrilo.Kvadrilo"
VERSION = "1.2.0.1"
TITLE = 'Игра "Квадрило"'
WINDOW_TITLE = "Квадрило v1.2"
ICON_SIZES = (16, 32, 48, 64, 128)

# Long enough for a slow, busy machine; only ever a limit, never a measure.
PATIENCE = 60


def main():
    global BUILD_DIR, SOURCE_DIR, PROGRAM, CMAKE, CPACK
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    args, rest = parser.parse_known_args()
    BUILD_DIR, SOURCE_DIR, PROGRAM = args.build_dir, args.source_dir, args.program
    CMAKE, CPACK = args.cmake, args.cpack
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


def utf8_env(**changes):
    """The environment with a UTF-8 locale and the given changes; a value of
    None removes the variable."""
    env = dict(os.environ)
    env["LC_ALL"] = "C.UTF-8"
    env.pop("LANGUAGE", None)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run(args, timeout=PATIENCE, check=True, **kwargs):
    kwargs.setdefault("env", utf8_env())
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kwargs)
    if check and result.returncode != 0:
        raise AssertionError(
            "%s exited with %d\nstdout:\n%s\nstderr:\n%s"
            % (" ".join(args), result.returncode, result.stdout, result.stderr))
    return result


def wait_for(what, probe, timeout=PATIENCE, interval=0.1):
    """Calls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(interval)


def no_core_dumps():
    import resource
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class Processes:
    """Processes a test started, each in its own process group, ended by
    their ids when the test is done."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.started.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        else:
            # The leader is gone; what it started may still be in its group.
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except (ProcessLookupError, PermissionError):
                pass
        for stream in (process.stdout, process.stderr):
            if stream:
                stream.close()

    def stop_all(self):
        while self.started:
            self.stop(self.started.pop())


class Desktop:
    """A private X server (Xvfb picks a free display number itself) and,
    when asked, a private D-Bus session with the accessibility bus."""

    def __init__(self, accessibility=False):
        self.processes = Processes()
        self.folder = tempfile.mkdtemp(prefix="kvadrilo-desktop-")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        try:
            self._start_x()
            self.bus_address = None
            if accessibility:
                self._start_buses()
        except BaseException:
            self.close()
            raise

    def _start_x(self):
        read_end, write_end = os.pipe()
        self.x = self.processes.start(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number

    def _start_buses(self):
        bus = self.processes.start(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, text=True, env=self.env())
        self.bus_address = bus.stdout.readline().strip()
        if not self.bus_address:
            raise AssertionError("dbus-daemon did not start")
        launcher = None
        for folder in ("/usr/libexec", "/usr/lib/at-spi2-core"):
            candidate = os.path.join(folder, "at-spi-bus-launcher")
            if os.access(candidate, os.X_OK):
                launcher = candidate
                break
        if not launcher:
            raise AssertionError("at-spi-bus-launcher not found (package at-spi2-core)")
        self.processes.start([launcher, "--launch-immediately"], env=self.env())

        def accessibility_bus_up():
            result = run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                         env=self.env(), check=False)
            return result.returncode == 0 and "unix:" in result.stdout
        wait_for("the accessibility bus", accessibility_bus_up)

    def env(self, **changes):
        """The environment of a program on this desktop."""
        base = dict(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime,
                    WAYLAND_DISPLAY=None, QT_QPA_PLATFORM=None, XDG_SESSION_TYPE=None,
                    QT_SCALE_FACTOR=None, AT_SPI_BUS_ADDRESS=None,
                    # No bus is no reason to start one (D-Bus would autolaunch).
                    DBUS_SESSION_BUS_ADDRESS=getattr(self, "bus_address", None)
                    or "unix:path=" + os.path.join(self.folder, "no-bus"))
        base.update(changes)
        return utf8_env(**base)

    def start_game(self, args=(), stderr=subprocess.DEVNULL, **changes):
        return self.processes.start([PROGRAM, *args], env=self.env(**changes),
                                    cwd=self.folder, preexec_fn=no_core_dumps, stderr=stderr)

    def xdotool(self, *args, check=True):
        return run(["xdotool", *args], env=self.env(), check=check)

    def find_window(self, title, process=None):
        """The id of the visible window with this title (of this process)."""
        pattern = "^" + title.replace(".", "\\.") + "$"

        def probe():
            if process is not None and process.poll() is not None:
                raise AssertionError("the game ended with %d before showing %r"
                                     % (process.returncode, title))
            criteria = ["--pid", str(process.pid)] if process is not None else []
            found = self.xdotool("search", "--all", "--onlyvisible", *criteria,
                                 "--name", pattern, check=False)
            ids = found.stdout.split()
            return ids[0] if ids else None
        return wait_for("the window " + title, probe)

    def xprop(self, window, *args):
        return run(["xprop", "-id", window, *args], env=self.env()).stdout

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the screen."""
        info = run(["xwininfo", "-id", window], env=self.env()).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def close(self):
        self.processes.stop_all()
        shutil.rmtree(self.folder, ignore_errors=True)


def install(prefix):
    """Installs the build into prefix, as `cmake --install` does."""
    run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix], timeout=300)


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                keys[key.strip()] = value.strip()
    return keys


def read_png(path):
    """(width, height, rows of RGBA pixels) of an 8-bit PNG, decoded with
    the standard library; checks the signature and every chunk's CRC."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is no PNG")
    offset, header, compressed = 8, None, b""
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        crc, = struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise AssertionError("%s: bad CRC in chunk %r" % (path, kind))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise AssertionError("%s: not 8-bit RGB(A) non-interlaced" % path)
    raw = zlib.decompress(compressed)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise AssertionError("%s: image data of the wrong size" % path)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + predictor) & 0xFF
            elif kind != 0:
                raise AssertionError("%s: unknown filter %d" % (path, kind))
        rows.append([tuple(row[x:x + channels]) + ((255,) if channels == 3 else ())
                     for x in range(0, stride, channels)])
        previous = row
    return width, height, rows


def elf_section_names(path):
    """The section names of a 64-bit little-endian ELF file."""
    with open(path, "rb") as elf:
        data = elf.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise AssertionError(path + " is no 64-bit little-endian ELF file")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def section(index):
        return struct.unpack_from("<IIQQQQIIQQ", data, shoff + index * shentsize)
    names_offset = section(shstrndx)[4]
    names = []
    for index in range(shnum):
        start = names_offset + section(index)[0]
        names.append(data[start:data.index(b"\0", start)].decode())
    return names
