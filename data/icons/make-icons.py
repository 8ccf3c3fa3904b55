#!/usr/bin/env python3
"""Draw the game's pixel-art icons and write them as XPM files.

Icons (written next to this script):
  lightbulb-32.xpm, lightbulb-16.xpm  -- a lit light bulb with rays
  clock-32.xpm, clock-16.xpm          -- a clock face with three hands

The 32x32 pictures are drawn from simple geometry (the bulb's rays are
placed pixel by pixel); the 16x16 pictures are drawn by hand for their size.
All icons share one palette of at most 16 colours plus transparency.

Usage: python3 make-icons.py     (Python 3, standard library only)
"""

import math
import os

# One character per pixel.  '.' is transparent.
PALETTE = {
    ".": "None",
    "#": "#000000",  # outline, rays, rim, hour marks, hands
    "w": "#FFFFFF",  # highlight, clock face
    "l": "#FFF59A",  # pale yellow next to the highlight
    "y": "#FFD81F",  # glass yellow
    "o": "#E8A200",  # glass shade
    "s": "#DCDCDC",  # light grey: top of a screw thread
    "g": "#A8A8A8",  # grey: screw thread; the 16x16 clock's minor marks
    "d": "#686868",  # dark grey: bottom of a screw thread
    "r": "#E01818",  # the clock's red hand
}


def blank(size):
    return [["."] * size for _ in range(size)]


# --------------------------------------------------------------------
# Light bulb, 32x32
# --------------------------------------------------------------------

