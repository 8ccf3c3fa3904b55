#!/usr/bin/python3
"""The win sound, recorded from the sound server's null sink, as the
server's mixer names it; and sound files, sound modules, sound servers, a
lack of memory and a display that goes, which the game must survive without
a pause and end the same way every time."""

import array
import os
import re
import resource
import shutil
import signal
import tempfile
import time
import wave

import harness
from harness import SOUND_FILE, WIN_TEXT, WIN_TITLE

LOUD = 0.05      # sox's maximum amplitude of a sound that plays
SILENT = 0.001   # and of silence (the null sink gives exact zeros)
AFTER_WIN = 4.0  # seconds recorded after the message when no sound is due
# Bounds against a freeze, which lasts 5 to 30 s or for ever; a sound that
# waits for nothing takes a fraction of a second.
AT_ONCE = 3.0    # from the last click to the win message, and for the box to answer
GONE = 1.0       # from Esc to the end of the process
MODULE_FILE = os.path.join("kvadrilo", "kvadrilo-sound.so")  # in the library folder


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


def le(value, size):
    return value.to_bytes(size, "little")


def chunk(name, body):
    return name + le(len(body), 4) + body


def riff(chunks):
    return b"RIFF" + le(4 + len(chunks), 4) + b"WAVE" + chunks


def fmt(tag, channels, rate, bits, extension=b"", align=None):
    if align is None:
        align = channels * bits // 8
    return chunk(b"fmt ", le(tag, 2) + le(channels, 2) + le(rate, 4)
                 + le(rate * align & 0xFFFFFFFF, 4) + le(align, 2) + le(bits, 2) + extension)


