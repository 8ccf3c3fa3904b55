"""Drives the installed game as a player would, in a session of its own.

A Session gives one test program its own X server (Xvfb), window manager
(openbox), D-Bus session with the accessibility bus, and sound server
(PulseAudio, or PipeWire's server for PulseAudio's clients) with a null
sink, all under a private temporary home and runtime folder, so that tests
can run side by side. Input goes through xdotool (real pointer and key
events), widgets are found and read through AT-SPI, geometry comes from
xwininfo and pixels from screenshots of the root window.

The parts, by subject:
  session       the servers, the private home, the program started in it
  program       the program's titles and texts, Game (one run of it)
  processes     how the session's processes are tied to it and ended
  waiting       wait_for, Timeout, Ended
  windows       X windows: found by title, places, frames, properties
  input_events  clicks and keys (xdotool)
  pictures      screenshots and pixels
  sound         the sound server and its null sink, Recording
  accessibility the accessibility tree (pyatspi) and its events
  mainwindow    the main window's controls, its board read and clicked
  designed      the designed rectangles of tests/designed.h
  board         the starting layouts, their solutions, a click's slide
  toolkit       the toolkit's qtpaths answers
  xsettings     an XSETTINGS manager whose settings change
  faults        servers that never answer
  testcase      SessionTestCase, the base of the test programs' cases
  runner        a test program's command line and run (main)

Everything is here by its name too (harness.wait_for, harness.Session, …).
"""

from . import accessibility as _accessibility
from .accessibility import App, Event, Listener, Widget, _children, start_accessibility, walk
from .board import (BLANK_BOARD, BLANK_NAME, LAYOUTS, SOLUTIONS, SOLVED_BOARD, _layout, adjacent,
                    layout_index, slide)
from .designed import (DIALOG_CLIENT, EXIT, LABEL1, MAIN_CLIENT, OPTION1, OPTION2, PLAY,
                       TILE_SIZE, TIMED_LABEL1, TIMED_LABEL2, TIMED_LABEL3, _DESIGNED,
                       _TILE_PITCH, _designed_rectangles, tile_description, tile_rect)
from .faults import SilentServer
from .input_events import InputTools
from .mainwindow import MainWindow, _relative
from .pictures import Picture, Screenshots, _parse_ppm, near
from .processes import (_PR_SET_PDEATHSIG, _die_with_test, _end, _game_preexec, _libc,
                        _marked_pids, no_core_dumps)
from .program import DIALOG_TITLE, MAIN_TITLE, SOUND_FILE, WIN_TEXT, WIN_TITLE, Game
from .runner import _run_tests, copy_game, main
from .session import Session
from .sound import PIPEWIRE_NULL_SINK, Recording, SoundServer
from .testcase import SessionTestCase
from .toolkit import qt_query
from .waiting import Ended, Timeout, wait_for
from .windows import WindowTools, moved_along
from .xsettings import XSettings


def __getattr__(name):
    # pyatspi is imported once a session's accessibility bus is up: read
    # it from its module each time, as harness.pyatspi has always been read.
    if name == "pyatspi":
        return _accessibility.pyatspi
    raise AttributeError("module %r has no attribute %r" % (__name__, name))
