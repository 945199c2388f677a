"""The filter window, driven with real input under a window manager.

Needs GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE (tests/fonts/fonts.conf). Run from this
folder:
    /usr/bin/python3 -m unittest -v test_filter
Screenshots of the filter window beside the main window are left in GLYPHORA_SHOTS_DIR
(/tmp/glyphora-shots unless set).
"""

import os
import re
import unittest

import test_windows
from glyphora_session import (
    extents,
    find,
    find_all,
    has_state,
    name_of,
    row_names,
    rows,
    start_module_session,
    text_of,
    wait_for,
)

FILTER_TITLE = "Filtrer les typo"
FILTER_PATTERN = re.escape(FILTER_TITLE)
EVERY_FAMILY = ["Default", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                "Liberation Mono", "Liberation Sans", "Liberation Serif"]
# In DejaVu Sans and DejaVu Sans Mono only, among the tests' fonts; typed by its key name, bound to
# a spare key of its own.
SNOWMAN = ("\u2603", "U2603")
SHOTS_DIR = os.environ.get("GLYPHORA_SHOTS_DIR", "/tmp/glyphora-shots")

session = None


def setUpModule():
    global session
    session = start_module_session()
    test_windows.session = session


def click_center(accessible, repeat=1):
    session.click_center(accessible, repeat=repeat)


def screen_pixels(rect):
    """The RGB pixels of a rectangle of the screen, as rows of (r, g, b) tuples."""
    data = session.grab(rect, "ppm:-")
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def dark(pixel):
    return max(pixel) < 100


def hollow_box_in(pixels):
    """Whether the dark pixels of a picture outline a box: dark on the middle of each of its four
    sides, light in its middle."""
    dark_points = [(x, y) for y, line in enumerate(pixels) for x, pixel in enumerate(line)
                   if dark(pixel)]
    if not dark_points:
        return False
    left = min(x for x, _ in dark_points)
    right = max(x for x, _ in dark_points)
    top = min(y for _, y in dark_points)
    bottom = max(y for _, y in dark_points)
    if right - left < 4 or bottom - top < 4:
        return False
    middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
    sides = [(middle_x, top), (middle_x, bottom), (left, middle_y), (right, middle_y)]
    return (all(dark(pixels[y][x]) for x, y in sides)
            and not dark(pixels[middle_y][middle_x]))


