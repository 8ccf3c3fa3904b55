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
        program = self.path("games/kvadrilo")
        self.assertTrue(os.access(program, os.X_OK), "games/kvadrilo is not executable")
        self.assertFalse(os.path.exists(self.path("bin")), "a bin/ folder beside games/")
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
                    self.assertNotRegex(content, "@[A-Za-z_]+@", "an unreplaced @VARIABLE@")

    def test_desktop_entry_is_valid_and_names_the_program(self):
        result = support.run(["desktop-file-validate", self.desktop], check=False)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        keys = support.read_desktop_entry(self.desktop)
        self.assertEqual(keys["Type"], "Application")
        # English first, each with its Russian translation; in Russian the
        # menu shows the application's title.
        self.assertEqual(keys["Name"], "Kvadrilo")
        self.assertEqual(keys["Name[ru]"], support.TITLE)
        for key in ("Name", "GenericName", "Comment"):
            with self.subTest(key):
                self.assertTrue(support.is_english(keys[key]), keys[key])
                self.assertTrue(support.is_russian(keys[key + "[ru]"]), keys[key + "[ru]"])
        self.assertEqual(keys["Categories"].split(";")[:2], ["Game", "LogicGame"])
        self.assertEqual(keys["Exec"], "kvadrilo")
        self.assertEqual(keys["TryExec"], "kvadrilo")
        self.assertTrue(os.access(self.path("games/" + keys["Exec"]), os.X_OK))
        self.assertEqual(keys["Terminal"], "false")
        # The window's WM_CLASS is checked against this under X.
        self.assertEqual(keys["StartupWMClass"], "kvadrilo")
        for size in support.ICON_SIZES:
            with self.subTest(size=size):
                self.assertTrue(os.path.isfile(self.path(
                    "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, keys["Icon"]))))

    def test_appstream_file_is_valid_and_describes_this_release(self):
        support.validate_appstream("validate", self.metainfo)
        support.validate_appstream("validate-tree", self.prefix)
        root = ElementTree.parse(self.metainfo).getroot()

        def text(path):
            element = root.find(path)
            self.assertIsNotNone(element, path + " missing")
            return "".join(element.itertext()).strip()
        self.assertEqual(root.get("type"), "desktop-application")
        self.assertEqual(text("id"), support.APP_ID)
        self.assertEqual(text("launchable[@type='desktop-id']"),
                         os.path.basename(self.desktop))
        self.assertEqual(text("name"), "Kvadrilo")
        self.assertEqual(text("name[@{http://www.w3.org/XML/1998/namespace}lang='ru']"),
                         support.TITLE)
        self.assertIn("На время", text("description"))
        self.assertEqual([release.get("version") for release in root.findall("releases/release")],
                         [support.VERSION])
        self.assertEqual(root.find("content_rating").get("type"), "oars-1.1")
        self.assertEqual(text("developer_name"), "Команда Квадрило")
        # The game has no home page and no address to write to: none is made up.
        self.assertIsNone(root.find("url"))
        self.assertIsNone(root.find("update_contact"))
        self.assertEqual(text("provides/binary"), "kvadrilo")
        self.assertIn("1.02.0001", text("releases/release/description"))
        custom = {value.get("key"): value.text for value in root.findall("custom/value")}
        self.assertEqual(custom, {
            "ProductName": "Квадрило",
            "ProductVersion": support.VERSION,
            "FileVersion": support.VERSION,
            "ProductVersionText": "1.02.0001",
            "FileVersionText": "1.02.0001",
            "InternalName": "Квадрило v1.2",
            "OriginalFilename": "Квадрило v1.2.Exe",
            "Authors": "Команда Квадрило",
        })

    def test_appstream_texts_are_english_each_with_its_russian_translation(self):
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        root = ElementTree.parse(self.metainfo).getroot()

        def pairs(parent, tags):
            """(English, Russian) texts of the parent's children of these
            tags: each English one is followed by its Russian one."""
            children = [child for child in parent if child.tag in tags]
            self.assertTrue(children, "no %s in %s" % (tags, parent.tag))
            self.assertEqual(len(children) % 2, 0, [child.tag for child in children])
            found = []
            for english, russian in zip(children[::2], children[1::2]):
                self.assertIsNone(english.get(lang), english.tag)
                self.assertEqual((russian.tag, russian.get(lang)), (english.tag, "ru"))
                found.append((" ".join("".join(english.itertext()).split()),
                              " ".join("".join(russian.itertext()).split())))
            return found

        texts = pairs(root, ("name", "summary"))
        description = root.find("description")
        texts += pairs(description, ("p",))
        for block in description.findall("ul"):
            texts += pairs(block, ("li",))
        texts += pairs(root.find("releases/release/description"), ("p",))
        self.assertEqual(texts[0], ("Kvadrilo", support.TITLE))
        for english, russian in texts:
            with self.subTest(english):
                self.assertTrue(support.is_english(english), english)
                self.assertTrue(support.is_russian(russian), russian)

    def test_no_made_up_address_in_what_describes_the_game(self):
        # The game has no home page and no address of its own: nothing
        # points at a domain kept for examples.
        for relative in ("share/applications/%s.desktop" % support.APP_ID,
                         "share/metainfo/%s.metainfo.xml" % support.APP_ID,
                         "share/doc/kvadrilo/copyright"):
            with self.subTest(relative), open(self.path(relative), encoding="utf-8") as text:
                self.assertNotRegex(text.read(), r"(?i)\bexample\.(org|com|net)\b")

    def test_software_centres_and_menus_find_it_by_its_keywords(self):
        # The words a player looks for it by, in Russian and in English.
        words = {"пятнашки", "головоломка", "fifteen", "puzzle", "sliding"}
        root = ElementTree.parse(self.metainfo).getroot()
        keywords = {keyword.text for keyword in root.findall("keywords/keyword")}
        self.assertLessEqual(words, keywords)
        entry = support.read_desktop_entry(self.desktop)
        for key in ("Keywords", "Keywords[ru]"):
            with self.subTest(key):
                self.assertLessEqual(words, set(entry[key].split(";")))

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

    def test_scalable_icon_is_the_light_bulb_the_large_pngs_are_drawn_from(self):
        svg = ElementTree.parse(self.path(support.SCALABLE_ICON)).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = svg.get("viewBox").split()
        self.assertEqual(width, height)
        drawn = os.path.join(self.folder, "drawn.png")
        for size in (48, 64, 128):
            with self.subTest(size=size):
                support.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                             "--format", "png", "--output", drawn,
                             self.path(support.SCALABLE_ICON)])
                _, _, expected = support.read_png(drawn)
                _, _, installed = support.read_png(self.path(
                    "share/icons/hicolor/%dx%d/apps/kvadrilo.png" % (size, size)))
                # data/icons/make-pngs.sh draws them; a stale PNG differs.
                differing = sum(1 for row, want in zip(installed, expected)
                                for pixel, other in zip(row, want)
                                if max(abs(a - b) for a, b in zip(pixel, other)) > 8)
                self.assertLess(differing, size * size // 100)
        # Yellow glass, a black outline and rays, a grey screw base.
        _, _, rows = support.read_png(drawn)
        pixels = [pixel for row in rows for pixel in row if pixel[3] == 255]
        colours = {
            "yellow": sum(1 for r, g, b, _ in pixels if r > 220 and 170 < g and b < 120),
            "black": sum(1 for r, g, b, _ in pixels if max(r, g, b) < 40),
            "grey": sum(1 for r, g, b, _ in pixels
                        if 100 < r < 235 and max(r, g, b) - min(r, g, b) < 8),
            "white": sum(1 for r, g, b, _ in pixels if min(r, g, b) > 245),
        }
        for colour, least in [("yellow", 0.06), ("black", 0.05), ("grey", 0.015), ("white", 0.004)]:
            with self.subTest(colour=colour):
                self.assertGreater(colours[colour], least * 128 * 128)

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

    def test_manual_pages_tell_the_keys_as_they_work(self):
        # Each page's keys section, squeezed to single blanks, holds each
        # key with what it does.
        pages = [
            ("share/man/man6/kvadrilo.6", "KEYS", "OPTIONS", [
                "Enter Presses Играть (Play), wherever the focus is.",
                "It does nothing while Играть is hidden, in a running timed game.",
                "Esc Leaves the game",
                "Space Clicks the focused button",
                "Tab, Shift+Tab Move the focus",
                "Arrow keys On the options, move between Без времени and На время and select",
                "only the selected option is a Tab stop",
                "In the small window Введите время игры: Enter Means ОК, wherever the focus is."
                " Esc Does nothing.",
            ]),
            ("share/man/ru/man6/kvadrilo.6", "КЛАВИШИ", "ПАРАМЕТРЫ", [
                "Enter Нажимает Играть, где бы ни был фокус.",
                "Пока кнопка Играть скрыта (идёт игра на время), ничего не делает.",
                "Esc Выход из игры",
                "Пробел Нажимает кнопку, на которой фокус",
                "Tab, Shift+Tab Переводят фокус",
                "Стрелки На переключателях переводят фокус между Без времени и На время и выбирают",
                "Tab останавливается только на выбранном переключателе",
                "В маленьком окне Введите время игры: Enter Означает ОК, где бы ни был фокус."
                " Esc Ничего не делает.",
            ]),
        ]
        for page, start, end, sayings in pages:
            _, shown = self.render("-l", self.path(page))
            keys = shown[shown.index(" %s " % start):shown.index(" %s " % end)]
            for saying in sayings:
                with self.subTest(page=page, saying=saying):
                    self.assertIn(saying, keys)

    def test_man_finds_each_page_by_name_in_its_language(self):
        manuals = self.path("share/man")
        _, english = self.render("-L", "C", "6", "kvadrilo", MANPATH=manuals)
        self.assertIn(" NAME kvadrilo - ", english)
        _, russian = self.render("-L", "ru", "6", "kvadrilo", MANPATH=manuals)
        self.assertIn(" ИМЯ kvadrilo - ", russian)

if __name__ == "__main__":
    support.main()
