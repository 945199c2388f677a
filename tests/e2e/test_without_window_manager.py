"""The program on a display that no window manager runs: no frames, no focus handed back, no
Alt+F4 of the window manager's own. The About box must still close, and the bottom panels must
still cover the list in full screen.

Needs GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE (tests/fonts/fonts.conf). Run from this
folder:
    /usr/bin/python3 -m unittest -v test_without_window_manager
"""

import unittest

import test_windows
from glyphora_session import (
    MAIN_TITLE,
    TITLE_PATTERN,
    has_state,
    scratch_workdir,
    start_module_session,
    wait_for,
)
from test_windows import (
    enter_full_screen_with_a_sample,
    list_showing_through_the_panels,
    viewable,
    wait_equal,
)

ABOUT_TITLE_PATTERN = "^Orvak - Glyphora"

session = None


def setUpModule():
    global session
    session = start_module_session(window_manager=False)
    test_windows.session = session


class WithoutWindowManagerTest(unittest.TestCase):

    def setUp(self):
        self.program = session.launch(scratch_workdir(self, with_icon=True))
        self.addCleanup(self.program.kill)
        self.main = self.program.wait_window(MAIN_TITLE)
        self.main_x = self.program.wait_x_window(TITLE_PATTERN)
        self.text_box = self.program.wait_find("text", "Texte", within=self.main)

    def test_the_about_box_closes_with_escape_or_alt_f4(self):
        for number, key in enumerate(("Escape", "alt+F4")):
            with self.subTest(key=key):
                if number:
                    self.program.kill()
                    self.setUp()
                session.key("alt+a", "a")
                about = self.program.wait_x_window(ABOUT_TITLE_PATTERN)
                wait_for(lambda: viewable(about), message="the About box on the screen")
                session.key(key)
                wait_for(lambda: not self.program.x_windows(ABOUT_TITLE_PATTERN),
                         message=f"the About box closed by {key}")
                # The main window takes input again.
                wait_for(lambda: has_state(self.main, "active"), message="the main window active")
                session.key("ctrl+q")
                self.assertEqual(self.program.wait_exit(), 0)

    def test_in_full_screen_the_window_fills_the_screen_and_the_panels_cover_the_list(self):
        enter_full_screen_with_a_sample(self.program, self.main)
        wait_equal(lambda: session.geometry(self.main_x), (0, 0, *session.screen_size()),
                   "the window over the whole screen")
        self.assertEqual(list_showing_through_the_panels(self.program, self.main), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
