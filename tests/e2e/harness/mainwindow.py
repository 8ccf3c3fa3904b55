"""The game's main window as a test plays it: its X window, its controls
found in the accessibility tree, its board read and clicked."""

from . import accessibility
from .accessibility import Widget, walk
from .board import BLANK_NAME, layout_index
from .designed import LABEL1, tile_description
from .program import MAIN_TITLE
from .waiting import wait_for


def _relative(rect, client):
    return (rect[0] - client[0], rect[1] - client[1], rect[2], rect[3])


class MainWindow:
    """The main window: its X window, and its controls as the tree shows them.

    Made while the window is as it opens (Label1 is found at its place)."""

    def __init__(self, session, app, timeout=20.0):
        """The main window that shows; there must be one only."""
        pyatspi = accessibility.pyatspi
        self.session = session
        self.app = app
        shown = wait_for("the main window", lambda: session.find_windows(MAIN_TITLE, app.game.pid),
                         timeout)
        if len(shown) != 1:
            raise AssertionError("%d main windows show" % len(shown))
        self.xid = shown[0]
        self.window = app.window(MAIN_TITLE, timeout)
        client = session.client_geometry(self.xid)

        def controls():
            found = {}
            for node in walk(self.window.node):
                widget = Widget(node)
                role = widget.role
                if role == pyatspi.ROLE_PUSH_BUTTON:
                    found[widget.description or widget.name] = widget
                elif role == pyatspi.ROLE_RADIO_BUTTON:
                    found[widget.name] = widget
                elif role == pyatspi.ROLE_LABEL and widget.showing and \
                        _relative(widget.extents(), client) == LABEL1:
                    found["Label1"] = widget
            wanted = [tile_description(c) for c in range(1, 17)] + [
                "Играть", "Выйти", "Без времени ", "На время", "Label1"]
            return found if all(w in found for w in wanted) else None
        found = wait_for("the main window's controls", controls, timeout)
        self.tiles = [found[tile_description(cell)] for cell in range(1, 17)]
        self.play = found["Играть"]
        self.exit = found["Выйти"]
        self.option1 = found["Без времени "]
        self.option2 = found["На время"]
        self.label1 = found["Label1"]
        self._tile_rects = None

    def labels(self):
        """The labels the window shows, by caption."""
        return {w.name: w for w in (Widget(n) for n in walk(self.window.node))
                if w.role == accessibility.pyatspi.ROLE_LABEL and w.showing}

    def board(self):
        """The tiles' captions, "" for a blank one."""
        return tuple("" if tile.name == BLANK_NAME else tile.name for tile in self.tiles)

    def client(self):
        return self.session.client_geometry(self.xid)

    def relative(self, widget):
        """The widget's place in the client area."""
        return _relative(widget.extents(), self.client())

    def click(self, widget, repeat=1):
        self.session.click_rect(widget.extents(), repeat)

    def click_tile(self, cell):
        # The tiles stay where they are: their places are read once.
        if self._tile_rects is None:
            self._tile_rects = [tile.extents() for tile in self.tiles]
        self.session.click_rect(self._tile_rects[cell - 1])

    def wait_layout(self, timeout=10.0):
        """Which starting layout the board shows, once it shows one."""
        board = wait_for("a starting layout", lambda: layout_index(self.board()) is not None
                         and self.board(), timeout)
        return layout_index(board)

    def play_moves(self, moves, pause_ms=30):
        """Clicks the tiles of these cells in turn, a short pause apart."""
        if self._tile_rects is None:
            self._tile_rects = [tile.extents() for tile in self.tiles]
        argv = ["xdotool"]
        for cell in moves:
            x, y, width, height = self._tile_rects[cell - 1]
            argv += ["mousemove", str(x + width // 2), str(y + height // 2),
                     "click", "--delay", str(pause_ms), "1"]
        self.session.run(argv)

    def wait_board(self, board, timeout=10.0):
        wait_for("the board %s" % (board,), lambda: self.board() == tuple(board), timeout)
