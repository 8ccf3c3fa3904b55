"""Running a test program: its command line (the game staged by the build,
or as the system has it installed), and its cases run in one session."""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import unittest

from .program import SOUND_FILE
from .session import Session
from .testcase import SessionTestCase


# The exit code of a program whose every case was skipped (ctest's
# SKIP_RETURN_CODE, autopkgtest's for a skippable test).
SKIPPED = 77


def main(session=True):
    """Runs the test program's cases on the game the command line names;
    with session False, without a session of servers (for cases that start
    the game without a display)."""
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--stage", help="the build installed into a folder of its own")
    where.add_argument("--prefix", help="the game as the system has it installed, under this"
                       " prefix (/usr for the Debian package)")
    # The folders under the prefix, as CMake installs the game (and as the
    # Debian package has them).
    parser.add_argument("--bindir", default="games")
    parser.add_argument("--datadir", default="share")
    parser.add_argument("--libdir", default="lib")
    parser.add_argument("--artifacts", help="folder for screenshots of failures")
    parser.add_argument("--sound-server", choices=("pulseaudio", "pipewire"), default="pulseaudio",
                        help="the sound server that the game plays to")
    options, rest = parser.parse_known_args()
    # Where the game is installed, with the rest of what it installs (its
    # desktop entry, icons), whatever copy of its own folders the tests use.
    options.installed = os.path.abspath(options.prefix or options.stage)
    options.program = os.path.join(options.installed, options.bindir, "kvadrilo")
    options.sound_file = os.path.join(options.installed, options.datadir, "kvadrilo", SOUND_FILE)
    options.session = session
    if not os.access(options.program, os.X_OK):
        parser.error("no program at " + options.program)
    SessionTestCase.options = options
    if not options.prefix:
        sys.exit(_run_tests(options, rest))
    # The tests that change the game's files do so in copies of the stage:
    # for an installed game, a stage of its own folders alone (not a copy of
    # all /usr).
    options.stage = tempfile.mkdtemp(prefix="kvadrilo-e2e-stage-")
    try:
        copy_game(options.prefix, options.stage, options)
        code = _run_tests(options, rest)
    finally:
        shutil.rmtree(options.stage, ignore_errors=True)
    sys.exit(code)


def copy_game(prefix, destination, options):
    """Copies what belongs to the game under prefix (its program, data and
    sound module, which it finds from its own folder) to destination."""
    os.makedirs(os.path.join(destination, options.bindir))
    shutil.copy2(os.path.join(prefix, options.bindir, "kvadrilo"),
                 os.path.join(destination, options.bindir))
    for folder in (options.datadir, options.libdir):
        shutil.copytree(os.path.join(prefix, folder, "kvadrilo"),
                        os.path.join(destination, folder, "kvadrilo"), symlinks=True)


def _run_tests(options, rest):
    """Runs the test program's cases in one session: 0 when all passed."""
    # ctest ends a test that runs too long with SIGTERM: clean up all the
    # same. unittest takes any other exception for the case's failure and
    # goes on to the next case; KeyboardInterrupt ends the run.
    def on_term(signum, frame):
        raise KeyboardInterrupt("ended by signal %d" % signum)
    signal.signal(signal.SIGTERM, on_term)

    def run():
        # warnings=False keeps the default filters: pyatspi warns of its own deprecations.
        return unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2,
                             warnings=False, exit=False)
    if not options.session:
        result = run().result
    else:
        # One session for the whole program: pyatspi keeps the first bus it meets.
        with Session(options.artifacts, sound_server=options.sound_server) as session:
            SessionTestCase.session = session
            result = run().result
    if not result.wasSuccessful() or result.testsRun == 0:
        return 1
    # Every case skipped (its compositor or server is missing here): ctest
    # counts the program as skipped, not as passed.
    return SKIPPED if len(result.skipped) == result.testsRun else 0
