"""What the screen shows: screenshots of the root window (ImageMagick's
import) as Pictures to read pixels from, and colours compared with slack."""

import os


def near(colour, wanted, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])


def _parse_ppm(data):
    # P6 <width> <height> <maxval> then one whitespace byte and the pixels.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit PPM picture")
    return Picture(int(fields[1]), int(fields[2]), data[pos + 1:])


class Screenshots:
    """The Session's screenshots; they run in the session (self.run)."""

    def screenshot(self):
        """The whole screen, as a Picture."""
        data = self.run(["import", "-window", "root", "-depth", "8", "ppm:-"]).stdout
        return _parse_ppm(data)

    def save_screenshot(self, name):
        if not self.artifacts:
            return None
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, name + ".png")
        self.run(["import", "-window", "root", path], check=False)
        return path
