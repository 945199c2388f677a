"""The proof window, driven with real input under a window manager: opened from a row's own menu
(a right click, the menu key), a feature switched, an axis moved, its view exported as PDF.

Needs GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE (tests/fonts/fonts.conf), and Debian's
fonts-inter-variable and fonts-firacode. Run from this folder:
    /usr/bin/python3 -m unittest -v test_proof
A screenshot of the window is left in GLYPHORA_SHOTS_DIR (/tmp/glyphora-shots unless set).
"""

import os
import subprocess
import tempfile
import unittest
from xml.sax.saxutils import escape

import test_windows
from glyphora_session import (
    extents,
    find_all,
    has_state,
    name_of,
    start_module_session,
    text_of,
    value_of,
    wait_for,
)

PROOF_TITLE = "Épreuve"
# The tests' fonts, with a variable font (Inter) and one of many features (Fira Code).
FEATURE_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>{base}</include>
  <dir>/usr/share/fonts/truetype/firacode</dir>
  <dir>/usr/share/fonts/truetype/inter-vf</dir>
  <selectfont><acceptfont>
    <glob>/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf</glob>
    <glob>/usr/share/fonts/truetype/inter-vf/Inter.var.ttf</glob>
  </acceptfont></selectfont>
</fontconfig>
"""
SAMPLE = "Wagon 1234"
SHOTS_DIR = os.environ.get("GLYPHORA_SHOTS_DIR", "/tmp/glyphora-shots")

session = None
fonts_file = None


def setUpModule():
    global session, fonts_file
    session = start_module_session()
    test_windows.session = session
    folder = tempfile.TemporaryDirectory(prefix="glyphora-proof-fonts-")
    unittest.addModuleCleanup(folder.cleanup)
    fonts_file = os.path.join(folder.name, "fonts.conf")
    with open(fonts_file, "w", encoding="utf-8") as out:
        out.write(FEATURE_FONTS.format(base=escape(os.environ["FONTCONFIG_FILE"])))


class ProofWindowTest(test_windows.ProgramTestCase):
    """Each test starts the program with the feature fonts, its main window settled."""

    def program_environment(self):
        return {"FONTCONFIG_FILE": fonts_file}

    def setUp(self):
        super().setUp()
        # At 8 pt every row is in view.
        size = self.program.wait_find("slider", "Taille", within=self.main)
        session.click_center(size)
        session.key("Home")
        session.key(*["Right"] * 7)
        wait_for(lambda: value_of(size) == 8, message="the size of 8 pt")
        session.key("Return")
        wait_for(lambda: extents(self.row("Liberation Serif"))[1] < extents(self.fonts)[1] +
                 extents(self.fonts)[3], message="every row in view")

    def open_from_row_menu(self, family, by_key=False):
        main_rect = test_windows.outer_rect(self.main_x)
        if by_key:
            test_windows.click(*self.row_point(family))
            wait_for(lambda: self.font_label_text() == family, message="the row selected")
            before = session.grab(main_rect, "ppm:-")
            session.key("Menu")
        else:
            before = session.grab(main_rect, "ppm:-")
            session.click(*self.row_point(family), button=3)
        # Qt 6.4 leaves a context menu out of the accessibility tree: seen on the screen, its first
        # item, "Épreuve...", is chosen from the keyboard.
        wait_for(lambda: session.grab(main_rect, "ppm:-") != before, message="the row's menu")
        session.key("Down", "Return")
        proof = self.program.wait_window(PROOF_TITLE)
        proof_x = self.program.wait_x_window(f"^{PROOF_TITLE}$")
        session.wait_settled(proof_x)
        return proof, proof_x

    def block(self, proof, family):
        return self.program.wait_find(None, family, within=proof)

    def block_pixels(self, block):
        return session.grab(extents(block), "ppm:-")

    def test_a_feature_an_axis_and_the_sheet(self):
        session.click_center(self.text_box)
        session.type_text(SAMPLE)
        wait_for(lambda: text_of(self.text_box) == SAMPLE, message="the sample text")
        proof, proof_x = self.open_from_row_menu("Inter")
        # The row's menu leaves the selection and the name label as they were.
        self.assertEqual(self.font_label_text(), "")
        block = self.block(proof, "Inter")
        drawn = self.block_pixels(block)

        # Inter's first character variant, its other one, near the top of the switches.
        variant = next((box for box in find_all(proof, "check box")
                        if name_of(box).startswith("cv01")), None)
        self.assertIsNotNone(variant, "no switch for cv01")
        self.assertFalse(has_state(variant, "checked"))
        session.click_center(variant)
        wait_for(lambda: has_state(variant, "checked"), message="cv01 switched on")
        wait_for(lambda: self.block_pixels(block) != drawn, message="the one redrawn")
        drawn = self.block_pixels(block)

        weight = self.program.wait_find("slider", "wght — Weight", within=proof)
        self.assertEqual(value_of(weight), 4000)  # tenths of the axis's unit
        session.click_center(weight)
        session.key("End")
        wait_for(lambda: value_of(weight) == 9000, message="the weight at its heaviest")
        wait_for(lambda: self.program.find("label", "900", within=proof) is not None,
                 message="the weight's value shown")
        wait_for(lambda: self.block_pixels(block) != drawn, message="the heavier weight drawn")
        os.makedirs(SHOTS_DIR, exist_ok=True)
        session.save_window(proof_x, os.path.join(SHOTS_DIR, "proof-window.png"))

        session.click_center(self.program.wait_find(None, "Exporter en PDF...", within=proof))
        self.answer_file_dialog("Enregistrer sous", "Documents PDF (*.pdf)",
                                os.path.join(self.workdir, "epreuve"))
        sheet = os.path.join(self.workdir, "epreuve.pdf")
        wait_for(lambda: os.path.exists(sheet), message="the sheet written")
        text = subprocess.run(["pdftotext", "-raw", sheet, "-"], capture_output=True, text=True,
                              check=True, timeout=60).stdout
        self.assertIn("fonctionnalités +cv01", text)
        self.assertIn("axes wght=900", text)
        self.assertIn(f"72 pt {SAMPLE}", text)

    def test_from_the_menu_key(self):
        _, proof_x = self.open_from_row_menu("Fira Code", by_key=True)
        proof = self.program.wait_window(PROOF_TITLE)
        self.block(proof, "Fira Code")
        self.assertIsNone(self.program.find(None, "Inter", within=proof))
        self.assertTrue(session.above(proof_x, self.main_x))


if __name__ == "__main__":
    unittest.main()
