"""The program under test: its windows' titles and texts, its sound file,
and Game, one run of it (its exit, its first window, its output)."""

import os
import subprocess

from .processes import _end
from .waiting import Ended, Timeout, wait_for

MAIN_TITLE = "Квадрило v1.2"
WIN_TITLE = "ПОБЕДА!"
WIN_TEXT = "Поздравляю! Вы победили!"
DIALOG_TITLE = "Введите время игры"
SOUND_FILE = os.path.join("drive_c", "Program Files", "Plus!", "THEMES",
                          "Бейсбол - восклицание.wav")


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
