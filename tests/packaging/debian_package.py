"""The Debian package that dpkg-buildpackage makes from a copy of the source
tree (debian/, with debhelper's CMake support): lintian finds nothing to say
about it, and its control fields and files are what the game needs."""

import glob
import gzip
import os
import re
import shutil
import tempfile
import unittest

import support


def package_names(field):
    """The package names of a Depends-style field, without versions."""
    return [re.match(r"\s*([a-z0-9.+-]+)", choice).group(1)
            for relation in field.split(",") if relation.strip()
            for choice in relation.split("|")]


def read_paragraphs(text):
    """The paragraphs of a Debian control-style text, each a dict of its
    fields; continuation lines are joined with newlines."""
    paragraphs, fields, key = [], {}, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, key = {}, None
        elif line[0] in " \t":
            fields[key] += "\n" + line
        else:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return paragraphs


def copy_source(destination):
    """The source tree without build folders or version control, as a
    fresh clone has it (plus any change not yet committed)."""
    def ignore(folder, names):
        top = os.path.samefile(folder, support.SOURCE_DIR)
        return [name for name in names
                if name in (".git", "__pycache__") or (top and name.startswith("build"))]
    shutil.copytree(support.SOURCE_DIR, destination, ignore=ignore, symlinks=True)


def offline(argv):
    """The command with the network cut off, as Debian's autobuilders run a
    package build; a user other than root maps itself to root to cut it."""
    if os.geteuid() == 0:
        return ["unshare", "--net", "--"] + argv
    return ["unshare", "--map-root-user", "--net", "--"] + argv


