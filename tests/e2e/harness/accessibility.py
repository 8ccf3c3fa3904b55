"""The accessibility tree (AT-SPI, through pyatspi): the program's windows
and widgets as a screen reader finds them, and the events it gets.

pyatspi is imported once the session's bus is known (start_accessibility);
read it as accessibility.pyatspi (or harness.pyatspi), never bind it early."""

from .waiting import wait_for

pyatspi = None  # imported once the session's bus is known


def start_accessibility(session):
    """Waits for the session's accessibility bus and registry, and imports
    pyatspi, which keeps the first bus it meets."""
    # D-Bus starts the accessibility bus launcher on this first call.
    wait_for("the accessibility bus", lambda: session.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], check=False).returncode == 0, timeout=30, interval=0.2)
    global pyatspi
    import pyatspi as module
    pyatspi = module
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)


def _children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node):
    yield node
    for child in _children(node):
        if child is not None:
            yield from walk(child)


class Widget:
    """One accessible object of the program, read afresh on every call."""

    def __init__(self, node):
        self.node = node

    def _fresh(self):
        try:
            self.node.clear_cache()
        except Exception:
            pass
        return self.node

    @property
    def name(self):
        return self._fresh().name

    @property
    def description(self):
        return self._fresh().description

    @property
    def role(self):
        """The role's value (pyatspi.ROLE_PUSH_BUTTON and so on): its name
        is no name to compare, since releases of the accessibility stack
        call one role by different names ("push button", "button")."""
        return self._fresh().getRole()

    def states(self):
        return self._fresh().getState()

    def has(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has(pyatspi.STATE_SHOWING)

    @property
    def checked(self):
        return self.has(pyatspi.STATE_CHECKED)

    def extents(self):
        """(x, y, width, height) on the screen."""
        box = self._fresh().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def relations(self):
        """The widget's relations as {type's nick: [targets' names]}, such
        as {"labelled-by": ["МИН"]}."""
        found = {}
        for relation in self._fresh().getRelationSet():
            found.setdefault(relation.getRelationType().value_nick, []).extend(
                relation.getTarget(i).name for i in range(relation.getNTargets()))
        return found


class App:
    """The program's accessibility tree."""

    def __init__(self, game, timeout=20.0):
        self.game = game

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in _children(desktop):
                try:
                    if app is not None and app.get_process_id() == game.pid:
                        return app
                except Exception:
                    pass
            return None
        self.root = wait_for("the program on the accessibility bus", find, timeout, 0.2)

    def windows(self):
        return [Widget(w) for w in _children(self.root) if w is not None]

    def window(self, title, timeout=15.0):
        """The window with this title that shows (the newest, if several)."""
        def find():
            for w in reversed(self.windows()):
                if w.name == title and w.showing:
                    return w
            return None
        return wait_for("the accessible window " + title, find, timeout)

    def find(self, window, predicate, what, timeout=10.0):
        def search():
            for node in walk(window.node):
                widget = Widget(node)
                try:
                    if predicate(widget):
                        return widget
                except Exception:
                    pass
            return None
        return wait_for(what, search, timeout)

    def find_named(self, window, role, name, timeout=10.0):
        return self.find(window, lambda w: w.role == role and w.name == name,
                         "%s %r" % (role, name), timeout)


class Event:
    """One AT-SPI event as a listener got it: its type, its source's role
    (a pyatspi.ROLE_* constant) and name, and its data, as text when it
    came as text (None otherwise)."""

    def __init__(self, event):
        self.type = event.type
        try:
            self.role = event.source.getRole()
            self.name = event.source.name
            self.description = event.source.description
        except Exception:  # gone meanwhile
            self.role = self.name = self.description = None
        self.text = event.any_data if isinstance(event.any_data, str) else None

    def __repr__(self):
        return "%s %s %r data=%r" % (self.type, self.role, self.name, self.text)


class Listener:
    """The program's AT-SPI events of some types, as a screen reader gets
    them, in the order they came; to use as a context."""

    def __init__(self, game, types):
        from gi.repository import GLib
        self._context = GLib.MainContext.default()
        self.game = game
        self.types = types
        self.events = []

    def __enter__(self):
        for kind in self.types:
            pyatspi.Registry.registerEventListener(self._on, kind)
        return self

    def __exit__(self, *exc):
        for kind in self.types:
            pyatspi.Registry.deregisterEventListener(self._on, kind)

    def _on(self, event):
        try:
            if event.host_application.get_process_id() != self.game.pid:
                return
        except Exception:
            return
        self.events.append(Event(event))

    def pump(self):
        """Takes in the events that have come."""
        while self._context.iteration(False):
            pass

    def clear(self):
        self.pump()
        self.events = []

    def wait(self, what, predicate, timeout=10.0):
        """The first event that satisfies predicate, once it has come."""
        def probe():
            self.pump()
            return next((e for e in self.events if predicate(e)), None)
        return wait_for(what, probe, timeout, 0.02)

    def index(self, event):
        return self.events.index(event)
