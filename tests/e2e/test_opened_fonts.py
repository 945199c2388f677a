"""Fonts that are not installed, opened as a user opens them under a window manager: a folder
chosen through the real folder dialog from the "Fichier" menu, its families sampled in the list in
place of the installed ones, then "Polices installées".

Needs GLYPHORA_BINARY, GLYPHORA_ICON, FONTCONFIG_FILE (tests/fonts/fonts.conf) and
GLYPHORA_MAKE_FONTS (tests/fonts/make_fonts.py, with Debian's python3-fonttools). Run from this
folder:
    /usr/bin/python3 -m unittest -v test_opened_fonts
A screenshot of the main window is left in GLYPHORA_SHOTS_DIR (/tmp/glyphora-shots unless set).
"""

import os
import subprocess
import tempfile
import unittest

import test_windows
from glyphora_session import (
    MAIN_TITLE,
    find_all,
    name_of,
    row_names,
    start_module_session,
    text_of,
    wait_for,
)
from test_window_manager import WindowManagerTestCase

FOLDER_DIALOG_TITLE = "Ouvrir un dossier de polices"
FOLDER_FIELD = "Dossier :"
OPENED_FAMILIES = ["Glyphora Ardoise", "Glyphora Basalte"]
SHOTS_DIR = os.environ.get("GLYPHORA_SHOTS_DIR", "/tmp/glyphora-shots")

session = None
fonts_folder = None


def setUpModule():
    global session, fonts_folder
    session = start_module_session()
    test_windows.session = session
    folder = tempfile.TemporaryDirectory(prefix="glyphora-opened-fonts-")
    unittest.addModuleCleanup(folder.cleanup)
    fonts_folder = os.path.join(folder.name, "Polices du projet")
    os.makedirs(os.path.join(fonts_folder, "sous-dossier"))
    subprocess.run(["/usr/bin/python3", os.environ["GLYPHORA_MAKE_FONTS"], "-",
                    os.path.join(fonts_folder, "Ardoise.ttf"), "Glyphora Ardoise", "Regular", "300",
                    os.path.join(fonts_folder, "sous-dossier", "Basalte.ttf"), "Glyphora Basalte",
                    "Regular", "500"], check=True, timeout=60)
    with open(os.path.join(fonts_folder, "LISEZMOI.txt"), "w", encoding="utf-8") as note:
        note.write("Les polices du projet.\n")


class OpenedFontsTest(WindowManagerTestCase):

    def test_a_folder_opened_through_the_dialog_then_let_go(self):
        installed = row_names(self.fonts)
        self.assertIn("DejaVu Sans", installed)
        session.click_center(self.text_box)
        session.type_text("Ardoise 123")
        wait_for(lambda: text_of(self.text_box) == "Ardoise 123", message="the sample text")

        self.menu_command("Fichier", "Ouvrir un dossier de polices...")
        self.answer_file_dialog(FOLDER_DIALOG_TITLE, None, fonts_folder, field=FOLDER_FIELD)

        wait_for(lambda: row_names(self.fonts) == OPENED_FAMILIES,
                 message=f"the list of {OPENED_FAMILIES}, not {row_names(self.fonts)}")
        # The file that is no font is passed over without an error box.
        self.assertEqual([name_of(window) for window in self.program.top_levels()
                          if name_of(window) == "Glyphora"], [])
        os.makedirs(SHOTS_DIR, exist_ok=True)
        session.save_window(self.main_x, os.path.join(SHOTS_DIR, "opened-fonts.png"))

        self.menu_command("Fichier", "Polices installées")
        wait_for(lambda: row_names(self.fonts) == installed, message="the installed fonts back")


class StartedWithFontsTest(WindowManagerTestCase):
    """glyphora FILE|DIR... as a file manager starts it: each test starts the program itself."""

    arguments = ()

    def setUp(self):
        pass

    def program_arguments(self):
        return self.arguments

    def test_started_with_a_folder_and_a_file(self):
        self.arguments = (fonts_folder, os.path.join(fonts_folder, "Ardoise.ttf"))
        self.start_program()
        wait_for(lambda: row_names(self.fonts) == OPENED_FAMILIES,
                 message=f"the list of {OPENED_FAMILIES}, not {row_names(self.fonts)}")

    def test_started_with_only_bad_files(self):
        # The error box takes the focus the main window would get: started here by hand.
        workdir = test_windows.scratch_workdir(self, with_icon=True)
        program = session.launch(workdir, args=(os.path.join(fonts_folder, "LISEZMOI.txt"),))
        self.addCleanup(program.kill)
        box = program.wait_window("Glyphora")
        self.assertTrue(any("LISEZMOI.txt" in name_of(label)
                            for label in find_all(box, "label")), "the file named in the box")
        box_x = program.wait_x_window("^Glyphora$")
        session.wait_settled(box_x)
        os.makedirs(SHOTS_DIR, exist_ok=True)
        session.save_window(box_x, os.path.join(SHOTS_DIR, "opened-fonts-error.png"))
        session.key("Return")
        wait_for(lambda: program.window("Glyphora") is None, message="the box closed")
        main = program.wait_window(MAIN_TITLE)
        self.assertIn("DejaVu Sans", row_names(program.wait_find("list", "Fonts", within=main)))
