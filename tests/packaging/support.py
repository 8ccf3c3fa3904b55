"""Shared pieces of the packaging tests: the paths CTest passes, running
commands, installing, and reading desktop entries, PNG and ELF files."""

import argparse
import os
import re
import struct
import subprocess
import sys
import unittest
import zlib

# Filled from the command line by main().
BUILD_DIR = None
SOURCE_DIR = None
CMAKE = "cmake"

APP_ID = "io.github.kvadrilo.Kvadrilo"
VERSION = "1.2.0.1"
TITLE = 'Игра "Квадрило"'
ICON_SIZES = (16, 32, 48, 64, 128)


# The program (a game: in games/, /usr/games in the package) and its sound
# module, relative to the install prefix.
PROGRAM_FILES = ("games/kvadrilo", "lib/kvadrilo/kvadrilo-sound.so")
SCALABLE_ICON = "share/icons/hicolor/scalable/apps/kvadrilo.svg"
FONT_FILES = tuple("share/kvadrilo/fonts/" + name for name in
                   ("ComicRelief-Regular.ttf", "ComicRelief-Bold.ttf", "LICENSE"))


def ships_fonts():
    """Whether the source tree brings its own fonts: their copyright stanza
    comes with them."""
    return os.path.isfile(os.path.join(SOURCE_DIR, "data", "fonts", "copyright"))


def installed_files(man_suffix=""):
    """The data files an install lays out, relative to its prefix; a
    package compresses the manual pages (man_suffix ".gz")."""
    files = ["share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID,
             "share/man/man6/kvadrilo.6" + man_suffix,
             "share/man/ru/man6/kvadrilo.6" + man_suffix,
             "share/doc/kvadrilo/copyright",
             "share/kvadrilo/drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav",
             SCALABLE_ICON]
    if ships_fonts():
        files += FONT_FILES
    return files + ["share/icons/hicolor/%dx%d/apps/kvadrilo.png" % (size, size)
                    for size in ICON_SIZES]


# English and Russian texts: the package introduces the game in English,
# with a Russian text beside; English ones may quote the game's Russian
# words, «like this» or in brackets.
RUSSIAN_QUOTED = re.compile(r"«[^»]*»|\([^)]*\)|" + re.escape(TITLE))


def is_english(text):
    letters = RUSSIAN_QUOTED.sub("", text)
    return re.search(r"[A-Za-z]{3}", letters) is not None and \
        re.search("[а-яёА-ЯЁ]", letters) is None


def is_russian(text):
    return re.search("[а-яёА-ЯЁ]{4}", text) is not None and \
        len(re.findall("[а-яёА-ЯЁ]", text)) > len(re.findall("[A-Za-z]", text))


# Long enough for a slow, busy machine; only ever a limit, never a measure.
PATIENCE = 60


def main():
    global BUILD_DIR, SOURCE_DIR, CMAKE
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", default=os.path.normpath(os.path.join(
        os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)))
    parser.add_argument("--cmake", default="cmake")
    args, rest = parser.parse_known_args()
    BUILD_DIR, SOURCE_DIR = args.build_dir, args.source_dir
    CMAKE = args.cmake
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


def utf8_env(**changes):
    """The environment with a UTF-8 locale and the given changes; a value of
    None removes the variable."""
    env = dict(os.environ)
    env["LC_ALL"] = "C.UTF-8"
    env.pop("LANGUAGE", None)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run(args, timeout=PATIENCE, check=True, **kwargs):
    kwargs.setdefault("env", utf8_env())
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kwargs)
    if check and result.returncode != 0:
        raise AssertionError(
            "%s exited with %d\nstdout:\n%s\nstderr:\n%s"
            % (" ".join(args), result.returncode, result.stdout, result.stderr))
    return result


# The game has no home page. AppStream 1.0 warns of a component without one
# (url-homepage-missing) and lets the validation demote that warning for a
# component that has none; AppStream 0.16 (Debian 12) has no such check.
HOMEPAGE_CHECK = "url-homepage-missing"


def appstream_checks_homepage():
    """Whether this system's appstreamcli warns of a missing home page."""
    result = run(["appstreamcli", "validate", "--no-net", "--override=%s=info" % HOMEPAGE_CHECK,
                  os.devnull], check=False)
    return "'%s' is not recognized" % HOMEPAGE_CHECK not in result.stdout + result.stderr


def validate_appstream(command, path):
    """appstreamcli validate or validate-tree of path, with no network: it
    finds nothing to warn of but the missing home page, where it checks."""
    demoted = ["--override=%s=info" % HOMEPAGE_CHECK] if appstream_checks_homepage() else []
    run(["appstreamcli", command, "--no-net"] + demoted + [path])


def install(prefix):
    """Installs the build into prefix, as `cmake --install` does."""
    run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix], timeout=300)


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                keys[key.strip()] = value.strip()
    return keys


def read_png(path):
    """(width, height, rows of RGBA pixels) of an 8-bit PNG, decoded with
    the standard library; checks the signature and every chunk's CRC."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is no PNG")
    offset, header, compressed = 8, None, b""
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        crc, = struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise AssertionError("%s: bad CRC in chunk %r" % (path, kind))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise AssertionError("%s: not 8-bit RGB(A) non-interlaced" % path)
    raw = zlib.decompress(compressed)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise AssertionError("%s: image data of the wrong size" % path)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + predictor) & 0xFF
            elif kind != 0:
                raise AssertionError("%s: unknown filter %d" % (path, kind))
        rows.append([tuple(row[x:x + channels]) + ((255,) if channels == 3 else ())
                     for x in range(0, stride, channels)])
        previous = row
    return width, height, rows


def elf_section_names(path):
    """The section names of a 64-bit little-endian ELF file."""
    with open(path, "rb") as elf:
        data = elf.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise AssertionError(path + " is no 64-bit little-endian ELF file")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def section(index):
        return struct.unpack_from("<IIQQQQIIQQ", data, shoff + index * shentsize)
    names_offset = section(shstrndx)[4]
    names = []
    for index in range(shnum):
        start = names_offset + section(index)[0]
        names.append(data[start:data.index(b"\0", start)].decode())
    return names
