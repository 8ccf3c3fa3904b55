"""The toolkit the game runs on, as its qtpaths tool tells it: its folders
and its version."""

import shutil
import subprocess


def qt_query(*arguments):
    """What the toolkit's qtpaths tool (qt6-base-dev-tools) answers to
    `arguments`, as text."""
    tool = shutil.which("qtpaths6") or "/usr/lib/qt6/bin/qtpaths"
    return subprocess.run([tool, *arguments], capture_output=True, text=True, check=True).stdout
