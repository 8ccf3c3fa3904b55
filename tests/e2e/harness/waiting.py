"""Waiting for what a test expects: wait_for polls until it comes, and the
two ways a wait fails (Timeout, and Ended when it can no longer come)."""

import time


class Timeout(AssertionError):
    pass


class Ended(AssertionError):
    """What a wait is for can no longer come: wait_for gives up at once."""


def wait_for(what, probe, timeout=15.0, interval=0.05):
    """Polls probe() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Ended:
            raise
        except Exception as error:  # the thing may not exist yet
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise Timeout("timed out after %.1f s waiting for %s (last: %r)" % (timeout, what, last))
        time.sleep(interval)
