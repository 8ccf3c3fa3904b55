"""A desktop's settings daemon for the session: an XSETTINGS manager
(xsettingsd) whose settings a test changes while programs run."""

import os
import signal

from .waiting import wait_for


class XSettings:
    """An XSETTINGS manager for the session (xsettingsd), whose settings
    change while programs run, as a desktop's settings daemon changes them.
    Settings are name: value, an int or a str (written quoted)."""

    def __init__(self, session, settings):
        self.path = session.temp_path("xsettingsd.conf")
        self._write(settings)
        self.process = session._spawn("xsettingsd", ["xsettingsd", "-c", self.path])
        # Ready once it owns the screen's XSETTINGS selection.
        from Xlib import display as xdisplay
        connection = xdisplay.Display(session.env["DISPLAY"])
        try:
            selection = connection.intern_atom("_XSETTINGS_S0")
            wait_for("the XSETTINGS manager", lambda: connection.get_selection_owner(selection) != 0, timeout=10)
        finally:
            connection.close()

    def _write(self, settings):
        lines = []
        for name, value in settings.items():
            lines.append('%s "%s"' % (name, value) if isinstance(value, str) else "%s %d" % (name, value))
        with open(self.path + ".new", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.rename(self.path + ".new", self.path)

    def set(self, settings):
        """Rewrites the settings and has the manager announce them."""
        self._write(settings)
        self.process.send_signal(signal.SIGHUP)
