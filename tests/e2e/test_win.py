#!/usr/bin/python3
"""Play, moves by clicks, the win message and the fresh main window after it."""

import time

import harness
from harness import LAYOUTS, MAIN_CLIENT, SOLVED_BOARD, WIN_TEXT, WIN_TITLE, near, slide, tile_rect

BLUE = (0, 0, 255)

# The win is looked for every 100 ms; the message must follow the last move
# well within a second, also on a slow machine.
WIN_LATENCY_LIMIT = 1.0


def white_pixels(picture, client, cell):
    """How many white (digit) pixels the face of a tile shows."""
    left, top, width, height = tile_rect(cell)
    x0, y0 = client[0] + left, client[1] + top
    return sum(1 for y in range(y0 + 4, y0 + height - 4) for x in range(x0 + 4, x0 + width - 4)
               if near(picture.pixel(x, y), (255, 255, 255), 60))


class PlayTest(harness.SessionTestCase):

    def test_enter_lays_out_a_starting_layout_and_tiles_slide(self):
        game, app, main = self.open_main()
        self.session.activate(main.xid)
        self.session.key("Return")
        k = main.wait_layout()
        board = LAYOUTS[k]

        # The screen shows it: digits on every tile but the blank one.
        def faces_match():
            picture = self.session.screenshot()
            client = main.client()
            for cell in range(1, 17):
                left, top, _, _ = tile_rect(cell)
                if not near(picture.pixel(client[0] + left + 5, client[1] + top + 5), BLUE, 3):
                    return False
                if (white_pixels(picture, client, cell) > 0) != (board[cell - 1] != ""):
                    return False
            return True
        harness.wait_for("the tiles to show the layout", faces_match, timeout=10, interval=0.2)

        # A tile beside the blank slides into it; clicks on tiles away from
        # the blank, or on the blank, change nothing.
        clicks = (1, 15, 15, 11, 6, 14, 10, 16, 12)
        for cell in clicks:
            main.click_tile(cell)
            board = slide(board, cell)
        self.assertNotEqual(board, LAYOUTS[k])
        main.wait_board(board)

        # Play lays out a starting layout again.
        main.click(main.play)
        main.wait_layout()
        self.assertTrue(game.running())
        game.end()

    # How the game is started before it is solved.
    def by_play(self, main):
        main.click(main.play)

    def moved_then_enter(self, main):
        self.session.move_window(main.xid, 420, 330)
        moved = harness.wait_for("the window to move",
                                 lambda: main.client()[:2] != MAIN_CLIENT[:2] and main.client())
        self.assertGreater(moved[0], MAIN_CLIENT[0] + 100)
        self.assertGreater(moved[1], MAIN_CLIENT[1] + 50)
        self.session.activate(main.xid)
        self.session.key("Return")

    def timed(self, main):
        main.click(main.option2)
        harness.wait_for("the countdown's start", lambda: main.label1.name == "180")
        main.click(main.play)
        harness.wait_for("the countdown", lambda: main.label1.name.strip() not in ("", "180"))

    # How the message is closed.
    def ok_button(self, box_xid, button):
        self.session.click_rect(button.extents())

    def enter_key(self, box_xid, button):
        self.session.activate(box_xid)
        self.session.key("Return")

    def close_box(self, box_xid, button):
        self.session.click_close_box(box_xid)

    # While the message is up.
    def clock_stands_still(self, main):
        shown = main.label1.name
        time.sleep(1.5)
        self.assertEqual(main.label1.name, shown)

    # The fresh window after the message.
    def plays_on_by_play(self, fresh):
        fresh.click(fresh.play)
        fresh.wait_layout()

    def plays_on_by_enter(self, fresh):
        # The focus is back on the first option: Enter plays.
        self.session.activate(fresh.xid)
        self.session.key("Return")
        fresh.wait_layout()

    def clock_not_running(self, fresh):
        time.sleep(1.5)
        self.assertEqual(fresh.label1.name, "Удачи")

    def test_solving_shows_the_win_message_and_its_close_resets(self):
        cases = (
            (self.by_play, None, self.ok_button, self.plays_on_by_play),
            (self.moved_then_enter, None, self.enter_key, self.plays_on_by_enter),
            (self.timed, self.clock_stands_still, self.close_box, self.clock_not_running),
        )
        for start, while_up, close, after in cases:
            with self.fresh_case(start=start.__name__, close=close.__name__):
                game, app, main = self.open_main()
                start(main)
                last = self.play_to_last_move(main)
                # One move short of the goal: no message in several checks' time.
                time.sleep(0.4)
                self.assertEqual(self.session.find_windows(WIN_TITLE, game.pid), [])

                main.click_tile(last)
                last_click = time.monotonic()
                box_xid = self.session.wait_window(WIN_TITLE, game.pid, timeout=10, interval=0.02)
                latency = time.monotonic() - last_click
                print("win message %.3f s after the last move" % latency)
                self.assertLess(latency, WIN_LATENCY_LIMIT)
                self.assertEqual(main.board(), SOLVED_BOARD)
                box = app.window(WIN_TITLE)
                self.assertEqual(box.name, WIN_TITLE)
                # Wide enough for the window manager to show its whole title.
                self.assertGreaterEqual(self.session.frame_width(box_xid),
                                        self.session.title_room(box_xid, WIN_TITLE))
                app.find_named(box, harness.pyatspi.ROLE_LABEL, WIN_TEXT)
                buttons = [harness.Widget(n) for n in harness.walk(box.node)
                           if harness.Widget(n).role == harness.pyatspi.ROLE_PUSH_BUTTON]
                self.assertEqual([b.name for b in buttons], ["ОК"])
                if while_up:
                    while_up(main)

                close(box_xid, buttons[0])
                fresh = self.main_after_win(app, box_xid)
                # At its place, also after the window was moved.
                self.assertInitialState(fresh)
                # One win, one message.
                time.sleep(0.5)
                self.assertEqual(self.session.find_windows(WIN_TITLE, game.pid), [])
                self.assertTrue(game.running())
                after(fresh)


if __name__ == "__main__":
    harness.main()
