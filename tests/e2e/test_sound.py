#!/usr/bin/python3
"""The win sound, recorded from the sound server's null sink."""

import array
import os
import shutil
import time
import wave

import harness
from harness import SOUND_FILE, WIN_TEXT

LOUD = 0.05      # sox's maximum amplitude of a sound that plays
SILENT = 0.001   # and of silence (the null sink gives exact zeros)
AFTER_WIN = 4.0  # seconds recorded after the message when no sound is due


def loud_span(samples, rate, channels, level):
    """Seconds from the first to the last sample above level (0..1)."""
    limit = int(level * 32767)
    frames = [i // channels for i, v in enumerate(samples) if abs(v) > limit]
    if not frames:
        return 0.0
    return (frames[-1] - frames[0]) / rate


def wav_span(path, level):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2, "16-bit sound expected"
        samples = array.array("h", w.readframes(w.getnframes()))
        return loud_span(samples, w.getframerate(), w.getnchannels(), level)


def recording_span(recording, level):
    with open(recording.path, "rb") as f:
        samples = array.array("h", f.read())
    return loud_span(samples, recording.RATE, recording.CHANNELS, level)


class WinSoundTest(harness.SessionTestCase):

    def wait_loud(self, recording):
        # The sound plays once the program has loaded it: poll the recording.
        return harness.wait_for("the win sound in the recording",
                                lambda: recording.maximum_amplitude() > LOUD, timeout=15,
                                interval=0.25)

    def test_win_plays_the_sound_and_nothing_before(self):
        self.assertTrue(os.path.isfile(self.options.sound_file), self.options.sound_file)
        game, app, main = self.open_main()
        with self.session.record("before-win.raw") as before:
            main.click(main.play)
            last = self.play_to_last_move(main)
        # Play and the moves make no sound.
        self.assertLess(before.maximum_amplitude(), SILENT)

        with self.session.record("win.raw") as recording:
            main.click_tile(last)
            self.wait_win_message(app, game)
            self.wait_loud(recording)
            # Then let it play out.
            time.sleep(2.0)
        print("maximum amplitude %.3f" % recording.maximum_amplitude())
        expected = wav_span(self.options.sound_file, 0.02)
        played = recording_span(recording, 0.02)
        print("sound %.2f s, played %.2f s" % (expected, played))
        self.assertGreater(played, 0.8 * expected, "the whole sound plays")
        game.end()

    def test_sound_plays_to_its_end_when_the_message_closes_at_once(self):
        game, app, main = self.open_main()
        main.click(main.play)
        with self.session.record("closed-at-once.raw") as recording:
            self.solve(main)
            box_xid, box = self.wait_win_message(app, game)
            self.session.activate(box_xid)
            self.session.key("Return")
            self.main_after_win(app, box_xid)
            self.wait_loud(recording)
            time.sleep(2.0)
        expected = wav_span(self.options.sound_file, 0.02)
        self.assertGreater(recording_span(recording, 0.02), 0.8 * expected)
        self.assertTrue(game.running())
        game.end()

    def test_without_the_sound_file_the_win_is_silent_but_shown(self):
        # A copy of the installed tree without the sound.
        stage = self.session.temp_path("stage-without-sound")
        shutil.copytree(self.options.stage, stage, symlinks=True)
        program = os.path.join(stage, self.options.bindir, "kvadrilo")
        sound = os.path.join(stage, self.options.datadir, "kvadrilo", SOUND_FILE)
        os.remove(sound)

        game, app, main = self.open_main(program)
        main.click(main.play)
        with self.session.record("no-sound.raw") as recording:
            self.solve(main)
            box_xid, box = self.wait_win_message(app, game)
            app.find_named(box, "label", WIN_TEXT)
            time.sleep(AFTER_WIN)
        self.assertLess(recording.maximum_amplitude(), SILENT)
        self.assertGreater(recording.seconds(), AFTER_WIN)

        # The game goes on as after any win.
        self.session.activate(box_xid)
        self.session.key("Return")
        fresh = self.main_after_win(app, box_xid)
        self.assertInitialState(fresh)
        self.assertTrue(game.running())
        game.end()


if __name__ == "__main__":
    harness.main()
