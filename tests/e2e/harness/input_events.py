"""The player's input: real pointer clicks and key presses through xdotool,
also on openbox's close box."""


class InputTools:
    """The Session's input; it runs in the session (self.run)."""

    def click_at(self, x, y, repeat=1):
        # The server takes the move before the click, so no --sync (which
        # waits long when the pointer is already there). xdotool waits
        # --delay after each click, 100 ms unless told.
        argv = ["xdotool", "mousemove", str(x), str(y), "click", "--delay", "60"]
        if repeat > 1:
            argv += ["--repeat", str(repeat)]
        self.run(argv + ["1"])

    def click_rect(self, rect, repeat=1):
        x, y, width, height = rect
        self.click_at(x + width // 2, y + height // 2, repeat)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "30"] + list(keys))

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "50", text])

    def click_close_box(self, window):
        """Clicks the close button at the right end of openbox's title bar."""
        x, y, width, _ = self.client_geometry(window)
        left, right, top, _ = self.frame_extents(window)
        # The default theme draws square buttons as tall as the title bar
        # less its padding; the close button is the last on the right.
        self.click_at(x + width + right - top // 2, y - top // 2)
