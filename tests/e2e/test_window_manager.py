"""What a user does to the windows through a window manager (openbox): iconify and restore them
while the About box or an error box is modal, iconify the collection window and bring it back,
open dialogs over it, close them through the window manager, double-click every button, drag a
border, ask for a maximised window; and the details of the lists seen that way.

Needs GLYPHORA_BINARY, GLYPHORA_ICON, FONTCONFIG_FILE (tests/fonts/fonts.conf) and
GLYPHORA_FOUNDRY_FONTS (the tests' fonts plus a family that three foundries provide). Run from
this folder:
    /usr/bin/python3 -m unittest -v test_window_manager
"""

import os
import re
import subprocess
import unittest

import test_windows
from glyphora_session import (
    MAIN_TITLE,
    TITLE_PATTERN,
    GlyphoraSession,
    extents,
    has_state,
    logical,
    logical_frame,
    name_of,
    row_names,
    rows,
    scaled,
    scratch_workdir,
    start_module_session,
    text_of,
    wait_for,
    within_a_logical_pixel,
)
from test_windows import (
    COLOUR_DIALOG_TITLE,
    FILE_DIALOG_TITLE,
    NORMAL_LIST_PLACE,
    ProgramTestCase,
    click,
    enter_full_screen_with_a_sample,
    list_showing_through_the_panels,
    click_center,
    covered,
    dark,
    full_screen_geometry,
    same_full_screen_geometry,
    inside,
    net_wm_state,
    outer_rect,
    screen_pixels,
    viewable,
    wait_equal,
)

ABOUT_TITLE_PATTERN = "^Orvak - Glyphora"
ERROR_BOX_TITLE = "Glyphora"
# Bits of _MOTIF_WM_HINTS: the functions and decorations a window asks its frame for.
MOTIF_MINIMISE = {"functions": 0x8, "decorations": 0x20}
MOTIF_MAXIMISE = {"functions": 0x10, "decorations": 0x40}

session = None


def setUpModule():
    global session
    session = start_module_session()
    test_windows.session = session


def motif_hints(window):
    """{"functions": ..., "decorations": ...} as the window asks for them."""
    output = subprocess.run(["xprop", "-id", str(window), "_MOTIF_WM_HINTS"],
                            env=session.base_env, capture_output=True, text=True,
                            timeout=10).stdout
    numbers = [int(value, 16) for value in re.findall(r"0x[0-9a-f]+", output)]
    if len(numbers) < 3:
        raise ValueError(f"window {window} has no Motif hints: {output!r}")
    return {"functions": numbers[1], "decorations": numbers[2]}


def first_letter_ink_height(rect):
    """The height of the dark pixels' bounding box of the leftmost letter inside rect (its
    columns up to the first one without ink; 0 when there is no ink)."""
    inked = [[dark(pixel) for pixel in line] for line in screen_pixels(rect)]
    columns = [any(line[column] for line in inked) for column in range(len(inked[0]))]
    if True not in columns:
        return 0
    first = end = columns.index(True)
    while end < len(columns) and columns[end]:
        end += 1
    lines = [row for row, line in enumerate(inked) if any(line[first:end])]
    return lines[-1] - lines[0] + 1


