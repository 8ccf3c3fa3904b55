#!/usr/bin/python3
"""The game on time: choosing it and the countdown (its ends are in test_window.py)."""

import time

import harness
from harness import EXIT, TIMED_LABEL1, TIMED_LABEL2, TIMED_LABEL3

# Label1 in a timed game: the countdown's texts, one leading blank each.
COUNTDOWN = ["180"] + [" %d" % s for s in range(179, -1, -1)]


class TimedGameTest(harness.SessionTestCase):

    def test_options_set_the_label(self):
        game, app, main = self.open_main()
        main.click(main.option2)
        harness.wait_for("the countdown's start", lambda: main.label1.name == "180")
        self.assertTrue(main.option2.checked)
        self.assertFalse(main.option1.checked)
        main.click(main.option1)
        harness.wait_for("the untimed label", lambda: main.label1.name == "Удачи")
        self.assertTrue(main.option1.checked)
        main.click(main.option2)
        harness.wait_for("the countdown's start again", lambda: main.label1.name == "180")
        self.assertTrue(game.running())
        game.end()

    def test_countdown_runs_by_the_second(self):
        game, app, main = self.open_main()
        main.click(main.option2)
        harness.wait_for("the countdown's start", lambda: main.label1.name == "180")
        # Option2 has the focus now; Enter still plays.
        self.session.activate(main.xid)
        self.session.key("Return")
        started = time.monotonic()
        main.wait_layout()

        # The choice and Play go; "Осталось" above the seconds, "секунд" below.
        harness.wait_for("the timed game's window", lambda: not (
            main.option1.showing or main.option2.showing or main.play.showing))
        self.assertTrue(main.exit.showing)
        self.assertEqual(main.relative(main.exit), EXIT)
        labels = main.labels()
        self.assertIn("Осталось", labels)
        self.assertIn("секунд", labels)
        self.assertEqual(main.relative(labels["Осталось"]), TIMED_LABEL2)
        self.assertEqual(main.relative(main.label1), TIMED_LABEL1)
        self.assertEqual(main.relative(labels["секунд"]), TIMED_LABEL3)

        # Each second takes one off, written with a leading blank.
        seen = []
        deadline = started + 10
        while time.monotonic() < deadline:
            text = main.label1.name
            if not seen or seen[-1][0] != text:
                seen.append((text, time.monotonic() - started))
            if text == " 178":
                break
            time.sleep(0.05)
        texts = [text for text, _ in seen]
        self.assertEqual(texts[-1], " 178", "the label read %r" % texts)
        first = COUNTDOWN.index(texts[0])
        self.assertEqual(texts, COUNTDOWN[first:first + len(texts)], "one second at a time")
        reached = seen[-1][1]
        print("' 178' %.2f s after Play" % reached)
        self.assertGreater(reached, 1.5)
        self.assertLess(reached, 6.0)

        self.assertTrue(game.running())
        game.end()


if __name__ == "__main__":
    harness.main()
