"""Start-up without a display to show the game on: a plain message in
Russian and exit code 1, never the toolkit's abort and core dump; and no
refusal when the player chose the platform."""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest

import support

NO_DISPLAY = "kvadrilo: не найден графический дисплей (не заданы DISPLAY и WAYLAND_DISPLAY)\n"
CANNOT_OPEN = "kvadrilo: не удалось открыть графический дисплей (%s)"
NO_WAYLAND_PLUGIN = ": нет модуля Qt для Wayland, установите пакет qt6-wayland"


class NoDisplay(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kvadrilo-nodisplay-")
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.base = dict(DISPLAY=None, WAYLAND_DISPLAY=None, QT_QPA_PLATFORM=None,
                         XDG_SESSION_TYPE=None, XDG_RUNTIME_DIR=runtime,
                         DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.folder, "no-bus"))

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, args=(), program=None, **changes):
        environment = dict(self.base)
        environment.update(changes)
        return subprocess.Popen([program or support.PROGRAM, *args], cwd=self.folder,
                                env=support.utf8_env(**environment),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                preexec_fn=support.no_core_dumps, start_new_session=True)

    def run_to_end(self, args=(), program=None, **changes):
        process = self.start(args, program, **changes)
        try:
            out, err = process.communicate(timeout=support.PATIENCE)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            self.fail("the game did not end without a display")
        self.assertNotEqual(process.returncode, -signal.SIGABRT, "aborted:\n" + err)
        self.assertEqual(process.returncode, 1, err)
        self.assertEqual(out, "")
        self.assertEqual([name for name in os.listdir(self.folder) if "core" in name], [])
        return err

    def test_no_display_variables(self):
        for name, changes in [("unset", {}),
                              ("empty", dict(DISPLAY="", WAYLAND_DISPLAY="", QT_QPA_PLATFORM="")),
                              ("session type alone", dict(XDG_SESSION_TYPE="wayland"))]:
            with self.subTest(name):
                self.assertEqual(self.run_to_end(**changes), NO_DISPLAY)

    def unused_x_display(self):
        in_use = set(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else set()
        with open("/proc/net/unix") as sockets:
            in_use |= set(re.findall(r"@/tmp/\.X11-unix/(X\d+)", sockets.read()))
        number = next(n for n in range(4817, 6000) if "X%d" % n not in in_use
                      and not os.path.exists("/tmp/.X%d-lock" % n))
        return ":%d" % number

    def last_line(self, err):
        lines = err.splitlines()
        self.assertTrue(lines, "nothing on stderr")
        return lines[-1]

    def test_x_display_that_cannot_be_opened(self):
        display = self.unused_x_display()
        err = self.run_to_end(DISPLAY=display)
        self.assertEqual(self.last_line(err), CANNOT_OPEN % ("DISPLAY=" + display))
        err = self.run_to_end(["-display", display])
        self.assertEqual(self.last_line(err), CANNOT_OPEN % ("-display " + display))

    def test_wayland_alone_asks_for_wayland(self):
        # Whether this machine has the toolkit's Wayland plugin or not, the
        # game asks for it and for nothing else.
        err = self.run_to_end(WAYLAND_DISPLAY="kvadrilo-no-such-compositor")
        self.assertTrue(self.last_line(err).startswith(
            CANNOT_OPEN % "WAYLAND_DISPLAY=kvadrilo-no-such-compositor"), err)
        self.assertIn("wayland", err)
        self.assertNotIn("xcb", err)

    def program_without_plugins(self):
        """A copy of the program whose qt.conf points the toolkit at an
        empty plugin folder: no platform plugin can be found, whatever the
        machine has installed (the plugin path variable alone would only be
        searched first)."""
        folder = os.path.join(self.folder, "games")
        plugins = os.path.join(self.folder, "no-plugins")
        os.makedirs(os.path.join(plugins, "platforms"))
        os.mkdir(folder)
        program = os.path.join(folder, "kvadrilo")
        shutil.copy2(support.PROGRAM, program)
        with open(os.path.join(folder, "qt.conf"), "w", encoding="utf-8") as conf:
            conf.write("[Paths]\nPlugins=%s\n" % plugins)
        return program, plugins

    def test_wayland_session_without_the_wayland_plugin(self):
        # A compositor's socket is there; the toolkit's plugin to talk to it
        # is not.
        program, plugins = self.program_without_plugins()
        compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(compositor.close)
        path = os.path.join(self.folder, "wayland-0")
        compositor.bind(path)
        compositor.listen()
        err = self.run_to_end(program=program, WAYLAND_DISPLAY=path,
                              QT_QPA_PLATFORM_PLUGIN_PATH=plugins)
        ours = [line for line in err.splitlines() if line.startswith("kvadrilo:")]
        self.assertEqual(ours, [CANNOT_OPEN % ("WAYLAND_DISPLAY=" + path) + NO_WAYLAND_PLUGIN])
        self.assertEqual(self.last_line(err), ours[0])
        # An X session with Wayland as its fallback names both plugins.
        display = self.unused_x_display()
        err = self.run_to_end(program=program, DISPLAY=display, WAYLAND_DISPLAY=path,
                              QT_QPA_PLATFORM_PLUGIN_PATH=plugins)
        self.assertEqual(self.last_line(err), CANNOT_OPEN % ("DISPLAY=" + display)
                         + ": нет модуля Qt для X11, установите пакет libqt6gui6;"
                         + " нет модуля Qt для Wayland, установите пакет qt6-wayland")

    def test_platform_the_player_chose_that_fails(self):
        err = self.run_to_end(QT_QPA_PLATFORM="kvadrilo-no-such-platform")
        self.assertEqual(self.last_line(err),
                         CANNOT_OPEN % "QT_QPA_PLATFORM=kvadrilo-no-such-platform"
                         + ": нет модуля Qt «kvadrilo-no-such-platform»")

    def test_platform_the_player_chose_is_used_without_a_display(self):
        # The game keeps running (its event loop); it is ended here.
        for name, args, changes in [("variable", (), dict(QT_QPA_PLATFORM="offscreen")),
                                    ("option", ("-platform", "offscreen"), {})]:
            with self.subTest(name):
                process = self.start(args, **changes)
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    ended_by_itself = False
                else:
                    ended_by_itself = True
                _, err = process.communicate()
                self.assertFalse(ended_by_itself,
                                 "ended with %d:\n%s" % (process.returncode, err))
                self.assertNotIn("kvadrilo:", err)


if __name__ == "__main__":
    support.main()