class WindowManagerTestCase(ProgramTestCase):

    def menu_command(self, menu, item, window=None):
        """Chooses menu > item with the mouse in the main window (or another window)."""
        window = window or self.main
        click_center(self.program.wait_find("menu item", menu, within=window))
        entry = self.program.wait_find("menu item", item, within=window)
        wait_for(lambda: extents(entry)[2] > 0, message=f"the menu item {item!r} on screen")
        click_center(entry)

    def open_about(self, window=None):
        self.menu_command("Aide", "A propos...", window)
        about = self.program.wait_x_window(ABOUT_TITLE_PATTERN)
        wait_for(lambda: "_NET_WM_STATE_MODAL" in net_wm_state(about),
                 message="the About box shown modally")
        session.wait_settled(about)
        return about

    def open_error_box(self):
        """A picture that is not there, typed into the picture dialog: the error box."""
        click_center(self.control("Image de Fond"))
        self.answer_file_dialog(FILE_DIALOG_TITLE, "Bitmaps (*.bmp)",
                                os.path.join(self.workdir, "absente.bmp"))
        return self.program.wait_x_window(f"^{ERROR_BOX_TITLE}$")

    def wait_about_closed(self, about):
        wait_for(lambda: not self.program.x_windows(ABOUT_TITLE_PATTERN),
                 message="the About box to close")

    def assert_blocked_then_quit(self, about):
        """Quitter does nothing while the About box is open; once it is closed, Ctrl+Q ends the
        program with code 0."""
        click_center(self.control("Quitter"))
        session.close_window(about)
        self.wait_about_closed(about)
        self.assertTrue(self.program.running(), "Quitter worked behind the modal About box")
        wait_for(lambda: session.active_window() in self.program.x_windows(TITLE_PATTERN),
                 message="the window active before the About box active again")
        session.key("ctrl+q")
        self.assertEqual(self.program.wait_exit(), 0)


class AboutBoxTest(WindowManagerTestCase):

    def test_asks_for_no_minimise_or_maximise_box(self):
        hints = motif_hints(self.open_about())
        for kind in ("functions", "decorations"):
            self.assertFalse(hints[kind] & (MOTIF_MINIMISE[kind] | MOTIF_MAXIMISE[kind]), hints)

    def test_iconified_and_restored_it_stays_modal_until_closed(self):
        # The window manager may iconify the box itself (a key binding; openbox offers it for
        # every dialog), or with the main window, which takes every window of the program along.
        for which in ("About box", "main window"):
            with self.subTest(iconified=which):
                if which != "About box":
                    self.program.kill()
                    self.start_program()
                about = self.open_about()
                iconified = about if which == "About box" else self.main_x
                session.iconify(iconified)
                wait_for(lambda: session.wm_state(iconified) == "Iconic",
                         message=f"the {which} iconified")
                wait_for(lambda: not viewable(about), message="the About box off the screen")
                session.restore(iconified)
                wait_for(lambda: viewable(about) and viewable(self.main_x),
                         message="both windows back on the screen")
                self.assertIn("_NET_WM_STATE_MODAL", net_wm_state(about))
                self.assert_blocked_then_quit(about)

    def test_closing_the_other_windows_while_it_is_open_does_nothing(self):
        self.open_collection()
        about = self.open_about(self.collection)
        for window in (self.main_x, self.collection_x):
            session.close_window(window)
        wait_for(lambda: self.program.running() and viewable(self.main_x)
                 and viewable(self.collection_x) and viewable(about),
                 message="every window still open")
        self.assert_blocked_then_quit(about)


