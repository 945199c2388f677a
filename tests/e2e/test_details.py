"""The details window, opened from a row's own menu with a right click, read through the
accessibility tree and closed.

Needs GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE (tests/fonts/fonts.conf). Run from this
folder:
    /usr/bin/python3 -m unittest -v test_details
"""

import os
import re
import subprocess
import unittest

import test_windows
from glyphora_session import (
    extents,
    find_all,
    name_of,
    rows,
    start_module_session,
    wait_for,
)

FAMILY = "DejaVu Sans"
DETAILS_PATTERN = re.escape(f"Détails de {FAMILY}")

session = None


def setUpModule():
    global session
    session = start_module_session()
    test_windows.session = session


def info_of(family):
    """What glyphora --info prints of the family: its values by key."""
    output = subprocess.run([os.environ["GLYPHORA_BINARY"], "--info", family],
                            capture_output=True, text=True, check=True, timeout=60).stdout
    return dict(line.split(" : ", 1) for line in output.splitlines())


class DetailsWindowTest(test_windows.ProgramTestCase):

    def visible_x_windows(self):
        """Every visible X window of the program, titled or not."""
        return session.xdotool("search", "--all", "--onlyvisible", "--pid", self.program.pid,
                               check=False).split()

    def test_details_from_a_rows_menu(self):
        row = wait_for(lambda: next((node for node in rows(self.fonts)
                                     if name_of(node) == FAMILY and extents(node)[3] > 0), None),
                       message=f"the row of {FAMILY}")
        before = self.visible_x_windows()
        session.click_center(row, button=3)
        # The row's menu is a popup window of the program, outside the accessibility tree.
        wait_for(lambda: len(self.visible_x_windows()) > len(before), message="the row's menu")
        session.key("d")  # the item's mnemonic
        window = self.program.wait_window(f"Détails de {FAMILY}")
        details_x = self.program.wait_x_window(DETAILS_PATTERN)
        session.wait_settled(details_x)

        shown = {name_of(label) for label in find_all(window, "label")}
        expected = info_of(FAMILY)
        for key in ("Famille", "Style", "Fichier", "Format", "Version", "Fabricant",
                    "Adresse de la licence", "Glyphes", "Caractères"):
            self.assertTrue(expected[key], key)
            self.assertIn(expected[key], shown, key)
            self.assertIn(key + " :", shown)
        # The family's other faces, one a line.
        self.assertTrue(any("Bold — /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                            in name for name in shown), shown)

        session.close_window(details_x)
        wait_for(lambda: not self.program.x_windows(DETAILS_PATTERN),
                 message="the details window closed")
        self.assertTrue(self.program.running())


if __name__ == "__main__":
    unittest.main()
