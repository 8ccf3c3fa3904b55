"""The Debian package that `cpack -G DEB` makes from the build: its control
fields and what it installs where."""

import glob
import gzip
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import support


def package_names(field):
    """The package names of a Depends-style field, without versions."""
    return [re.match(r"\s*([a-z0-9.+-]+)", choice).group(1)
            for relation in field.split(",") if relation.strip()
            for choice in relation.split("|")]


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kvadrilo-deb-")
        # CPack's staging folder goes with the package into the temporary
        # folder, away from the build's own.
        support.run([support.CPACK, "-G", "DEB",
                     "--config", os.path.join(support.BUILD_DIR, "CPackConfig.cmake"),
                     "-B", cls.folder], timeout=600)
        packages = glob.glob(os.path.join(cls.folder, "*.deb"))
        if len(packages) != 1:
            raise AssertionError("expected one .deb, found %r" % packages)
        cls.deb = packages[0]
        cls.fields = {}
        control = support.run(["dpkg-deb", "-f", cls.deb]).stdout
        for line in control.splitlines():
            if line.startswith(" "):
                cls.fields[key] += "\n" + line
            else:
                key, _, value = line.partition(":")
                cls.fields[key] = value.strip()
        cls.root = os.path.join(cls.folder, "root")
        support.run(["dpkg-deb", "-x", cls.deb, cls.root])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_file_name_and_identity(self):
        architecture = support.run(["dpkg", "--print-architecture"]).stdout.strip()
        self.assertEqual(os.path.basename(self.deb),
                         "kvadrilo_%s_%s.deb" % (support.VERSION, architecture))
        self.assertEqual(self.fields["Package"], "kvadrilo")
        self.assertEqual(self.fields["Version"], support.VERSION)
        self.assertEqual(self.fields["Architecture"], architecture)
        self.assertEqual(self.fields["Section"], "games")
        self.assertEqual(self.fields["Priority"], "optional")
        self.assertRegex(self.fields["Maintainer"], r"^Команда Квадрило <[^@\s]+@example\.org>$")
        self.assertRegex(self.fields["Homepage"], r"^https://")

    def test_description_carries_the_version_record(self):
        summary, _, long = self.fields["Description"].partition("\n")
        self.assertIn(support.TITLE, summary)
        self.assertLessEqual(len(summary), 80)
        for words in ["Квадрило v1.2", "Квадрило v1.2.Exe", support.VERSION, "Команда Квадрило"]:
            with self.subTest(words):
                self.assertIn(words, long)
        for line in long.splitlines():
            with self.subTest(line=line):
                self.assertTrue(line.startswith(" ") and len(line) <= 80)

    def test_dependencies(self):
        depends = package_names(self.fields["Depends"])
        recommends = package_names(self.fields.get("Recommends", ""))
        # Found by dpkg-shlibdeps from the program's libraries.
        for name in ["libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6"]:
            with self.subTest(depends=name):
                self.assertIn(name, depends)
        for name in ["fonts-comfortaa", "fonts-liberation"]:
            with self.subTest(depends=name):
                self.assertIn(name, depends)
        self.assertIn("qt6-translations-l10n", recommends)
        self.assertRegex(self.fields["Depends"], r"libqt6widgets6 \(>= 6\.[0-9.]+\)")

    def test_contents_owners_and_modes(self):
        listing = support.run(["dpkg-deb", "-c", self.deb]).stdout.splitlines()
        entries = {}
        for line in listing:
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            entries[name] = (mode, owner)
        for name, (mode, owner) in entries.items():
            with self.subTest(name):
                self.assertTrue(name.startswith("./usr/"), "outside /usr")
                self.assertEqual(owner, "root/root")
                if mode.startswith("d") or name == "./usr/bin/kvadrilo":
                    self.assertEqual(mode[1:], "rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")
        expected = ["./usr/" + name for name in support.PROGRAM_FILES
                    + tuple(support.installed_files(man_suffix=".gz"))]
        for name in expected:
            with self.subTest(name):
                self.assertIn(name, entries)

    def test_program_is_stripped(self):
        sections = support.elf_section_names(os.path.join(self.root, "usr/bin/kvadrilo"))
        self.assertIn(".text", sections)
        self.assertNotIn(".symtab", sections)
        self.assertFalse([name for name in sections if name.startswith(".debug")])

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
        support.run(["appstreamcli", "validate-tree", "--no-net", os.path.join(self.root, "usr")])


if __name__ == "__main__":
    support.main()