class CollectionWindowTest(WindowManagerTestCase):
    """The collection window, which stays above the other windows, under a window manager that
    offers to minimise it and keeps stay-on-top windows above every dialog."""

    FAMILIES = ["DejaVu Sans", "Default"]

    def open_collection_aside(self):
        """Shows the collection window with two families, moved to the screen's corner, clear of
        the main window's controls; returns its place."""
        self.open_collection()
        for count, family in enumerate(self.FAMILIES, 1):
            self.double_click_row(family)
            self.wait_collection(self.FAMILIES[:count])
        self.move_frame_to_the_corner(self.collection_x)
        wait_for(lambda: outer_rect(self.collection_x)[:2] == (0, 0),
                 message="the collection window in the corner")
        session.wait_settled(self.collection_x)
        return session.geometry(self.collection_x)

    def move_frame_to_the_corner(self, window):
        """Moves the window so that its frame is at the screen's top-left corner. (A request to
        move a window moves its frame or its client area as the gravity it asks for says, which
        Qt chooses.)"""
        session.xdotool("windowmove", window, 0, 0)
        session.wait_settled(window)
        x, y, _, _ = outer_rect(window)
        if (x, y) != (0, 0):
            client_x, client_y, _, _ = session.geometry(window)
            session.xdotool("windowmove", window, client_x - x, client_y - y)

    def assert_collection_where_it_was(self, place):
        """The collection window has its size still, and its place as near as the program can
        put it back in logical pixels."""
        now = session.geometry(self.collection_x)
        self.assertEqual(now[2:], place[2:])
        self.assertTrue(within_a_logical_pixel(now[:2], place[:2]),
                        f"the collection window at {now}, not {place}")

    def assert_collection_on_top(self):
        wait_for(lambda: session.above(self.collection_x, self.main_x)
                 and "_NET_WM_STATE_ABOVE" in net_wm_state(self.collection_x),
                 message="the collection window above the main window and staying on top")

    def test_minimised_then_lister_les_typo_brings_it_back_as_it_was(self):
        place = self.open_collection_aside()
        toggle = self.collection_button("Cacher Glyphora")
        session.iconify(self.collection_x)
        wait_for(lambda: session.wm_state(self.collection_x) == "Iconic"
                 and not viewable(self.collection_x), message="the collection window iconified")
        click_center(self.control("Lister les typo"))
        wait_for(lambda: viewable(self.collection_x)
                 and session.wm_state(self.collection_x) == "Normal",
                 message="the collection window back on the screen")
        self.assertNotIn("_NET_WM_STATE_HIDDEN", net_wm_state(self.collection_x))
        self.assert_collection_on_top()
        wait_for(lambda: session.active_window() == self.collection_x,
                 message="the collection window active")
        self.assert_collection_where_it_was(place)
        self.assertEqual(self.collection_rows(), self.FAMILIES)
        self.assertEqual(name_of(toggle), "Cacher Glyphora")
        self.assertTrue(has_state(toggle, "checked"))

    # -- modal windows of the main window

    def open_colour_dialog(self):
        x, y, width, height = extents(self.control("Couleur de texte"))
        click(x + width // 2, y + height // 2, repeat=2)
        return self.program.wait_x_window(f"^{COLOUR_DIALOG_TITLE}$")

    def open_picture_dialog(self):
        click_center(self.control("Image de Fond"))
        return self.program.wait_x_window(f"^{FILE_DIALOG_TITLE}$")

    def open_pdf_save_dialog(self):
        self.menu_command("Fichier", "Exporter en PDF...")
        return self.program.wait_x_window("^Enregistrer sous$")

    # The modal windows the main window opens, and the methods that open them.
    MODAL_WINDOWS = {
        "colour dialog": "open_colour_dialog",
        "picture dialog": "open_picture_dialog",
        "PDF save dialog": "open_pdf_save_dialog",
        "error box": "open_error_box",
        "About box": "open_about",
    }

    def test_a_modal_window_stands_above_it_until_closed(self):
        for number, (kind, opener) in enumerate(self.MODAL_WINDOWS.items()):
            with self.subTest(kind):
                if number:
                    self.program.kill()
                    self.start_program()
                place = self.open_collection_aside()
                modal = getattr(self, opener)()
                session.wait_settled(modal)
                wait_for(lambda: session.above(modal, self.collection_x),
                         message=f"the {kind} above the collection window")
                # Given way to the modal window, not hidden nor moved.
                self.assertTrue(viewable(self.collection_x))
                self.assert_collection_where_it_was(place)
                session.close_window(modal)
                wait_for(lambda: not viewable(modal), message=f"the {kind} closed")
                self.assert_collection_on_top()
                self.assert_collection_where_it_was(place)
                # Closed and shown again, it is where it was, and on top.
                click_center(self.collection_button("Fermer"))
                wait_for(lambda: not self.program.x_windows(TITLE_PATTERN)[1:],
                         message="the collection window closed")
                self.open_collection()
                self.assert_collection_on_top()
                self.assert_collection_where_it_was(place)

    def test_an_error_box_goes_and_comes_back_with_the_main_window(self):
        for number, collection in enumerate((False, True)):
            with self.subTest(collection_window_shown=collection):
                if number:
                    self.program.kill()
                    self.start_program()
                if collection:
                    place = self.open_collection_aside()
                box = self.open_error_box()
                session.wait_settled(box)
                session.iconify(self.main_x)
                wait_for(lambda: session.wm_state(self.main_x) == "Iconic",
                         message="the main window iconified")
                wait_for(lambda: not viewable(box), message="the error box off the screen")
                # Iconified, not withdrawn: it is still open, and modal.
                self.assertEqual(session.wm_state(box), "Iconic")
                if collection:
                    self.assertFalse(viewable(self.collection_x))
                session.restore(self.main_x)
                wait_for(lambda: viewable(box) and viewable(self.main_x),
                         message="the main window and the error box back on the screen")
                self.assertEqual(session.wm_state(box), "Normal")
                if collection:
                    self.wait_collection_shown()
                    self.assert_collection_where_it_was(place)
                # Still the modal box it was: closing it lets the program go on.
                self.assertIn("_NET_WM_STATE_MODAL", net_wm_state(box))
                session.close_window(box)
                wait_for(lambda: not viewable(box), message="the error box closed")
                self.assertTrue(self.program.running())


class DoubleClickTest(WindowManagerTestCase):
    """A quick double-click on a button is two clicks on that button, whatever the first one
    moved or brought under the pointer."""

    def double_click_button(self, name, within=None):
        button = self.control(name, within)
        x, y, width, height = extents(button)
        click(x + width // 2, y + height // 2, repeat=2)
        return button

    def assert_nothing_collected(self):
        """No row was clicked or double-clicked on the way."""
        self.assertEqual(self.font_label_text(), "")
        self.open_collection()
        self.assertEqual(self.collection_rows(), [])

    def test_plein_ecran_enters_full_screen_and_leaves_it(self):
        button = self.double_click_button("Plein Ecran")
        wait_for(lambda: not has_state(button, "checked"), message="Plein Ecran up again")
        wait_equal(self.list_place, NORMAL_LIST_PLACE, "the list's place")
        wait_equal(lambda: session.geometry(self.main_x)[2:], scaled((625, 548 + 20)),
                   "the window's normal size")
        self.assert_nothing_collected()

    def test_utilisez_selct_is_up_again(self):
        button = self.double_click_button("Utilisez Selct.")
        # The two clicks are handled in order: once a third one is in, both are.
        click_center(button)
        wait_for(lambda: has_state(button, "checked"), message="three clicks: down")

    def test_visualiser_fills_the_list_twice(self):
        families = row_names(self.fonts)
        self.double_click_button("Visualiser")
        wait_equal(lambda: row_names(self.fonts), families, "the rows")
        self.assertTrue(self.program.running())

    def test_image_de_fond_opens_one_file_dialog(self):
        self.double_click_button("Image de Fond")
        dialog = self.program.wait_window(FILE_DIALOG_TITLE, role="dialog")
        session.key("Escape")
        wait_for(lambda: self.program.window(FILE_DIALOG_TITLE, role="dialog") is None,
                 message="the file dialog to close")
        wait_for(lambda: has_state(self.main, "active"), message="the main window active")
        self.assertIsNone(self.program.window(FILE_DIALOG_TITLE, role="dialog"), dialog)

    def test_ok_of_an_error_box_closes_it_and_reaches_nothing_below(self):
        box = self.open_error_box()
        session.wait_settled(box)
        ok = self.program.wait_find(None, "OK", within=self.program.wait_window(ERROR_BOX_TITLE))
        x, y, width, height = extents(ok)
        point = (x + width // 2, y + height // 2)
        # The box stands over the font list: the second click must not reach a row there.
        self.assertTrue(covered(point, [extents(row) for row in rows(self.fonts)]), point)
        click(*point, repeat=2)
        wait_for(lambda: not viewable(box), message="the error box closed")
        self.assert_nothing_collected()

    def test_quitter_ends_with_code_0(self):
        self.double_click_button("Quitter")
        self.assertEqual(self.program.wait_exit(), 0)

    def test_collection_window_buttons(self):
        self.open_collection()
        for family in ("Default", "DejaVu Sans", "DejaVu Serif"):
            self.double_click_row(family)
        self.wait_collection(["Default", "DejaVu Sans", "DejaVu Serif"])
        row = rows(self.collection_list)[0]
        click_center(row)
        wait_for(lambda: has_state(row, "selected"), message="the first row selected")
        # The first click deletes the selected row; the second finds none selected.
        self.double_click_button("Supprimer", self.collection)
        self.wait_collection(["DejaVu Sans", "DejaVu Serif"])
        self.double_click_button("Tout supprimer", self.collection)
        self.wait_collection([])

        toggle = self.double_click_button("Cacher Glyphora", self.collection)
        wait_for(lambda: name_of(toggle) == "Cacher Glyphora" and viewable(self.main_x),
                 message="the main window hidden and shown again")

        # "Fermer" hides the collection window; the second click must not reach the main list,
        # which now lies under the pointer.
        label_before = self.font_label_text()
        self.double_click_button("Fermer", self.collection)
        wait_for(lambda: not viewable(self.collection_x), message="the collection window hidden")
        wait_for(lambda: session.active_window() == self.main_x,
                 message="the main window active")
        self.assertEqual(self.font_label_text(), label_before)
        self.open_collection()
        self.assertEqual(self.collection_rows(), [])


class FixedSizeTest(WindowManagerTestCase):
    """No state of either window lets the user change its size."""

    def drag_corner(self, window):
        """Drags the bottom-right corner of the window's frame in and out, then does the same
        with openbox's Alt + right-button drag, which resizes from anywhere in a window."""
        x, y, width, height = outer_rect(window)
        corner = (x + width - 1, y + height - 1)
        screen_width, screen_height = session.screen_size()
        for end in ((corner[0] - 60, corner[1] - 60), (corner[0] + 40, corner[1] + 40)):
            self.drag(corner, (min(end[0], screen_width - 1), min(end[1], screen_height - 1)))
        inside_point = (x + width - 20, y + height - 20)
        session.move_pointer(*inside_point)
        session.xdotool("keydown", "alt", "mousedown", 3)
        session.move_pointer(inside_point[0] - 80, inside_point[1] - 80)
        session.xdotool("mouseup", 3, "keyup", "alt")

    def assert_size_kept(self, window, action):
        before = session.geometry(window)
        action()
        # A request the window manager refuses changes nothing; one it grants shows at once.
        session.wait_settled(window)
        self.assertEqual(session.geometry(window)[2:], before[2:])
        self.assertFalse({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                         & net_wm_state(window))

    def test_dragging_a_border_or_asking_for_maximised(self):
        self.open_collection()
        for state in ("normal", "full screen"):
            if state == "full screen":
                self.enter_full_screen()
            for window in (self.main_x, self.collection_x):
                with self.subTest(state=state, window=window):
                    self.assert_size_kept(window, lambda: self.drag_corner(window))
                    self.assert_size_kept(window, lambda: session.request_maximise(window))


    def test_fichier_puts_a_moved_full_screen_window_back(self):
        self.enter_full_screen()
        # Dragged by its title bar (the window manager lets a user move any window).
        x, y, width, _ = outer_rect(self.main_x)
        self.drag((x + width // 3, y + 8), (x + width // 3 + 120, y + 108))
        wait_for(lambda: outer_rect(self.main_x)[:2] != (0, 0), message="the window moved")
        click_center(self.program.wait_find("menu item", "Fichier", within=self.main))
        session.key("Escape")
        wait_equal(lambda: session.geometry(self.main_x), full_screen_geometry(self.main_x),
                   "the window over the whole screen again", same=same_full_screen_geometry)


class ListDetailsTest(WindowManagerTestCase):

    def test_collection_rows_are_drawn_in_the_window_font(self):
        self.open_collection()
        self.double_click_row("Default")
        self.wait_collection(["Default"])
        x, y, width, height = extents(rows(self.collection_list)[0])
        row_ink = first_letter_ink_height((x + scaled(2), y, width - scaled(4), height))
        fx, fy, fwidth, fheight = extents(self.collection_button("Fermer"))
        # The capitals of "Default" and "Fermer" rise to the same height in one font (the
        # ascenders of "f" and "l" a little higher, which finer pixels show).
        button_ink = first_letter_ink_height((fx + scaled(4), fy + scaled(4),
                                              fwidth - scaled(8), fheight - scaled(8)))
        self.assertGreater(row_ink, 0)
        self.assertEqual(row_ink, button_ink)

    def test_visualiser_shows_the_first_row_at_the_top(self):
        families = row_names(self.fonts)
        click(*self.row_point(families[0]))
        session.key("End")
        wait_for(lambda: not inside(extents(self.row(families[0])), extents(self.fonts)),
                 message="the list scrolled away from its first row")
        click_center(self.control("Visualiser"))
        wait_for(lambda: inside(extents(self.row(families[0])), extents(self.fonts)),
                 message="the first row back in view")
        self.assertEqual(logical(extents(self.row(families[0]))[1]),
                         logical(extents(self.fonts)[1]) + 1)

    def test_the_colour_dialog_speaks_french(self):
        x, y, width, height = extents(self.control("Couleur de texte"))
        click(x + width // 2, y + height // 2, repeat=2)
        dialog = self.program.wait_window(COLOUR_DIALOG_TITLE, role="dialog")
        for name in ("Couleurs de base", "Annuler"):
            self.assertIsNotNone(self.program.find(None, name, within=dialog), name)
        session.key("Escape")
        wait_for(lambda: self.program.window(COLOUR_DIALOG_TITLE, role="dialog") is None,
                 message="the colour dialog to close")


class CollectionFileTest(WindowManagerTestCase):
    """The collection kept in a file through the collection window's menu and Qt's dialogs."""

    def test_saved_then_opened_again(self):
        families = ["DejaVu Sans", "Default"]
        self.open_collection()
        for family in families:
            self.double_click_row(family)
        self.wait_collection(families)
        # A name typed without an extension is given ".txt".
        self.menu_command("Fichier", "Enregistrer sous...", self.collection)
        self.answer_file_dialog("Enregistrer sous", "Fichiers texte (*.txt)",
                                os.path.join(self.workdir, "ma collection"))
        with open(os.path.join(self.workdir, "ma collection.txt"), encoding="utf-8") as saved:
            self.assertEqual(saved.read(), "DejaVu Sans\nDefault\n")
        click_center(self.collection_button("Tout supprimer"))
        self.wait_collection([])
        self.menu_command("Fichier", "Ouvrir...", self.collection)
        self.answer_file_dialog(FILE_DIALOG_TITLE, "Fichiers texte (*.txt)",
                                os.path.join(self.workdir, "ma collection.txt"))
        self.wait_collection(families)


class SpecimenTest(WindowManagerTestCase):
    """The specimen sheet written through the main window's menu and Qt's save dialog."""

    def test_exported_as_pdf(self):
        sample = "Wagon 42"
        session.type_text(sample)
        wait_for(lambda: text_of(self.text_box) == sample, message="the sample text")
        # A name typed without an extension is given ".pdf".
        self.menu_command("Fichier", "Exporter en PDF...")
        self.answer_file_dialog("Enregistrer sous", "Documents PDF (*.pdf)",
                                os.path.join(self.workdir, "specimen"))
        sheet = os.path.join(self.workdir, "specimen.pdf")
        wait_for(lambda: os.path.exists(sheet), message="the sheet written")
        text = subprocess.run(["pdftotext", "-raw", sheet, "-"], capture_output=True, text=True,
                              check=True, timeout=60).stdout
        blocks = [line for line in text.replace("\f", "\n").split("\n")
                  if line and not line.startswith(("Glyphora, le ", "page "))]
        expected = []
        for family in row_names(self.fonts):
            expected += [family, sample]
        self.assertEqual(blocks, expected)


class FoundriesTest(WindowManagerTestCase):
    """Nimbus Sans, which three foundries provide, is one row named by its plain name."""

    def start_program(self):
        os.environ["FONTCONFIG_FILE"], self.tests_fonts = (os.environ["GLYPHORA_FOUNDRY_FONTS"],
                                                           os.environ["FONTCONFIG_FILE"])
        try:
            session.base_env["FONTCONFIG_FILE"] = os.environ["FONTCONFIG_FILE"]
            super().start_program()
        finally:
            os.environ["FONTCONFIG_FILE"] = self.tests_fonts
            session.base_env["FONTCONFIG_FILE"] = self.tests_fonts

    def test_listed_once_selected_and_collected_by_its_plain_name(self):
        families = row_names(self.fonts)
        self.assertEqual(families.count("Nimbus Sans"), 1, families)
        self.assertFalse([family for family in families if "[" in family], families)
        # The last row: selected from the keyboard, it is scrolled into view.
        self.assertEqual(families[-1], "Nimbus Sans")
        click(*self.row_point(families[0]))
        session.key("End")
        wait_for(lambda: self.font_label_text() == "Nimbus Sans",
                 message="Nimbus Sans below the list")
        self.open_collection()
        self.double_click_row("Nimbus Sans")
        self.wait_collection(["Nimbus Sans"])


class TallFrameTest(unittest.TestCase):
    """Under a window manager whose frames are as tall as many desktops draw them, the list in
    full screen reaches below the top of the bottom panel, which covers it."""

    @classmethod
    def setUpClass(cls):
        cls.tall_session = GlyphoraSession(title_font_size=28).start()
        cls.addClassCleanup(cls.tall_session.close)

    def test_the_bottom_panel_covers_the_list(self):
        test_windows.session = self.tall_session
        self.addCleanup(setattr, test_windows, "session", session)
        program = self.tall_session.launch(scratch_workdir(self, with_icon=True))
        self.addCleanup(program.kill)
        main = program.wait_window(MAIN_TITLE)
        main_x = program.wait_x_window(TITLE_PATTERN)
        self.tall_session.wait_settled(main_x)
        enter_full_screen_with_a_sample(program, main)
        fonts = extents(program.find("list", "Fonts", within=main))
        buttons_top = extents(program.find(None, "Plein Ecran", within=main))[1]
        self.assertGreater(fonts[1] + fonts[3], buttons_top, "the list does not reach the panel")
        self.assertEqual(list_showing_through_the_panels(program, main), [])


class PlacementTest(WindowManagerTestCase):
    """The main window comes up centred by its outer size, also on a busy machine."""

    def setUp(self):
        pass

    def test_centred_in_a_series_of_start_ups_under_load(self):
        load = [subprocess.Popen(["/usr/bin/python3", "-c", "while True: pass"])
                for _ in range(2)]
        for process in load:
            self.addCleanup(process.wait)
            self.addCleanup(process.kill)
        screen_width, screen_height = map(logical, session.screen_size())
        for run in range(4):
            with self.subTest(run=run):
                self.start_program()
                # Centred in logical pixels, with the frame as the program knows it.
                x, y, width, height = session.geometry(self.main_x)
                left, right, top, bottom = logical_frame(session.frame_extents(self.main_x))
                outer_width = logical(width) + left + right
                outer_height = logical(height) + top + bottom
                self.assertEqual((x, y), scaled(((screen_width - outer_width) // 2 + left,
                                                 (screen_height - outer_height) // 2 + top)))
                self.program.kill()


if __name__ == "__main__":
    unittest.main(verbosity=2)