def package_of(library):
    """The Debian package that holds this shared library (a file name
    such as libQt6Core.so.6) for the machine's architecture: its name
    differs between releases."""
    multiarch = support.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"]).stdout.strip()
    found = support.run(["dpkg", "--search", "*/%s/%s" % (multiarch, library)]).stdout
    packages = {line.split(":")[0] for line in found.splitlines()
                if line.rpartition(": ")[2].endswith("/%s/%s" % (multiarch, library))}
    if len(packages) != 1:
        raise AssertionError("%s is in %r" % (library, packages))
    return packages.pop()


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kvadrilo-deb-")
        source = os.path.join(cls.folder, "kvadrilo")
        copy_source(source)
        # An npm that only notes that it ran: the build must never call it.
        tools = os.path.join(cls.folder, "tools")
        os.mkdir(tools)
        cls.npm_called = os.path.join(cls.folder, "npm-called")
        with open(os.path.join(tools, "npm"), "w") as npm:
            npm.write("#!/bin/sh\necho \"$@\" >>'%s'\nexit 1\n" % cls.npm_called)
        os.chmod(os.path.join(tools, "npm"), 0o755)
        cls.build_env = support.utf8_env(
            PATH=tools + os.pathsep + os.environ["PATH"],
            DEB_BUILD_OPTIONS="parallel=%d noddebs" % (os.cpu_count() or 1))
        # The package lands beside the source folder. The font comes from
        # the cache that ./check filled.
        support.run(offline(["dpkg-buildpackage", "--build=binary", "--no-sign"]), cwd=source,
                    timeout=900, env=cls.build_env)
        packages = glob.glob(os.path.join(cls.folder, "*.deb"))
        if len(packages) != 1:
            raise AssertionError("expected one .deb, found %r" % packages)
        cls.deb = packages[0]
        cls.fields, = read_paragraphs(support.run(["dpkg-deb", "-f", cls.deb]).stdout)
        cls.root = os.path.join(cls.folder, "root")
        support.run(["dpkg-deb", "-x", cls.deb, cls.root])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_lintian_finds_nothing(self):
        # Overrides (each with its reason in debian/) hide false positives;
        # one that no longer matches is reported too.
        result = support.run(["lintian", "--fail-on", "error,warning", "--display-info",
                              self.deb], check=False, timeout=600)
        hints = [line for line in result.stdout.splitlines() if not line.startswith("N:")]
        self.assertEqual(hints, [])
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_built_offline_without_npm(self):
        self.assertFalse(os.path.exists(self.npm_called), "the build called npm")

    def test_without_the_font_the_build_stops_with_one_line(self):
        source = os.path.join(self.folder, "without-font", "kvadrilo")
        copy_source(source)
        empty = os.path.join(self.folder, "empty-cache")
        os.mkdir(empty)
        result = support.run(offline(["dpkg-buildpackage", "--build=binary", "--no-sign"]),
                             cwd=source, check=False, timeout=300,
                             env=dict(self.build_env, KVADRILO_NPM_CACHE=empty))
        self.assertNotEqual(result.returncode, 0)
        output = result.stdout + result.stderr
        lines = [line.strip() for line in output.splitlines() if "@fontsource/comic-relief" in line]
        self.assertEqual(len(lines), 1, output)
        self.assertIn(os.path.join(empty, "fontsource-comic-relief-"), lines[0])
        self.assertTrue(lines[0].endswith(
            "fetch it with tools/ensure-packages packages-build, as ./play does"), lines[0])
        self.assertFalse(os.path.exists(self.npm_called), "the build called npm")

    def test_file_name_and_identity(self):
        architecture = support.run(["dpkg", "--print-architecture"]).stdout.strip()
        self.assertEqual(os.path.basename(self.deb),
                         "kvadrilo_%s_%s.deb" % (support.VERSION, architecture))
        self.assertEqual(self.fields["Package"], "kvadrilo")
        self.assertEqual(self.fields["Version"], support.VERSION)
        self.assertEqual(self.fields["Architecture"], architecture)
        self.assertEqual(self.fields["Section"], "games")
        self.assertEqual(self.fields["Priority"], "optional")
        self.assertRegex(self.fields["Maintainer"], r"^Команда Квадрило <[^@\s]+@[^@\s]+>$")
        # The game has no home page: no field points at an invented one.
        self.assertNotIn("Homepage", self.fields)
        # The Debian changelog and the program's own release say one version.
        with gzip.open(os.path.join(self.root, "usr/share/doc/kvadrilo/changelog.gz"),
                       "rt", encoding="utf-8") as changelog:
            self.assertRegex(changelog.readline(),
                             r"^kvadrilo \(%s\) " % re.escape(self.fields["Version"]))
        with open(os.path.join(self.root, "usr/share/metainfo/%s.metainfo.xml" % support.APP_ID),
                  encoding="utf-8") as metainfo:
            self.assertIn('<release version="%s"' % self.fields["Version"], metainfo.read())

    def test_description_in_english_then_russian_with_the_version_record(self):
        summary, _, long = self.fields["Description"].partition("\n")
        self.assertTrue(support.is_english(summary), summary)
        self.assertLessEqual(len(summary), 80)
        for line in long.splitlines():
            with self.subTest(line=line):
                self.assertTrue(line.startswith(" ") and len(line) <= 80)
        paragraphs = [" ".join(paragraph.split())
                      for paragraph in "\n".join(line[1:] for line in long.splitlines()).split("\n.\n")]
        # What the game is and offers, in English first, then in Russian.
        self.assertTrue(support.is_english(paragraphs[0]), paragraphs[0])
        self.assertIn("fifteen puzzle", paragraphs[0])
        russian = [index for index, paragraph in enumerate(paragraphs)
                   if support.is_russian(paragraph)]
        self.assertTrue(russian, "no Russian paragraph")
        self.assertTrue(all(support.is_english(paragraph) for paragraph in paragraphs[:russian[0]]))
        self.assertIn(support.TITLE, paragraphs[russian[0]])
        # The version record, without the Windows program's file name.
        record = paragraphs[-1]
        for words in ["Квадрило v1.2", support.VERSION, "1.02.0001", "Команда Квадрило"]:
            with self.subTest(words):
                self.assertIn(words, record)
        self.assertNotRegex(long, r"(?i)\.exe\b")

    def test_dependencies(self):
        depends = package_names(self.fields["Depends"])
        recommends = package_names(self.fields.get("Recommends", ""))
        # Found by dpkg-shlibdeps from the program's libraries (each in the
        # package that holds it on this release); then the Times New Roman
        # stand-in and the toolkit's Russian texts, which every window shows.
        libraries = {name: package_of(name) for name in [
            "libc.so.6", "libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6",
            "libpulse.so.0"]}
        for name in list(libraries.values()) + ["fonts-liberation", "qt6-translations-l10n"]:
            with self.subTest(depends=name):
                self.assertIn(name, depends)
        self.assertRegex(self.fields["Depends"],
                         r"%s \(>= 6\.[0-9.]+\)" % re.escape(libraries["libQt6Widgets.so.6"]))
        # Wayland without XWayland is welcome, not needed; the fonts of the
        # labels come with the game or stand in from the toolkit's defaults.
        self.assertEqual(recommends, ["qt6-wayland"])
        self.assertNotIn("fonts-comfortaa", depends)

    def test_no_maintainer_scripts(self):
        # Nothing to run at install: in particular no ldconfig, since the
        # sound module is private to the game.
        control = os.path.join(self.folder, "control")
        support.run(["dpkg-deb", "--control", self.deb, control])
        self.assertEqual(sorted(os.listdir(control)), ["control", "md5sums"])

    def test_contents_owners_and_modes(self):
        listing = support.run(["dpkg-deb", "-c", self.deb]).stdout.splitlines()
        entries = {}
        for line in listing:
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            entries[name] = (mode, owner)
        for name, (mode, owner) in entries.items():
            with self.subTest(name):
                self.assertTrue(name == "./" or name.startswith("./usr/"), "outside /usr")
                self.assertEqual(owner, "root/root")
                if mode.startswith("d") or name == "./usr/games/kvadrilo":
                    self.assertEqual(mode[1:], "rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")
        # The fonts' licence is in the copyright file, checked below.
        expected = ["./usr/" + name for name in support.PROGRAM_FILES
                    + tuple(support.installed_files(man_suffix=".gz"))
                    if not name.endswith("/fonts/LICENSE")]
        for name in expected + ["./usr/share/doc/kvadrilo/changelog.gz"]:
            with self.subTest(name):
                self.assertIn(name, entries)
        self.assertFalse([name for name in entries if name.startswith("./usr/bin/")])
        if not support.ships_fonts():
            self.assertFalse([name for name in entries if "/fonts/" in name])

    def test_copyright_file_is_machine_readable(self):
        with open(os.path.join(self.root, "usr/share/doc/kvadrilo/copyright"),
                  encoding="utf-8") as copyright_file:
            paragraphs = read_paragraphs(copyright_file.read())
        header, game, *others = paragraphs
        self.assertEqual(header["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], "kvadrilo")
        self.assertEqual(game["Files"], "*")
        self.assertIn("Команда Квадрило", game["Copyright"])
        self.assertTrue(game["License"].startswith("Expat\n"))
        self.assertIn("Permission is hereby granted", game["License"])
        # The fonts' stanzas follow when the game ships them, as written
        # beside them.
        if support.ships_fonts():
            with open(os.path.join(support.SOURCE_DIR, "data", "fonts", "copyright"),
                      encoding="utf-8") as fonts:
                self.assertEqual(others, read_paragraphs(fonts.read()))
            self.assertTrue(others)
        else:
            self.assertEqual(others, [])

    def test_program_is_stripped(self):
        for name in support.PROGRAM_FILES:
            with self.subTest(name):
                sections = support.elf_section_names(os.path.join(self.root, "usr", name))
                self.assertIn(".text", sections)
                self.assertNotIn(".symtab", sections)
                self.assertFalse([section for section in sections
                                  if section.startswith(".debug")])

    def test_manual_pages_are_compressed_reproducibly_and_render(self):
        for page, heading in [("usr/share/man/man6/kvadrilo.6.gz", "NAME"),
                              ("usr/share/man/ru/man6/kvadrilo.6.gz", "ИМЯ")]:
            with self.subTest(page):
                path = os.path.join(self.root, page)
                with open(path, "rb") as packed:
                    header = packed.read(10)
                # gzip -n: no file name (flag 0x08) and no time stamp.
                self.assertEqual(header[:3], b"\x1f\x8b\x08")
                self.assertFalse(header[3] & 0x08, "file name kept")
                self.assertEqual(header[4:8], b"\0\0\0\0", "time stamp kept")
                with gzip.open(path, "rt", encoding="utf-8") as text:
                    self.assertIn(".TH KVADRILO 6", text.read())
                shown = support.run(["man", "-l", path],
                                    env=support.utf8_env(MANWIDTH="80", MANPAGER="cat")).stdout
                self.assertIn(heading, shown)
                self.assertIn("Играть", shown)

    def test_packaged_desktop_files_validate(self):
        support.run(["desktop-file-validate", os.path.join(
            self.root, "usr/share/applications/%s.desktop" % support.APP_ID)])
        support.validate_appstream("validate-tree", os.path.join(self.root, "usr"))


if __name__ == "__main__":
    support.main()
