"""The tree `cmake --install` lays out under a prefix of the player's choice:
the program, its desktop entry, AppStream file, icons, manual pages and data,
each valid by the desktop's own tools."""

import os
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import support


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kvadrilo-install-")
        # A blank in the prefix catches unquoted paths in the install rules.
        cls.prefix = os.path.join(cls.folder, "pre fix")
        support.install(cls.prefix)
        cls.desktop = cls.path("share/applications/%s.desktop" % support.APP_ID)
        cls.metainfo = cls.path("share/metainfo/%s.metainfo.xml" % support.APP_ID)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def path(cls, relative):
        return os.path.join(cls.prefix, relative)

    def test_standard_places(self):
        for relative in support.PROGRAM_FILES:
            with self.subTest(relative):
                self.assertTrue(os.path.isfile(self.path(relative)), relative + " missing")
        program = self.path("bin/kvadrilo")
        self.assertTrue(os.access(program, os.X_OK), "bin/kvadrilo is not executable")
        for relative in support.installed_files():
            with self.subTest(relative):
                self.assertTrue(os.path.isfile(self.path(relative)), relative + " missing")
                self.assertFalse(os.access(self.path(relative), os.X_OK),
                                 relative + " should not be executable")

    def test_no_build_or_source_paths_in_installed_texts(self):
        # The tree must work wherever it is copied to, as the package does.
        leaks = [os.path.realpath(support.BUILD_DIR), os.path.realpath(support.SOURCE_DIR)]
        for folder, _, files in os.walk(self.path("share")):
            for name in files:
                if name.endswith((".wav", ".png", ".ttf")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as text:
                    content = text.read()
                for leak in leaks:
                    with self.subTest(file=name, path=leak):
                        self.assertNotIn(leak, content)
                with self.subTest(file=name):
                    self.assertNotIn("@", content.replace("@example.org", ""),
                                     "an unreplaced @VARIABLE@")

    def test_desktop_entry_is_valid_and_names_the_program(self):
        result = support.run(["desktop-file-validate", self.desktop], check=False)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        keys = support.read_desktop_entry(self.desktop)
        self.assertEqual(keys["Type"], "Application")
        self.assertEqual(keys["Name"], support.TITLE)
        self.assertEqual(keys["Name[ru]"], support.TITLE)
        self.assertRegex(keys["Comment[ru]"], "[а-яА-Я]{4}")
        self.assertEqual(keys["Categories"].split(";")[:2], ["Game", "LogicGame"])
        self.assertEqual(keys["Exec"], "kvadrilo")
        self.assertEqual(keys["TryExec"], "kvadrilo")
        self.assertTrue(os.access(self.path("bin/" + keys["Exec"]), os.X_OK))
        self.assertEqual(keys["Terminal"], "false")
        # The window's WM_CLASS is checked against this under X.
        self.assertEqual(keys["StartupWMClass"], "kvadrilo")
        for size in support.ICON_SIZES:
            with self.subTest(size=size):
                self.assertTrue(os.path.isfile(self.path(
                    "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, keys["Icon"]))))

    def test_appstream_file_is_valid_and_describes_this_release(self):
        support.run(["appstreamcli", "validate", "--no-net", self.metainfo])
        support.run(["appstreamcli", "validate-tree", "--no-net", self.prefix])
        root = ElementTree.parse(self.metainfo).getroot()

        def text(path):
            element = root.find(path)
            self.assertIsNotNone(element, path + " missing")
            return "".join(element.itertext()).strip()
        self.assertEqual(root.get("type"), "desktop-application")
        self.assertEqual(text("id"), support.APP_ID)
        self.assertEqual(text("launchable[@type='desktop-id']"),
                         os.path.basename(self.desktop))
        self.assertEqual(text("name"), support.TITLE)
        self.assertRegex(text("summary"), "[а-яА-Я]{4}")
        self.assertIn("На время", text("description"))
        self.assertEqual([release.get("version") for release in root.findall("releases/release")],
                         [support.VERSION])
        self.assertEqual(root.find("content_rating").get("type"), "oars-1.1")
        self.assertEqual(text("developer_name"), "Команда Квадрило")
        self.assertRegex(text("update_contact"), r"^[^@\s]+@[^@\s]+\.[a-z]+$")
        self.assertEqual(text("provides/binary"), "kvadrilo")
        custom = {value.get("key"): value.text for value in root.findall("custom/value")}
        self.assertEqual(custom, {
            "ProductName": "Квадрило",
            "ProductVersion": support.VERSION,
            "FileVersion": support.VERSION,
            "InternalName": "Квадрило v1.2",
            "OriginalFilename": "Квадрило v1.2.Exe",
            "Authors": "Команда Квадрило <%s>" % text("update_contact"),
        })

    def test_icons_have_their_sizes_and_a_picture(self):
        for size in support.ICON_SIZES:
            with self.subTest(size=size):
                width, height, rows = support.read_png(
                    self.path("share/icons/hicolor/%dx%d/apps/kvadrilo.png" % (size, size)))
                self.assertEqual((width, height), (size, size))
                alphas = [pixel[3] for row in rows for pixel in row]
                self.assertGreater(sum(1 for alpha in alphas if alpha == 255), size * size // 10,
                                   "hardly anything drawn")
                self.assertIn(0, alphas, "no transparent background")

    def render(self, *args, **changes):
        """The page as man shows it, and the same with each run of blanks
        (justification) made one."""
        result = support.run(["man", "--warnings", *args], env=support.utf8_env(
            MANWIDTH="80", MANPAGER="cat", PAGER="cat", **changes))
        self.assertEqual(result.stderr, "", "groff warnings")
        return result.stdout, " ".join(result.stdout.split())

    def test_english_manual_page_renders(self):
        shown, page = self.render("-l", self.path("share/man/man6/kvadrilo.6"))
        self.assertRegex(page, r"^KVADRILO\(6\) Games KVADRILO\(6\) NAME ")
        self.assertIn("kvadrilo - " + support.TITLE, page)
        self.assertIn("kvadrilo " + support.VERSION, page)
        for words in ["Играть", "На время", "Без времени", "Double-click", "МИН", "Esc",
                      "Выйти", "DISPLAY", "WAYLAND_DISPLAY"]:
            with self.subTest(words):
                self.assertIn(words, page)
        self.assertTrue(all(len(line) <= 80 for line in shown.splitlines()))

    def test_russian_manual_page_renders(self):
        _, page = self.render("-l", self.path("share/man/ru/man6/kvadrilo.6"))
        for words in ["ИМЯ", "ОПИСАНИЕ", "kvadrilo - " + support.TITLE, "Играть",
                      "На время", "Двойной щелчок", "МИН", "Esc", "Выйти",
                      "КОД ЗАВЕРШЕНИЯ"]:
            with self.subTest(words):
                self.assertIn(words, page)

    def test_man_finds_each_page_by_name_in_its_language(self):
        manuals = self.path("share/man")
        _, english = self.render("-L", "C", "6", "kvadrilo", MANPATH=manuals)
        self.assertIn(" NAME kvadrilo - ", english)
        _, russian = self.render("-L", "ru", "6", "kvadrilo", MANPATH=manuals)
        self.assertIn(" ИМЯ kvadrilo - ", russian)

if __name__ == "__main__":
    support.main()
