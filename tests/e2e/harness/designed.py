"""Where the windows and their controls are designed to stand, read from
tests/designed.h (the unit tests' rectangles too), and the tiles' places."""

import os
import re


def _designed_rectangles():
    """The designed rectangles of tests/designed.h, the unit tests' too, as
    {"form1.Window": (left, top, width, height), ...}, and its tile pitch."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                        "designed.h")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rectangles, form = {}, None
    for line in text.splitlines():
        opened = re.match(r"namespace (form\d+) \{", line)
        if opened:
            form = opened.group(1)
        found = re.match(r"inline const QRect (\w+)\((\d+), (\d+), (\d+), (\d+)\);", line)
        if found:
            rectangles["%s.%s" % (form, found.group(1))] = tuple(int(v) for v in found.groups()[1:])
    pitch = int(re.search(r"TilePitch = (\d+);", text).group(1))
    return rectangles, pitch


_DESIGNED, _TILE_PITCH = _designed_rectangles()
# The main window's client area and controls, in pixels at a scale of 1,
# the controls relative to the client area.
MAIN_CLIENT = _DESIGNED["form1.Window"]
DIALOG_CLIENT = _DESIGNED["form3.Window"]
TILE_SIZE = _DESIGNED["form1.Tile1"][2]
PLAY = _DESIGNED["form1.Command17"]
EXIT = _DESIGNED["form1.Command18"]
OPTION1 = _DESIGNED["form1.Option1"]
OPTION2 = _DESIGNED["form1.Option2"]
LABEL1 = _DESIGNED["form1.Label1"]
# Where the timed game puts its labels: "Осталось", the seconds, "секунд".
TIMED_LABEL2 = _DESIGNED["form1.Label2Timed"]
TIMED_LABEL1 = _DESIGNED["form1.Label1Timed"]
TIMED_LABEL3 = _DESIGNED["form1.Label3Timed"]


def tile_rect(cell):
    column, row = (cell - 1) % 4, (cell - 1) // 4
    left, top, width, height = _DESIGNED["form1.Tile1"]
    return (left + _TILE_PITCH * column, top + _TILE_PITCH * row, width, height)


def tile_description(cell):
    return "ряд %d, столбец %d" % ((cell - 1) // 4 + 1, (cell - 1) % 4 + 1)
