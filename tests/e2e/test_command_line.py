#!/usr/bin/python3
"""The game's command line and its start without a display to show it on:
the answers to --help, --version and wrong arguments, which need no display
at all; a plain message in Russian and exit code 1 when there is no display,
never the toolkit's abort and core dump; no refusal when the player chose
the platform. No session of servers: the game is started without one."""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile

import harness

# Long enough for a slow, busy machine; only ever a limit, never a measure.
PATIENCE = 60

NO_DISPLAY = "kvadrilo: не найден графический дисплей (не заданы DISPLAY и WAYLAND_DISPLAY)\n"
CANNOT_OPEN = "kvadrilo: не удалось открыть графический дисплей (%s)"
NO_WAYLAND_PLUGIN = ": нет модуля Qt для Wayland, установите пакет qt6-wayland"

# The locales the answers follow: the first of LC_ALL, LC_MESSAGES and LANG
# that is set decides.
RUSSIAN_LOCALES = {
    "LC_ALL=ru_RU.UTF-8": dict(LC_ALL="ru_RU.UTF-8", LC_MESSAGES=None, LANG=None),
    "LC_MESSAGES=ru_RU.UTF-8": dict(LC_ALL=None, LC_MESSAGES="ru_RU.UTF-8", LANG="en_GB.UTF-8"),
    "LANG=ru_RU.UTF-8": dict(LC_ALL="", LC_MESSAGES=None, LANG="ru_RU.UTF-8"),
}
ENGLISH_LOCALES = {
    "LC_ALL=C.UTF-8": dict(LC_ALL="C.UTF-8", LC_MESSAGES=None, LANG="ru_RU.UTF-8"),
    "LANG=en_US.UTF-8": dict(LC_ALL=None, LC_MESSAGES=None, LANG="en_US.UTF-8"),
    "none set": dict(LC_ALL=None, LC_MESSAGES=None, LANG=None),
}

# Arguments, the stream that answers, the exit code and the first line of
# the answer in Russian and in English.
ANSWERS = [
    (["--version"], "stdout", 0, "kvadrilo (Квадрило) 1.2.0.1", "kvadrilo (Квадрило) 1.2.0.1"),
    (["-v"], "stdout", 0, "kvadrilo (Квадрило) 1.2.0.1", "kvadrilo (Квадрило) 1.2.0.1"),
    (["--help"], "stdout", 0, "Использование: kvadrilo [ПАРАМЕТР]...", "Usage: kvadrilo [OPTION]..."),
    (["-h"], "stdout", 0, "Использование: kvadrilo [ПАРАМЕТР]...", "Usage: kvadrilo [OPTION]..."),
    # The first answer on the line decides; the toolkit's options before it
    # are taken with their values.
    (["-display", "--version", "--help"], "stdout", 0,
     "Использование: kvadrilo [ПАРАМЕТР]...", "Usage: kvadrilo [OPTION]..."),
    (["-style=Fusion", "--platform", "xcb", "--version"], "stdout", 0,
     "kvadrilo (Квадрило) 1.2.0.1", "kvadrilo (Квадрило) 1.2.0.1"),
    (["--bogus"], "stderr", 2,
     "kvadrilo: неизвестный параметр «--bogus» (справка: kvadrilo --help)",
     "kvadrilo: unknown option '--bogus' (see kvadrilo --help)"),
    (["-qwindowtitle", "Другое"], "stderr", 2,
     "kvadrilo: неизвестный параметр «-qwindowtitle» (справка: kvadrilo --help)",
     "kvadrilo: unknown option '-qwindowtitle' (see kvadrilo --help)"),
    (["-display"], "stderr", 2,
     "kvadrilo: у параметра «-display» нет значения (справка: kvadrilo --help)",
     "kvadrilo: option '-display' needs a value (see kvadrilo --help)"),
    (["game.sav"], "stderr", 2,
     "kvadrilo: лишний аргумент «game.sav»: игра принимает только параметры (справка: kvadrilo --help)",
     "kvadrilo: unexpected argument 'game.sav': the game takes options only (see kvadrilo --help)"),
]

# What --help lists, in both languages: the program's own options and the
# toolkit's that apply to the game.
HELP_OPTIONS = ["-h, --help", "-v, --version", "-platform", "-display", "-name", "-platformtheme",
                "-style", "-platformpluginpath", "-plugin", "-session"]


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


class CommandLineTest(harness.SessionTestCase):
    def setUp(self):
        super().setUp()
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
        return subprocess.Popen([program or self.options.program, *args], cwd=self.folder,
                                env=utf8_env(**environment),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                preexec_fn=harness.no_core_dumps, start_new_session=True)

    def run_to_end(self, args=(), program=None, **changes):
        process = self.start(args, program, **changes)
        try:
            out, err = process.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            self.fail("the game did not end without a display")
        self.assertNotEqual(process.returncode, -signal.SIGABRT, "aborted:\n" + err)
        self.assertEqual(process.returncode, 1, err)
        self.assertEqual(out, "")
        self.assertEqual([name for name in os.listdir(self.folder) if "core" in name], [])
        return err

    def answer(self, args, **changes):
        """(exit code, stdout, stderr) of a run that must end by itself."""
        process = self.start(args, **changes)
        try:
            out, err = process.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            self.fail("%s did not end by itself" % (args,))
        return process.returncode, out, err

    def test_help_version_and_wrong_arguments(self):
        # Without a display, and with one that does not exist: they are
        # answered before any display is looked for.
        for display in ({}, dict(DISPLAY=self.unused_x_display())):
            for args, stream, code, russian, english in ANSWERS:
                for locales, first_line in ((RUSSIAN_LOCALES, russian), (ENGLISH_LOCALES, english)):
                    for locale, changes in locales.items():
                        with self.subTest(args=args, locale=locale, display=display):
                            returncode, out, err = self.answer(args, **changes, **display)
                            answer, other = (out, err) if stream == "stdout" else (err, out)
                            self.assertEqual(returncode, code, err)
                            self.assertEqual(other, "")
                            self.assertEqual(answer.splitlines()[0], first_line)
                            if stream == "stderr":
                                self.assertEqual(len(answer.splitlines()), 1, answer)

    def test_help_lists_the_options(self):
        for locale, changes in (("ru", RUSSIAN_LOCALES["LANG=ru_RU.UTF-8"]),
                                ("en", ENGLISH_LOCALES["LANG=en_US.UTF-8"])):
            with self.subTest(locale):
                _, out, _ = self.answer(["--help"], **changes)
                # The option column: "-h, --help", "-platform NAME", ...
                columns = [re.split(r"\s{2,}", line.strip())[0]
                           for line in out.splitlines() if line.startswith("  -")]
                listed = [column.split(" ")[0] if column.startswith("-") and ", " not in column
                          else column for column in columns]
                self.assertEqual(listed, HELP_OPTIONS)
                self.assertIn("man 6 kvadrilo", out)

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
        shutil.copy2(self.options.program, program)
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
    harness.main(session=False)
