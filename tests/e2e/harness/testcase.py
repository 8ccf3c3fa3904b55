"""SessionTestCase, the base of the test programs' cases: games started in
the program's one session, rows of cases with runs of their own, what a
failure leaves behind, and the steps of play most tests share."""

import contextlib
import re
import sys
import time
import unittest

from .accessibility import App
from .board import BLANK_BOARD, LAYOUTS, SOLUTIONS, slide
from .designed import MAIN_CLIENT
from .mainwindow import MainWindow
from .program import WIN_TITLE
from .waiting import wait_for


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