def draw_bulb32():
    n = 32
    g = blank(n)
    cx, cy, rad = 16.0, 13.5, 8.6     # glass sphere (pixel centres at i+0.5)
    neck_top, neck_bot = 19.0, 23.0  # the glass narrows into the base

    def glass(x, y):
        px, py = x + 0.5, y + 0.5
        if math.hypot(px - cx, py - cy) <= rad:
            return True
        if neck_top <= py < neck_bot:
            t = (py - neck_top) / (neck_bot - neck_top)
            half = 6.0 - 1.6 * t
            return abs(px - cx) <= half
        return False

    inside = [[glass(x, y) for x in range(n)] for y in range(n)]
    for y in range(n):
        for x in range(n):
            if not inside[y][x]:
                continue
            edge = any(
                not (0 <= x + dx < n and 0 <= y + dy < n and inside[y + dy][x + dx])
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                g[y][x] = "#"
                continue
            px, py = x + 0.5, y + 0.5
            dh = math.hypot(px - 12.3, py - 9.6)       # highlight spot
            dr = math.hypot(px - cx, py - cy)
            if dh < 1.9:
                g[y][x] = "w"
            elif dh < 3.4:
                g[y][x] = "l"
            elif (px - cx) + (py - cy) > 7.0 and dr > rad - 3.2:
                g[y][x] = "o"                          # shade, lower right
            else:
                g[y][x] = "y"

    # screw base: three threads, each light / mid / dark grey
    top = int(neck_bot)                               # first base row
    rows = ["s", "g", "d"] * 2
    for i, c in enumerate(rows):
        y = top + i
        for x in range(12, 20):
            g[y][x] = "#" if x in (12, 19) else c
    # contact tip
    y = top + len(rows)
    for x in range(13, 19):
        g[y][x] = "#"
    for x in range(14, 18):
        g[y + 1][x] = "#"

    # short rays around the glass: left half listed, right half mirrored
    rays = [(15, 0), (15, 1), (15, 2),                      # up
            (4, 3), (5, 3), (5, 4), (6, 4), (6, 5), (7, 5),  # up-left
            (2, 13), (3, 13), (4, 13),
            (2, 14), (3, 14), (4, 14),                      # left
            (4, 22), (5, 22), (5, 21), (6, 21), (6, 20), (7, 20)]  # down-left
    for x, y in rays:
        g[y][x] = g[y][n - 1 - x] = "#"
    return ["".join(r) for r in g]


# --------------------------------------------------------------------
# Clock, 32x32, at ten past ten
# --------------------------------------------------------------------

def draw_clock32():
    n = 32
    g = blank(n)
    c = 16.0                        # centre lies between pixels 15 and 16
    r_out, r_in = 16.0, 13.0        # 3-pixel rim

    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if d <= r_in:
                g[y][x] = "w"
            elif d <= r_out:
                g[y][x] = "#"

    def put(x, y, colour):
        if 0 <= x < n and 0 <= y < n:
            g[y][x] = colour

    def hand(angle_deg, r0, r1, colour, thick):
        """Straight line from radius r0 to r1, angle clockwise from twelve
        o'clock, stepped along its longer axis; thick is 1 or 2 pixels."""
        a = math.radians(angle_deg)
        ux, uy = math.sin(a), -math.cos(a)
        x0, y0 = c + ux * r0, c + uy * r0
        x1, y1 = c + ux * r1, c + uy * r1
        steep = abs(uy) > abs(ux)
        if steep:                   # swap axes, draw, swap back
            x0, y0, x1, y1 = y0, x0, y1, x1
        lo, hi = sorted((x0, x1))
        for i in range(int(math.floor(lo)), int(math.ceil(hi))):
            t = (i + 0.5 - x0) / (x1 - x0)
            if not 0.0 <= t <= 1.0:
                continue
            v = y0 + t * (y1 - y0)
            js = [int(math.floor(v))] if thick == 1 else \
                 [int(math.floor(v - 0.5)), int(math.floor(v - 0.5)) + 1]
            for j in js:
                put(j, i, colour) if steep else put(i, j, colour)

    for h in range(12):
        if h % 3 == 0:
            hand(h * 30, 9.5, 11.5, "#", 2)    # 12, 3, 6, 9: 2 by 3 pixels
        else:
            hand(h * 30, 9.6, 11.6, "#", 1)    # the others: 2 pixels each
    hand(302, 0.0, 6.6, "#", 2)                # hour hand, just past ten
    hand(60, 0.0, 9.4, "#", 2)                 # minute hand, at two
    hand(200, -2.5, 10.4, "r", 1)              # red second hand
    for x, y in ((15, 15), (16, 15), (15, 16), (16, 16)):
        g[y][x] = "#"                          # hub
    return ["".join(r) for r in g]


# --------------------------------------------------------------------
# 16x16 pictures, drawn by hand
# --------------------------------------------------------------------

BULB16 = [
    "..#....##....#..",
    "...#........#...",
    "......####......",
    "....##llyy##....",
    "...#wwlyyyyo#...",
    "##.#wlyyyyyo#.##",
    "...#lyyyyyyo#...",
    "...#yyyyyyoo#...",
    "....#yyyyoo#....",
    ".#...#yyyo#...#.",
    "#....#yyoo#....#",
    ".....#ssss#.....",
    ".....#gggg#.....",
    ".....#dddd#.....",
    "......####......",
    ".......##.......",
]

CLOCK16 = [                 # a 15x15 face, so that the hub is one pixel;
    ".....#####......",     # nine o'clock, the clearest time at this size
    "...#########....",
    "..###wwwww###...",
    ".###www#www###..",
    ".##wwgw#wgww##..",
    "##wwgww#wwgww##.",
    "##wwwww#wwwww##.",
    "##w#w###www#w##.",
    "##wwwwwwrwwww##.",
    "##wwgwwwrwgww##.",
    ".##wwgwwwrww##..",
    ".###www#www###..",
    "..###wwwww###...",
    "...#########....",
    ".....#####......",
    "................",
]


# --------------------------------------------------------------------
# XPM output
# --------------------------------------------------------------------

def write_xpm(path, name, rows):
    size = len(rows)
    assert all(len(r) == size for r in rows), name
    used = sorted({c for r in rows for c in r}, key=list(PALETTE).index)
    assert len([c for c in used if c != "."]) <= 16, name
    lines = ["/* XPM */",
             "static const char *const %s[] = {" % name,
             '"%d %d %d 1",' % (size, size, len(used))]
    lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
    lines += ['"%s",' % r for r in rows]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "lightbulb-32": draw_bulb32(),
        "lightbulb-16": BULB16,
        "clock-32": draw_clock32(),
        "clock-16": CLOCK16,
    }
    for stem, rows in icons.items():
        write_xpm(os.path.join(here, stem + ".xpm"),
                  stem.replace("-", "_") + "_xpm", rows)
        print(stem + ".xpm")


if __name__ == "__main__":
    main()
