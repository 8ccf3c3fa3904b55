"""The processes a session starts: tied to the test's life, without core
dumps, found again by the session's marker, and ended by their ids."""

import ctypes
import os
import resource
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_test():
    # A test killed outright takes its servers with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def no_core_dumps():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def _game_preexec(address_space=None):
    _die_with_test()
    no_core_dumps()
    if address_space:
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))


def _marked_pids(marker):
    needle = marker.encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if needle in f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


def _end(process, timeout=5.0):
    """Ends a process this session started: SIGTERM, then SIGKILL."""
    if process is None or process.poll() is not None:
        return
    try:
        process.terminate()
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)
    except ProcessLookupError:
        pass
