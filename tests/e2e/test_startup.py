"""Start-up of the real program: the icon it needs in its working directory, its main window.

Needs GLYPHORA_BINARY (the program), GLYPHORA_ICON (a good Glyphora.ico) and FONTCONFIG_FILE
(tests/fonts/fonts.conf, so that the installed families are known). Run from this folder:
    /usr/bin/python3 -m unittest -v test_startup
"""

import os
import re
import shutil
import time
import unittest

from glyphora_session import (
    MAIN_TITLE,
    TITLE_PATTERN,
    extents,
    find_all,
    has_state,
    name_of,
    row_names,
    rows,
    scale_factor,
    scaled,
    scratch_workdir,
    start_module_session,
    text_of,
    value_of,
    wait_for,
)

ERROR_TITLE = "Erreur de l'application"
CLIENT_SIZE = scaled((625, 548))
# The families tests/fonts/fonts.conf installs.
INSTALLED_FAMILIES = ["DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                      "Liberation Mono", "Liberation Sans", "Liberation Serif"]

session = None


def setUpModule():
    global session
    session = start_module_session()


class ProgramTestCase(unittest.TestCase):
    """Each test gets a scratch working directory and ends the program it started."""

    def setUp(self):
        self.new_workdir()

    def new_workdir(self):
        """A fresh, empty working directory for the next start."""
        self.workdir = scratch_workdir(self)
        return self.workdir

    def launch(self):
        self.program = session.launch(self.workdir)
        self.addCleanup(self.program.kill)
        return self.program

    def install_icon(self, content=None):
        """Puts Glyphora.ico in the working directory: a copy of the good one, or content."""
        target = os.path.join(self.workdir, "Glyphora.ico")
        if content is None:
            shutil.copyfile(os.environ["GLYPHORA_ICON"], target)
        else:
            with open(target, "wb") as icon:
                icon.write(content)

    def main_window_on_screen(self):
        return bool(session.windows(TITLE_PATTERN))


def good_icon_start(length):
    with open(os.environ["GLYPHORA_ICON"], "rb") as icon:
        return icon.read(length)


def uncovered_point(rect, covers, inset=3):
    """The point of rect nearest its centre that lies in none of the covers, or None."""
    x, y, width, height = rect
    centre = (x + width / 2, y + height / 2)
    points = [(px, py) for px in range(x + inset, x + width - inset)
              for py in range(y + inset, y + height - inset)
              if not any(cx <= px < cx + cw and cy <= py < cy + ch
                         for cx, cy, cw, ch in covers)]
    if not points:
        return None
    return min(points, key=lambda p: (p[0] - centre[0]) ** 2 + (p[1] - centre[1]) ** 2)


class IconFailureTest(ProgramTestCase):
    """Without a readable icon the program reports the error and ends, its window never shown."""

    CASES = [
        # (what is in the working directory, Glyphora.ico's content, class, message)
        ("no Glyphora.ico", None, "EFOpenError", "Ne peut ouvrir le fichier Glyphora.ico."),
        ("an empty Glyphora.ico", b"", "EReadError", "Erreur de lecture du flux."),
        ("the first 5 bytes of an icon", lambda: good_icon_start(5), "EReadError",
         "Erreur de lecture du flux."),
        ("a text file", b"This is not an icon, only a few words of text.\n", "EInvalidGraphic",
         "Image icône incorrecte."),
    ]

    def start_with(self, content):
        if callable(content):
            content = content()
        if content is not None:
            self.install_icon(content)
        program = self.launch()
        box = program.wait_window(ERROR_TITLE, role="alert")
        return program, box

    def expected_text(self, error_class, message):
        return re.compile(rf"Exception {error_class} dans le module glyphora à [0-9A-Fa-f]+\.\n"
                          + re.escape(message))

    def check_box(self, program, box, error_class, message):
        labels = [name_of(label) for label in find_all(box, "label")]
        texts = [text for text in labels if text.startswith("Exception")]
        self.assertEqual(len(texts), 1, f"the box's labels: {labels}")
        self.assertIsNotNone(re.fullmatch(self.expected_text(error_class, message), texts[0]),
                             texts[0])
        box_window = program.wait_x_window(re.escape(ERROR_TITLE))
        self.assertEqual(session.window_title(box_window), ERROR_TITLE)
        # The box waits for the user, with the keyboard.
        self.assertTrue(program.running())
        wait_for(lambda: session.active_window() == box_window, message="the box to get focus")
        self.assertFalse(self.main_window_on_screen())
        self.assertIsNone(program.window(MAIN_TITLE))
        return texts[0]

    def wait_exit_watching_main_window(self, program, timeout=10):
        """Waits for the program to end, checking all along that its main window never shows."""
        deadline = time.monotonic() + timeout
        while program.running() and time.monotonic() < deadline:
            self.assertFalse(self.main_window_on_screen(), "the main window was shown")
            time.sleep(0.05)
        code = program.wait_exit(timeout=1)
        self.assertFalse(self.main_window_on_screen())
        return code

    def test_error_box_then_exit_code_1(self):
        for situation, content, error_class, message in self.CASES:
            with self.subTest(situation):
                self.new_workdir()
                program, box = self.start_with(content)
                text = self.check_box(program, box, error_class, message)
                session.key("Return")
                self.assertEqual(self.wait_exit_watching_main_window(program), 1)
                self.assertIn(text + "\n", program.stderr())

    def test_ok_button_closes_the_box(self):
        program, box = self.start_with(None)
        self.check_box(program, box, "EFOpenError", "Ne peut ouvrir le fichier Glyphora.ico.")
        ok = program.wait_find("push button", "OK", within=box)
        # The splash screen stays on top and may cover the button: click where it shows.
        box_window = program.wait_x_window(re.escape(ERROR_TITLE))
        others = [session.geometry(window) for window in program.x_windows()
                  if window != box_window]
        point = uncovered_point(extents(ok), others)
        self.assertIsNotNone(point, f"the OK button {extents(ok)} is hidden under {others}")
        session.click(*point)
        self.assertEqual(self.wait_exit_watching_main_window(program), 1)

    def test_stderr_carries_the_box_text_before_the_user_answers(self):
        program, box = self.start_with(b"")
        text = self.check_box(program, box, "EReadError", "Erreur de lecture du flux.")
        self.assertEqual(wait_for(lambda: program.stderr().count(text + "\n")), 1)
        session.key("Return")
        self.assertEqual(program.wait_exit(), 1)


class MainWindowTest(ProgramTestCase):
    """A normal start, with the icon in place."""

    def setUp(self):
        super().setUp()
        self.install_icon()
        self.launch()
        self.window = self.program.wait_window(MAIN_TITLE)
        self.x_window = self.program.wait_x_window(TITLE_PATTERN)
        self.fonts = self.program.wait_find("list", "Fonts", within=self.window)

    def test_title(self):
        self.assertEqual(session.window_title(self.x_window), MAIN_TITLE)
        self.assertEqual(name_of(self.window), MAIN_TITLE)

    def test_client_area_below_the_menu_bar(self):
        menu_bar = self.program.find("menu bar", within=self.window)
        self.assertIsNotNone(menu_bar)
        _, bar_y, bar_width, bar_height = extents(menu_bar)
        self.assertGreater(bar_height, 0)
        x, y, width, height = session.geometry(self.x_window)
        self.assertEqual((width, height), (CLIENT_SIZE[0], CLIENT_SIZE[1] + bar_height))
        self.assertEqual((bar_y, bar_width), (y, width))
        client = [child for child in find_all(self.window, "filler")
                  if extents(child)[2:] == CLIENT_SIZE]
        self.assertEqual(len(client), 1, "one panel fills the client area")
        self.assertEqual(extents(client[0])[:2], (x, y + bar_height))

    def test_centred_on_the_screen(self):
        x, y, width, height = session.geometry(self.x_window)
        left, right, top, bottom = session.frame_extents(self.x_window)
        outer = (x - left, y - top, width + left + right, height + top + bottom)
        screen_width, screen_height = session.screen_size()
        # Centred in logical pixels, by a frame measured in the screen's.
        tolerance = scale_factor()
        self.assertAlmostEqual(outer[0], (screen_width - outer[2]) / 2, delta=tolerance,
                               msg=f"window with its frame at {outer}")
        self.assertAlmostEqual(outer[1], (screen_height - outer[3]) / 2, delta=tolerance,
                               msg=f"window with its frame at {outer}")

    def test_menu_captions(self):
        menu_bar = self.program.find("menu bar", within=self.window)
        captions = [name_of(item) for item in find_all(menu_bar, "menu item")
                    if item.get_parent().get_role_name() == "menu bar"]
        self.assertEqual(captions, ["Fichier", "Lister les typo", "Filtrer les typo", "Aide"])

    def test_menu_accelerators_open_their_menus(self):
        for keys, caption in (("alt+f", "Fichier"), ("alt+a", "Aide")):
            with self.subTest(caption):
                item = self.program.find("menu item", caption, within=self.window)
                popup = self.program.find("popup menu", within=item)
                self.assertFalse(has_state(popup, "showing"))
                session.key(keys)
                wait_for(lambda: has_state(popup, "showing"), message=f"the {caption} menu")
                session.key("Escape")
                wait_for(lambda: not has_state(popup, "showing"),
                         message=f"the {caption} menu to close")

    def test_font_list_rows(self):
        expected = sorted(INSTALLED_FAMILIES + ["Default"], key=str.casefold)
        self.assertEqual(row_names(self.fonts), expected)

    def test_focus_starts_in_the_text_box(self):
        text_box = self.program.find("text", "Texte", within=self.window)
        self.assertIsNotNone(text_box)
        wait_for(lambda: session.active_window() == self.x_window,
                 message="the main window to get focus")
        focused = wait_for(self.program.focused, message="a focused control")
        self.assertEqual((focused.get_role_name(), name_of(focused)), ("text", "Texte"))
        session.type_text("Azerty")
        self.assertEqual(wait_for(lambda: text_of(text_box) == "Azerty" and "Azerty",
                                  message="the typed text in the text box"), "Azerty")

    def test_gauge_reads_zero(self):
        gauge = self.program.find("progress bar", "Progression", within=self.window)
        self.assertIsNotNone(gauge)
        self.assertEqual(value_of(gauge), 0)

    def labels_below_the_list(self):
        list_x, list_y, list_width, list_height = extents(self.fonts)
        found = []
        for label in find_all(self.window, "label"):
            x, y, width, height = extents(label)
            if y >= list_y + list_height - 2 and x < list_x + list_width and x + width > list_x:
                found.append(name_of(label))
        return found

    def test_clicking_a_row_shows_its_family_below_the_list(self):
        list_x, list_y, list_width, list_height = extents(self.fonts)

        def whole_on_screen(row):
            x, y, width, height = extents(row)
            return (width > 0 and height > 0 and y >= list_y
                    and y + height <= list_y + list_height and has_state(row, "showing"))

        visible = [row for row in rows(self.fonts) if whole_on_screen(row)]
        self.assertGreaterEqual(len(visible), 2, "rows to click")
        # Bottom row first, so that each click changes the label.
        for row in reversed(visible):
            family = name_of(row)
            with self.subTest(family):
                self.assertNotIn(family, self.labels_below_the_list())
                session.click_center(row)
                wait_for(lambda: family in self.labels_below_the_list(),
                         message=f"{family!r} below the list")
                self.assertEqual(self.labels_below_the_list().count(family), 1)

    def test_quitter_ends_with_code_0(self):
        button = self.program.find("push button", "Quitter", within=self.window)
        self.assertIsNotNone(button)
        session.click_center(button)
        self.assertEqual(self.program.wait_exit(), 0)
        self.assertFalse(self.main_window_on_screen())

    def test_closing_the_window_ends_with_code_0(self):
        self.assertTrue(self.program.running())
        session.close_window(self.x_window)
        self.assertEqual(self.program.wait_exit(), 0)
        self.assertFalse(self.main_window_on_screen())


if __name__ == "__main__":
    unittest.main(verbosity=2)
