"""The map of a family's characters, driven with real input under a window manager: opened from a
row's own menu, searched by name, a character double-clicked into the sample text.

Needs GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE (tests/fonts/fonts.conf), and fontTools
for a font of a few characters of its own. Run from this folder:
    /usr/bin/python3 -m unittest -v test_charmap
A screenshot of the map is left in GLYPHORA_SHOTS_DIR (/tmp/glyphora-shots unless set).
"""

import os
import subprocess
import tempfile
import unittest
from xml.sax.saxutils import escape

import test_windows
from glyphora_session import (
    find_all,
    has_state,
    name_of,
    rows,
    start_module_session,
    text_of,
    wait_for,
)

# First in the list, so that its row is in sight; few characters, so that the map's cells are
# quickly read through the accessibility tree.
FAMILY = "Aa Glyphora Carte"
CHARACTERS = [0x41, 0x42, 0x61, 0x62, 0x6F, 0xDF, 0x151, 0x20AC]
MAP_TITLE = "Table des caractères – " + FAMILY
SHOTS_DIR = os.environ.get("GLYPHORA_SHOTS_DIR", "/tmp/glyphora-shots")
MAKE_FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fonts",
                         "make_map_font.py")

session = None


def setUpModule():
    """Builds the map's font beside the tests' fonts, for every program this module starts."""
    global session
    folder = tempfile.mkdtemp(prefix="glyphora-map-fonts-")
    unittest.addModuleCleanup(subprocess.run, ["rm", "-rf", folder])
    subprocess.run(["/usr/bin/python3", MAKE_FONT, os.path.join(folder, "carte.ttf"), FAMILY]
                   + ["%x" % c for c in CHARACTERS], check=True)
    fonts_config = os.path.join(folder, "fonts.conf")
    with open(fonts_config, "w", encoding="utf-8") as config:
        config.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
<include>{escape(os.environ["FONTCONFIG_FILE"])}</include>
<dir>{escape(folder)}</dir>
<cachedir>{escape(folder)}/cache</cachedir>
<selectfont><acceptfont><glob>{escape(folder)}/*</glob></acceptfont></selectfont>
</fontconfig>
""")
    unittest.addModuleCleanup(os.environ.__setitem__, "FONTCONFIG_FILE",
                              os.environ["FONTCONFIG_FILE"])
    os.environ["FONTCONFIG_FILE"] = fonts_config
    session = start_module_session()
    test_windows.session = session


class CharacterMapTest(test_windows.ProgramTestCase):
    """Each test starts the program as test_windows' tests do, with the map's font installed."""

    def map_window(self):
        for node in self.program.top_levels():
            if self.program.find("text", "Rechercher un caractère", within=node) is not None:
                return node
        return None

    def type_into(self, field, text):
        session.click_center(field)
        wait_for(lambda: has_state(field, "focused"), message="the focus in the field")
        session.key("ctrl+a")
        session.type_text(text)
        wait_for(lambda: text_of(field) == text, message=f"{text!r} in the field")

    def test_double_click_puts_a_found_character_into_the_sample(self):
        self.type_into(self.text_box, "Monde")
        session.key("Home", "Right", "Right")

        row = wait_for(lambda: next((r for r in rows(self.fonts) if name_of(r) == FAMILY), None),
                       message="the map font's row")
        # The row's menu is not in the accessibility tree: its untitled window shows it open,
        # and its item is taken by its letter, as the keyboard does.
        self.assertEqual(self.program.x_windows("^$"), [])
        session.click_center(row, button=3)
        wait_for(lambda: self.program.x_windows("^$"), message="the row's menu")
        session.key("t")
        charmap = wait_for(self.map_window, message="the map window")
        charmap_x = self.program.wait_x_window(MAP_TITLE)
        session.wait_settled(charmap_x)

        self.type_into(self.program.find("text", "Rechercher un caractère", within=charmap),
                       "double acute")
        found = "U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"
        wait_for(lambda: any(name_of(label) == found for label in find_all(charmap, "label")),
                 message="the found character described")
        cell = self.program.wait_find("table cell", "ő " + found, within=charmap)
        self.assertTrue(has_state(cell, "selected"))
        os.makedirs(SHOTS_DIR, exist_ok=True)
        session.save_window(charmap_x, os.path.join(SHOTS_DIR, "character-map.png"))

        session.click_center(cell, repeat=2)
        wait_for(lambda: text_of(self.text_box) == "Moőnde",
                 message="the character in the sample, at the cursor")