class FilterWindowTest(test_windows.ProgramTestCase):
    """Each test starts the program as test_windows' tests do, its main window settled."""

    # -- the filter window

    def filter_window(self):
        """The filter window's top-level accessible, found by its name field: once the window
        has been hidden and shown again, Qt 6.4 gives the top-level an empty name."""
        for node in self.program.top_levels():
            if find(node, "text", "Nom contient") is not None:
                return node
        return None

    def open_filter(self):
        click_center(self.program.wait_find(None, FILTER_TITLE, within=self.main))
        self.filter = wait_for(self.filter_window, message="the filter window")
        self.filter_x = self.program.wait_x_window(FILTER_PATTERN)
        wait_for(lambda: session.wm_state(self.filter_x) == "Normal",
                 message="the filter window on screen")
        session.wait_settled(self.filter_x)
        self.name_field = self.program.wait_find("text", "Nom contient", within=self.filter)
        self.languages = self.program.wait_find("list", "Langues couvertes", within=self.filter)
        return self.filter

    def count(self):
        for label in find_all(self.filter, "label"):
            if " sur " in name_of(label):
                return name_of(label)
        self.fail("no count in the filter window")

    def wait_count(self, expected):
        wait_for(lambda: self.count() == expected, message=f"the count {expected!r}")

    def wait_rows(self, expected):
        wait_for(lambda: row_names(self.fonts) == expected,
                 message=f"the main list to show {expected}")

    def type_into(self, field, text):
        click_center(field)
        wait_for(lambda: has_state(field, "focused"), message="the focus in the field")
        session.key("ctrl+a")
        session.type_text(text)
        wait_for(lambda: text_of(field) == text, message=f"{text!r} in the field")

    def tick_language(self, search, code):
        """Finds a language by a search and ticks it with the space bar."""
        self.type_into(self.program.find("text", "Chercher une langue", within=self.filter),
                       search)
        row = wait_for(lambda: next((node for node in rows(self.languages)
                                     if name_of(node).endswith(f"({code})")
                                     and extents(node)[3] > 0), None),
                       message=f"the language {code!r} in the list")
        click_center(row)
        session.key("space")
        wait_for(lambda: has_state(row, "checked"), message=f"{code!r} ticked")

    def visualise(self, sample):
        text, key = sample
        click_center(self.text_box)
        wait_for(lambda: has_state(self.text_box, "focused"), message="the focus in the text box")
        session.bind_key(key)
        session.key(key)
        wait_for(lambda: text_of(self.text_box) == text, message=f"{text!r} in the text box")
        session.key("Return")

    def save_shot(self, window, name):
        os.makedirs(SHOTS_DIR, exist_ok=True)
        session.save_window(window, os.path.join(SHOTS_DIR, name))

    # -- tests

    def test_a_tool_window_above_the_main_window(self):
        self.open_filter()
        self.wait_count("7 familles sur 7")
        self.assertEqual(row_names(self.fonts), EVERY_FAMILY)
        self.assertTrue(session.above(self.filter_x, self.main_x))
        self.assertNotIn("_NET_WM_STATE_ABOVE", session.atoms(self.filter_x, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY",
                      session.atoms(self.filter_x, "_NET_WM_WINDOW_TYPE"))
        for role, name in (("check box", "Dessine tous les caractères du texte"),
                           ("check box", "Chasse fixe seulement"),
                           ("check box", "Trier par couverture du texte"),
                           ("check box", "Marquer d'un carré les caractères absents"),
                           ("text", "Chercher une langue")):
            self.assertIsNotNone(self.program.find(role, name, within=self.filter), name)

    def test_a_name_and_two_languages(self):
        self.open_filter()
        self.type_into(self.name_field, "dejavu")
        self.wait_count("3 familles sur 7")
        self.wait_rows(["DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"])
        self.tick_language("polonais", "pl")
        self.tick_language("vietnamien", "vi")
        self.wait_count("2 familles sur 7")
        self.wait_rows(["DejaVu Sans", "DejaVu Serif"])
        self.save_shot(self.filter_x, "filter-window.png")
        # A click on a shown row names the family, as before.
        click_center(rows(self.fonts)[1])
        wait_for(lambda: any(name_of(label) == "DejaVu Serif"
                             for label in find_all(self.main, "label")),
                 message="the family's name under the list")

    def test_a_missing_character_is_marked(self):
        self.visualise(SNOWMAN)
        self.open_filter()
        self.type_into(self.name_field, "liberation sans")
        self.wait_rows(["Liberation Sans"])
        x, y, width, height = extents(rows(self.fonts)[0])
        # Clear of the row's left edge, where a focus frame may be drawn.
        band = (x + 1, y + 1, min(width - 2, 120), height - 2)
        # Liberation Sans draws a box of its own for what it lacks: the mark is another one.
        unmarked = screen_pixels(band)
        click_center(self.program.find("check box", "Marquer d'un carré les caractères absents",
                                       within=self.filter))
        wait_for(lambda: screen_pixels(band) != unmarked and hollow_box_in(screen_pixels(band)),
                 message="the mark in the row")
        self.save_shot(self.main_x, "main-window-marks.png")
        # A face that maps the character draws it, not a box.
        self.type_into(self.name_field, "dejavu sans mono")
        self.wait_rows(["DejaVu Sans Mono"])
        wait_for(lambda: not hollow_box_in(screen_pixels(band)), message="the snowman drawn")

    def test_closing_by_the_window_manager_shows_every_row(self):
        self.open_filter()
        self.type_into(self.name_field, "mono")
        self.wait_rows(["DejaVu Sans Mono", "Liberation Mono"])
        session.close_window(self.filter_x)
        self.wait_rows(EVERY_FAMILY)
        wait_for(lambda: not self.program.x_windows(FILTER_PATTERN),
                 message="the filter window to close")

    def test_minimised_and_restored_with_the_main_window(self):
        self.open_filter()
        self.type_into(self.name_field, "serif")
        self.wait_rows(["DejaVu Serif", "Liberation Serif"])
        session.iconify(self.main_x)
        wait_for(lambda: not self.program.x_windows(FILTER_PATTERN),
                 message="the filter window to go with the main window")
        session.restore(self.main_x)
        wait_for(lambda: self.program.x_windows(FILTER_PATTERN),
                 message="the filter window back")
        self.assertEqual(row_names(self.fonts), ["DejaVu Serif", "Liberation Serif"])
        # Openbox iconifies a tool window together with the window it belongs to; the main
        # window restored brings it back as it was.
        session.iconify(self.program.wait_x_window(FILTER_PATTERN))
        wait_for(lambda: session.wm_state(self.main_x) == "Iconic",
                 message="the main window iconified along")
        session.restore(self.main_x)
        wait_for(lambda: self.program.x_windows(FILTER_PATTERN),
                 message="the filter window back")
        self.filter = wait_for(self.filter_window, message="the filter window")
        self.assertEqual(text_of(self.program.find("text", "Nom contient", within=self.filter)),
                         "serif")
        self.wait_count("2 familles sur 7")
        self.assertEqual(row_names(self.fonts), ["DejaVu Serif", "Liberation Serif"])

    def test_double_click_on_fermer_closes_only_the_window(self):
        self.open_filter()
        self.type_into(self.name_field, "sans")
        self.wait_rows(["DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans"])
        click_center(self.program.find(None, "Fermer", within=self.filter), repeat=2)
        self.wait_rows(EVERY_FAMILY)
        self.assertTrue(self.program.running())
        self.assertEqual(find(self.main, "label", "DejaVu Sans"), None)


if __name__ == "__main__":
    unittest.main()