def tone(frames, channels=1, bits=16):
    """A loud square wave, as many frames as asked."""
    frame = (b"\x00\x60" if bits == 16 else b"\x00\x00\x60") * channels
    low = (b"\x00\xa0" if bits == 16 else b"\x00\x00\xa0") * channels
    return ((frame * 20 + low * 20) * (frames // 40 + 1))[:frames * len(frame)]


def mono16(rate):
    return riff(fmt(1, 1, rate, 16) + chunk(b"data", tone(22050)))


MP3_SUBFORMAT = bytes.fromhex("5500000000001000800000aa00389b71")
MIB_64 = 64 << 20


def write_bytes(contents):
    def write(path):
        with open(path, "wb") as f:
            f.write(contents)
    return write


def write_large(path):
    # A whole valid 64 MiB file of PCM.
    header = riff(fmt(1, 2, 44100, 16))[:36] + b"data" + le(MIB_64 - 44, 4)
    block = tone(1 << 18, channels=2)
    with open(path, "wb") as f:
        f.write(header)
        left = MIB_64 - len(header)
        while left > 0:
            f.write(block[:left])
            left -= len(block)


def write_empty_chunks(path):
    with open(path, "wb") as f:
        f.write(riff(fmt(1, 1, 22050, 16) + chunk(b"JUNK", b"") * 1000000
                     + chunk(b"data", tone(22050))))


def make_fifo(path):
    os.mkfifo(path)


def make_folder(path):
    os.mkdir(path)


def link_to_zero(path):
    os.symlink("/dev/zero", path)


# Files in place of a sound file or module that the game must not open.
NOT_FILES = (make_fifo, make_folder, link_to_zero)


def lines_naming(game, path):
    """The lines of the program's output that name the file."""
    return [line for line in game.log().splitlines() if path in line]


def sink_inputs(session):
    """The streams that the sound server plays, each as its properties."""
    listing = session.run(["pactl", "list", "sink-inputs"]).stdout.decode()
    return [dict(re.findall(r'^\s*([\w.]+) = "(.*)"$', block, re.M))
            for block in listing.split("Sink Input #")[1:]]


def vm_size(pid):
    """The process's address space, in bytes."""
    with open("/proc/%d/status" % pid) as f:
        return 1024 * int(re.search(r"^VmSize:\s*(\d+) kB", f.read(), re.M).group(1))


# Sound files that the game must survive: each is played at a win.
FAULTY_SOUNDS = (
    ("rate 1 Hz", write_bytes(mono16(1))),
    ("rate 25 Hz", write_bytes(mono16(25))),
    ("rate 49 Hz", write_bytes(mono16(49))),
    ("rate 0 Hz", write_bytes(mono16(0))),
    ("rate 2^32-1 Hz", write_bytes(mono16(0xFFFFFFFF))),
    ("24-bit", write_bytes(riff(fmt(1, 1, 22050, 24) + chunk(b"data", tone(22050, bits=24))))),
    # Microsoft ADPCM: 4 bits a sample in blocks of 256 bytes.
    ("ADPCM", write_bytes(riff(fmt(2, 1, 22050, 4, le(32, 2) + bytes(32), align=256)
                               + chunk(b"data", bytes(range(256)) * 40)))),
    ("extensible with an MP3 payload", write_bytes(riff(
        fmt(0xFFFE, 2, 44100, 16, le(22, 2) + le(16, 2) + le(3, 4) + MP3_SUBFORMAT)
        + chunk(b"data", (b"\xff\xfb\x90\x64" + bytes(413)) * 40)))),
    ("1,000,000 empty chunks", write_empty_chunks),
    ("a 64 MiB valid file", write_large),
    ("a FIFO", make_fifo),
    ("a folder", make_folder),
    ("a link to /dev/zero", link_to_zero),
)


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

    def test_a_win_writes_nothing_to_the_terminal(self):
        # What the first win loads for its sound says nothing either: from
        # start to exit the program writes nothing.
        game, app, main = self.open_main()
        main.click(main.play)
        with self.session.record("quiet.raw") as recording:
            self.solve(main)
            box_xid, box = self.wait_win_message(app, game)
            self.wait_loud(recording)
            time.sleep(2.0)
        self.session.activate(box_xid)
        self.session.key("Return")
        fresh = self.main_after_win(app, box_xid)
        self.session.activate(fresh.xid)
        self.session.key("Escape")
        self.assertExitsWithZero(game)
        self.assertEqual(game.log(), "")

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
            app.find_named(box, harness.pyatspi.ROLE_LABEL, WIN_TEXT)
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

    def test_the_mixer_names_the_game(self):
        # The stream of the win sound as the sound server lists it: the
        # game's name, icon and role, unless the player's environment gives
        # its own (libpulse's variables), which then stand.
        cases = (
            ({}, ("Квадрило", "kvadrilo", "game")),
            ({"PULSE_PROP": "media.role=event", "PULSE_PROP_OVERRIDE": "application.icon_name='tux'"},
             ("Квадрило", "tux", "event")),
            ({"PULSE_PROP_OVERRIDE_application.name": "Пятнашки"}, ("Пятнашки", "kvadrilo", "game")),
            ({"PULSE_PROP_media.role": "event"}, ("Квадрило", "kvadrilo", "event")),
        )
        for environment, expected in cases:
            with self.fresh_case(environment=environment):
                game = self.session.start_game(self.options.program, **environment)
                app = harness.App(game)
                main = harness.MainWindow(self.session, app)
                main.click(main.play)
                self.solve(main)

                def stream():
                    return [s for s in sink_inputs(self.session)
                            if s.get("application.process.id") == str(game.pid)]
                found = harness.wait_for("the win sound's stream", stream, timeout=15, interval=0.05)
                self.assertEqual(len(found), 1, found)
                self.assertEqual(tuple(found[0].get(key) for key in (
                    "application.name", "application.icon_name", "media.role")), expected, found[0])


class FaultTestCase(harness.SessionTestCase):
    """Copies of the installed tree with one file changed, and wins in them."""

    def stage_with(self, name, path, write):
        """A copy of the installed tree whose file at path (relative to the
        tree) write() makes; its program, and the file's full path."""
        stage = tempfile.mkdtemp(prefix="stage-%s-" % "".join(c if c.isalnum() else "-" for c in name),
                                 dir=self.session.temp_path(""))
        self.addCleanup(shutil.rmtree, stage, ignore_errors=True)
        shutil.copytree(self.options.stage, stage, symlinks=True, dirs_exist_ok=True)
        changed = os.path.join(stage, path)
        os.remove(changed)
        write(changed)
        return os.path.join(stage, self.options.bindir, "kvadrilo"), changed

    def stage_with_sound(self, name, write):
        """A copy of the installed tree whose sound file write() makes; its
        program and its sound file."""
        return self.stage_with(name, os.path.join(self.options.datadir, "kvadrilo", SOUND_FILE), write)

    def open_main_with(self, program, address_space=None, **environment):
        game = self.session.start_game(program, address_space=address_space, **environment)
        self.addCleanup(game.end)
        self.addCleanup(self._report_failure, game)
        app = harness.App(game)
        return game, app, harness.MainWindow(self.session, app)

    def win_at_once(self, game, app, main, before_last_move=None):
        """Plays to a win: the message comes at once and answers at once;
        the main window that follows. before_last_move() runs just before
        the last click."""
        main.click(main.play)
        last_move = self.play_to_last_move(main)
        if before_last_move:
            before_last_move()
        main.click_tile(last_move)
        last = time.monotonic()
        box_xid, box = self.wait_win_message(app, game)
        self.assertLess(time.monotonic() - last, AT_ONCE, "the win message comes at once")
        app.find_named(box, harness.pyatspi.ROLE_LABEL, WIN_TEXT)
        self.session.activate(box_xid)
        pressed = time.monotonic()
        self.session.key("Return")
        harness.wait_for("the message to close", lambda: self.session.window_gone(box_xid),
                         timeout=AT_ONCE)
        self.assertLess(time.monotonic() - pressed, AT_ONCE, "the message answers at once")
        return self.main_after_win(app, box_xid)

    def win_heard_whole(self, game, app, main, name):
        with self.session.record(name) as recording:
            fresh = self.win_at_once(game, app, main)
            harness.wait_for("the win sound in the recording",
                             lambda: recording.maximum_amplitude() > LOUD, timeout=15, interval=0.25)
            time.sleep(2.0)
        expected = wav_span(self.options.sound_file, 0.02)
        self.assertGreater(recording_span(recording, 0.02), 0.8 * expected, "the whole sound plays")
        return fresh

    def assertEndsAtOnce(self, game, main):
        self.session.activate(main.xid)
        self.session.key("Escape")
        started = time.monotonic()
        try:
            code = game.wait_exit(GONE)
        except harness.Timeout:
            self.fail("the process still runs %.1f s after Esc" % (time.monotonic() - started))
        self.assertEqual(code, 0, "exit code")

    def assertGoesOn(self, game, fresh):
        """The game goes on after the win: a while later it still runs and plays."""
        self.assertInitialState(fresh)
        time.sleep(1.0)
        self.assertTrue(game.running(), "the game still runs")
        fresh.click(fresh.play)
        fresh.wait_layout()


class SoundFaultTest(FaultTestCase):
    """No sound file, no sound server and no lack of memory holds up the win
    or the program's end."""

    def test_faulty_sound_files(self):
        for name, write in FAULTY_SOUNDS:
            with self.subTest(name):
                program, sound = self.stage_with_sound(name, write)
                game, app, main = self.open_main_with(program)
                fresh = self.win_at_once(game, app, main)
                self.assertGoesOn(game, fresh)
                # What is not a file is not opened, and one line says so.
                self.assertEqual(len(lines_naming(game, sound)), 1 if write in NOT_FILES else 0,
                                 game.log())
                game.end()

    def test_memory_that_runs_out_on_the_sound_thread(self):
        # An address-space cap a little above what the game holds, set just
        # before the last move: the sound thread cannot start (4 MiB, less
        # than its stack), cannot load the module or reach the server, or
        # cannot read the 64 MiB file. The win is silent, and play goes on.
        for name, write, headroom in (("the win sound", None, 4), ("the win sound", None, 32),
                                      ("a 64 MiB valid file", write_large, 16),
                                      ("a 64 MiB valid file", write_large, 48)):
            with self.fresh_case(sound=name, headroom=headroom):
                program = self.stage_with_sound(name, write)[0] if write else self.options.program
                game, app, main = self.open_main_with(program)

                def cap():
                    limit = vm_size(game.pid) + (headroom << 20)
                    resource.prlimit(game.pid, resource.RLIMIT_AS, (limit, limit))
                fresh = self.win_at_once(game, app, main, before_last_move=cap)
                self.assertGoesOn(game, fresh)

    def test_an_address_space_cap_set_at_start(self):
        # ulimit -v before the game starts: 300 MiB leave the game its
        # start-up size and what a win needs without its sound, and no room
        # for the sound, nor do 360 MiB; 512 MiB leave room for the sound
        # too, which plays. Nothing is said of the memory that is not there.
        for cap, heard in ((300, False), (360, False), (512, True)):
            with self.fresh_case(cap_mib=cap):
                game, app, main = self.open_main_with(self.options.program, address_space=cap << 20)
                with self.session.record("cap-%d.raw" % cap) as recording:
                    fresh = self.win_at_once(game, app, main)
                    if heard:
                        harness.wait_for("the win sound in the recording",
                                         lambda: recording.maximum_amplitude() > LOUD, timeout=15,
                                         interval=0.25)
                self.assertGoesOn(game, fresh)
                fresh = self.win_at_once(game, app, fresh)
                self.assertEndsAtOnce(game, fresh)
                self.assertEqual(game.log(), "")

    def test_end_right_after_a_win_whose_sound_still_loads(self):
        # Empty chunks kept the toolkit's loader busy for seconds, and the
        # program's end waited for it; a large file that plays loads a while.
        for name, write in (("1,000,000 empty chunks", write_empty_chunks),
                            ("a 64 MiB valid file", write_large)):
            with self.subTest(name):
                game, app, main = self.open_main_with(self.stage_with_sound(name, write)[0])
                fresh = self.win_at_once(game, app, main)
                self.assertEndsAtOnce(game, fresh)

    def test_a_server_that_never_answers(self):
        path = self.session.temp_path("silent-server")
        server = harness.SilentServer(path)
        self.addCleanup(server.close)
        game, app, main = self.open_main_with(self.options.program, PULSE_SERVER="unix:" + path)
        fresh = self.win_at_once(game, app, main)
        self.assertTrue(server.accepted.wait(10), "the game asks the server for the sound")
        # A second win while the sound still waits for the server.
        fresh = self.win_at_once(game, app, fresh)
        self.assertInitialState(fresh)
        self.assertEndsAtOnce(game, fresh)


class SoundServerBackTest(FaultTestCase):
    """A sound server that goes away and comes back (a crash, then a
    restart): wins while it is away are silent and prompt, the next win
    after it is back plays the whole sound, and nothing reaches the
    terminal from start to exit."""

    AWAY = 5.0  # seconds without a server: longer than a client waits to retry once

    def test_the_next_win_after_the_server_is_back_is_heard(self):
        self.addCleanup(lambda: self.session.sound_server_running() or self.session.start_sound_server())
        for heard_first in (True, False):
            with self.fresh_case(server_at_the_first_win=heard_first):
                if not heard_first:
                    self.session.stop_sound_server()
                game, app, main = self.open_main_with(self.options.program)
                if heard_first:
                    main = self.win_heard_whole(game, app, main, "before-the-restart.raw")
                    self.session.stop_sound_server()
                gone = time.monotonic()
                main = self.win_at_once(game, app, main)
                time.sleep(max(0.0, gone + self.AWAY - time.monotonic()))
                self.session.start_sound_server()
                main = self.win_heard_whole(game, app, main, "after-the-restart.raw")
                self.assertEndsAtOnce(game, main)
                self.assertEqual(game.log(), "")


class LateSoundTest(FaultTestCase):
    """A sound server that stops (SIGSTOP, as a server that hangs) over two
    wins and then goes on: their sounds, which could not start within a
    second of their wins, are dropped, not played late over the next game;
    the next win's sound plays whole."""

    # After the last win while stopped, the server goes on: beyond the second
    # that a win sound has to start, within the seconds that a connection to
    # the server may otherwise take.
    STOPPED_AFTER_THE_LAST_WIN = 2.0

    def test_sounds_that_could_not_start_in_time_are_dropped(self):
        game, app, main = self.open_main_with(self.options.program)
        server = self.session.pulse.pid
        with self.session.record("while-stopped.raw") as recording:
            os.kill(server, signal.SIGSTOP)
            try:
                main = self.win_at_once(game, app, main)
                main = self.win_at_once(game, app, main)
                time.sleep(self.STOPPED_AFTER_THE_LAST_WIN)
            finally:
                os.kill(server, signal.SIGCONT)
            went_on = recording.seconds()
            time.sleep(4.0)
        print("the recording after the server went on: %.1f s, maximum amplitude %.3f"
              % (recording.seconds() - went_on, recording.maximum_amplitude()))
        self.assertGreater(recording.seconds() - went_on, 2.0, "the recording went on with the server")
        self.assertLess(recording.maximum_amplitude(), LOUD, "no win sound plays after its win")
        main = self.win_heard_whole(game, app, main, "the-next-win.raw")
        self.assertEndsAtOnce(game, main)
        self.assertEqual(game.log(), "")


def make_empty(path):
    open(path, "wb").close()


class SoundModuleTest(FaultTestCase):
    """A sound module that does not load at a win, then does at the next."""

    def test_a_module_that_failed_to_load_is_tried_again(self):
        # As while a package upgrade replaces it: gone, cut short, or
        # something in its place that is not a file and must not be opened.
        for name, write in (("missing", lambda path: None), ("empty", make_empty),
                            ("a FIFO", make_fifo), ("a folder", make_folder)):
            with self.fresh_case(module=name):
                program, module = self.stage_with(
                    name, os.path.join(self.options.libdir, MODULE_FILE), write)
                game, app, main = self.open_main_with(program)
                with self.session.record("module-%s.raw" % name) as recording:
                    fresh = self.win_at_once(game, app, main)
                    time.sleep(AFTER_WIN)
                self.assertLess(recording.maximum_amplitude(), SILENT, "the first win is silent")
                self.assertEqual(len(lines_naming(game, module)), 1 if write in NOT_FILES else 0,
                                 game.log())

                # The module is back: the next win plays.
                if os.path.isdir(module):
                    os.rmdir(module)
                elif os.path.lexists(module):
                    os.remove(module)
                shutil.copy2(os.path.join(self.options.stage, self.options.libdir, MODULE_FILE), module)
                with self.session.record("module-%s-back.raw" % name) as recording:
                    fresh = self.win_at_once(game, app, fresh)
                    harness.wait_for("the win sound in the recording",
                                     lambda: recording.maximum_amplitude() > LOUD, timeout=15,
                                     interval=0.25)
                self.assertEqual(len(lines_naming(game, module)), 1 if write in NOT_FILES else 0)
                self.assertGoesOn(game, fresh)


# Preloaded into the game: an exit handler, registered before any of the
# game's, that leaves a file behind. exit() runs it, after the handlers
# registered later; a process ended at once by one of those never does.
EXIT_MARK_SOURCE = r"""
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static void mark(void)
{
    const char *path = getenv("KVADRILO_TEST_EXIT_MARK");
    int fd = path ? open(path, O_WRONLY | O_CREAT, 0600) : -1;
    if (fd >= 0)
        close(fd);
}

__attribute__((constructor)) static void registerMark(void)
{
    atexit(mark);
}
"""


class DisplayGoneTest(harness.SessionTestCase):
    """The X server killed while the win sound loads, plays or ends: the
    toolkit's line, then exit status 1, every time, from the exit handler
    that ends the process at once: no signal, and no exit handler or static
    destructor of the libraries run."""

    RUNS = 20

    def start_game(self, program=None):
        game = self.session.start_game(program or self.options.program, LD_PRELOAD=self.library,
                                       KVADRILO_TEST_EXIT_MARK=self.mark)
        self.addCleanup(game.end)
        self.addCleanup(self._report_failure, game)
        return game

    def test_the_end_is_the_same_every_time(self):
        folder = tempfile.mkdtemp(prefix="exit-mark-")
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "mark.c")
        with open(source, "w") as f:
            f.write(EXIT_MARK_SOURCE)
        self.library = os.path.join(folder, "mark.so")
        self.session.run(["cc", "-shared", "-fPIC", "-o", self.library, source])
        for run in range(self.RUNS):
            # From the message on, over the module's load, the sound (about
            # a second) and the stream's end.
            delay = run % 10 * 0.15
            self.mark = os.path.join(folder, "exit-ran-%d" % run)
            with self.session.second_display(), self.fresh_case(run=run, delay=delay):
                game, app, main = self.open_main()
                main.click(main.play)
                self.solve(main)
                self.session.wait_window(WIN_TITLE, game.pid, timeout=10, interval=0.01)
                time.sleep(delay)
                self.session.kill_x()
                code = game.wait_exit(10)
                self.assertGreaterEqual(code, 0, "ended by signal %d\n%s" % (-code, game.log()))
                self.assertEqual(code, 1, game.log())
                self.assertFalse(os.path.exists(self.mark), "exit() went on to the exit handlers")
                self.assertRegex(game.log(), r"The X11 connection broke \(error \d+\)")


if __name__ == "__main__":
    harness.main()
