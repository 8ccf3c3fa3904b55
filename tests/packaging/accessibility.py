"""What the accessibility tree (AT-SPI) shows of the game, as a screen reader
reads it: the sixteen tiles with their captions and places, and the labelled
entry of the game time dialog, opened by a real double-click."""

import json
import os
import re
import subprocess
import sys
import unittest

import support
# After support, which puts the end-to-end tests' folder on the path.
import harness  # noqa: E402

TILE = re.compile(r"^ряд ([1-4]), столбец ([1-4])$")
# What a tile without a caption is called, so that a screen reader has
# something to say of it.
BLANK = "пусто"


def snapshot(pid):
    """The windows of the process pid in the accessibility tree, as plain
    data. Run in a fresh process each time: pyatspi keeps what it has read."""
    import pyatspi

    def extents(accessible):
        try:
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return [box.x, box.y, box.width, box.height]
        except NotImplementedError:
            return None

    def node(accessible):
        return {
            # The role's value: releases of the accessibility stack give one
            # role different names ("push button", "button").
            "role": int(accessible.getRole()),
            "name": accessible.name,
            "description": accessible.description,
            "showing": accessible.getState().contains(pyatspi.STATE_SHOWING),
            "extents": extents(accessible),
            "relations": [[relation.getRelationType().value_nick,
                           [relation.getTarget(i).name for i in range(relation.getNTargets())]]
                          for relation in accessible.getRelationSet()],
            "children": [node(child) for child in accessible],
        }

    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        try:
            if application is not None and application.get_process_id() == pid:
                return [node(window) for window in application]
        except Exception:  # an application that went away meanwhile
            continue
    return None


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(support.desktop())

    def setUp(self):
        self.game = support.start_game(self.desktop, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.addCleanup(self.game.end)
        self.main_window = self.game.wait_window(support.WINDOW_TITLE, support.PATIENCE)

    def windows(self):
        result = subprocess.run(
            [sys.executable, os.path.abspath(__file__), "--snapshot", str(self.game.pid)],
            capture_output=True, text=True, timeout=support.PATIENCE, env=self.desktop.env)
        if result.returncode != 0:
            raise AssertionError("reading the accessibility tree failed:\n" + result.stderr)
        return json.loads(result.stdout) or []

    def wait_for_window(self, title, condition=lambda window: True):
        """The showing window of this title, once condition(window) holds."""
        def probe():
            for window in self.windows():
                if window["name"] == title and window["showing"] and condition(window):
                    return window
            return None
        return support.wait_for("the accessible window " + title, probe, support.PATIENCE)

    @staticmethod
    def tiles(window):
        """{(row, column): tile} of the window's push buttons placed as tiles."""
        found = {}
        for child in window["children"]:
            match = TILE.match(child["description"])
            if match and child["role"] == harness.pyatspi.ROLE_PUSH_BUTTON:
                found[int(match.group(1)), int(match.group(2))] = child
        return found

    def test_sixteen_tiles_with_captions_and_places(self):
        window = self.wait_for_window(support.WINDOW_TITLE,
                                      lambda window: len(self.tiles(window)) == 16)
        self.assertEqual(window["role"], harness.pyatspi.ROLE_FRAME)
        tiles = self.tiles(window)
        self.assertEqual(sorted(tiles), [(r, c) for r in range(1, 5) for c in range(1, 5)])
        described = [child for child in window["children"] if TILE.match(child["description"])]
        self.assertEqual(len(described), 16, "one description per tile")
        left, top = window["extents"][:2]
        for (row, column), tile in tiles.items():
            with self.subTest(row=row, column=column):
                self.assertEqual(tile["name"], BLANK, "no caption before Играть")
                # Command n stands in row (n-1)/4, column (n-1)%4 on a
                # 40-pixel pitch.
                self.assertEqual(tile["extents"],
                                 [left + 8 + 40 * (column - 1), top + 8 + 40 * (row - 1), 41, 41])

        # Enter presses Играть, the default button.
        self.desktop.activate(self.main_window)
        self.desktop.key("Return")
        window = self.wait_for_window(
            support.WINDOW_TITLE,
            lambda window: all(tile["name"] != BLANK for (row, column), tile in self.tiles(window).items()
                               if (row, column) != (4, 4)))
        tiles = self.tiles(window)
        self.assertEqual(sorted(tile["name"] for tile in tiles.values()),
                         sorted([BLANK] + [str(n) for n in range(1, 16)]))
        self.assertEqual(tiles[4, 4]["name"], BLANK)

    def test_game_time_entry_is_labelled_minutes(self):
        window = self.wait_for_window(support.WINDOW_TITLE)
        left, top = window["extents"][:2]
        timed = [child for child in window["children"]
                 if child["role"] == harness.pyatspi.ROLE_RADIO_BUTTON
                 and child["name"] == "На время"]
        self.assertEqual(len(timed), 1)
        x, y, width, height = timed[0]["extents"]
        self.assertEqual((x - left, y - top), (184, 72))
        self.desktop.click_at(x + width // 2, y + height // 2, repeat=2)

        dialog = self.wait_for_window("Введите время игры")
        self.assertEqual(dialog["role"], harness.pyatspi.ROLE_DIALOG)
        entries = [child for child in dialog["children"]
                   if child["role"] == harness.pyatspi.ROLE_TEXT]
        self.assertEqual(len(entries), 1)
        entry = entries[0]
        self.assertEqual(entry["name"], "МИН")
        self.assertIn(["labelled-by", ["МИН"]], entry["relations"])
        labels = [child for child in dialog["children"]
                  if child["role"] == harness.pyatspi.ROLE_LABEL and child["name"] == "МИН"]
        self.assertEqual(len(labels), 1)
        self.assertIn(["label-for", ["МИН"]], labels[0]["relations"])
        # The main window made way for the dialog.
        self.assertFalse([window for window in self.windows()
                          if window["name"] == support.WINDOW_TITLE and window["showing"]])


if __name__ == "__main__":
    if sys.argv[1:2] == ["--snapshot"]:
        json.dump(snapshot(int(sys.argv[2])), sys.stdout, ensure_ascii=False)
    else:
        support.main()
