"""The main window's commands and the collection window, driven with real input.

Needs GLYPHORA_BINARY (the program), GLYPHORA_ICON (a good Glyphora.ico) and FONTCONFIG_FILE
(tests/fonts/fonts.conf). Run from this folder:
    /usr/bin/python3 -m unittest -v test_windows
Screenshots of the main window and of the collection window are left in GLYPHORA_SHOTS_DIR
(/tmp/glyphora-shots unless set), for a person to look at.
"""

import operator
import os
import re
import struct
import subprocess
import unittest

from glyphora_session import (
    MAIN_TITLE,
    TITLE_PATTERN,
    TimeoutExpired,
    children,
    extents,
    find,
    find_all,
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

# Sizes in the screen's pixels, of what the program lays out in logical pixels.
CLIENT_SIZE = scaled((625, 548))
COLLECTION_CLIENT_SIZE = scaled((274, 244))
# Places in the client area, in logical pixels (each edge on the screen is rounded on its own).
NORMAL_LIST_PLACE = (23, 209, 581, 251)
FONT_LABEL_PLACE = (140, 469)
SIZE = 30  # the size the slider starts at
SAMPLE_TEXT = "Portez ce vieux whisky"
WIDE_SAMPLE = "MWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMW"
SHOTS_DIR = os.environ.get("GLYPHORA_SHOTS_DIR", "/tmp/glyphora-shots")
# Qt's own dialogs speak French, as the rest of the program does.
FILE_DIALOG_TITLE = "Ouvrir"
FILE_NAME_FIELD = "Nom de fichier :"
COLOUR_DIALOG_TITLE = "Sélectionner une couleur"

session = None


def setUpModule():
    global session
    session = start_module_session()


# ---------------------------------------------------------------------------------------------
# X11 and screen readers


def map_state(window):
    """"IsViewable", "IsUnviewable" or "IsUnMapped", as xwininfo tells it, or "Destroyed"."""
    result = subprocess.run(["xwininfo", "-id", str(window)], env=session.base_env,
                            capture_output=True, text=True, timeout=10)
    if "No such window" in result.stderr:
        return "Destroyed"
    found = re.search(r"Map State:\s*(\w+)", result.stdout)
    if not found:
        raise ValueError(f"xwininfo tells no map state for window {window}: {result!r}")
    return found.group(1)


def viewable(window):
    return map_state(window) == "IsViewable"


def net_wm_state(window):
    """The atoms of the window's _NET_WM_STATE."""
    return session.atoms(window, "_NET_WM_STATE")


def outer_rect(window):
    return session.outer_rect(window)


def screen_pixels(rect):
    """The RGB pixels of a rectangle of the screen, as rows of (r, g, b) tuples."""
    data = session.grab(rect, "ppm:-")
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    got_width, got_height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return [[tuple(pixels[(row * got_width + column) * 3:(row * got_width + column) * 3 + 3])
             for column in range(got_width)] for row in range(got_height)]


def dark(pixel):
    """Whether a pixel is as dark as the sample's black text, whatever its anti-aliasing."""
    return max(pixel) < 100


def dark_pixel_count(rect):
    return sum(1 for line in screen_pixels(rect) for pixel in line if dark(pixel))


def save_shot(window, name):
    """Saves the window with its frame as SHOTS_DIR/name."""
    os.makedirs(SHOTS_DIR, exist_ok=True)
    return session.save_window(window, os.path.join(SHOTS_DIR, name))


def write_bmp(path, width, height, colour=(255, 0, 0)):
    """A 24-bit Windows bitmap of one colour."""
    stride = (width * 3 + 3) // 4 * 4
    red, green, blue = colour
    line = bytes([blue, green, red]) * width + b"\0" * (stride - width * 3)
    pixels = line * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as bmp:
        bmp.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
                  + info + pixels)


def move_pointer(x, y):
    session.move_pointer(x, y)


def click(x, y, repeat=1):
    session.click(x, y, repeat=repeat)


def click_center(accessible):
    x, y, width, height = extents(accessible)
    if width <= 0 or height <= 0:
        raise ValueError(f"{accessible.get_role_name()} {name_of(accessible)!r} is not on screen")
    click(x + width // 2, y + height // 2)


def wait_equal(read, expected, what, timeout=10.0, same=operator.eq):
    """Polls read() until it returns expected (until same(value, expected), if given); a timeout
    tells the last value read."""
    last = []

    def matches():
        last[:] = [read()]
        return same(last[0], expected)
    try:
        wait_for(matches, timeout, what)
    except TimeoutExpired as error:
        raise TimeoutExpired(f"{error}: expected {expected!r}, last read "
                             f"{last[0] if last else 'nothing'!r}") from None


def full_screen_geometry(window):
    """Where the program puts the window in full screen, in the screen's pixels: its frame (as
    the program knows it, in logical pixels) over the whole screen."""
    left, right, top, bottom = logical_frame(session.frame_extents(window))
    width, height = map(logical, session.screen_size())
    return scaled((left, top, width - left - right, height - top - bottom))


def same_full_screen_geometry(geometry, wanted):
    """Whether a window's geometry is the full_screen_geometry wanted: at its place, and of its
    size to within a logical pixel (at a scale factor Qt asks the window manager for sizes in
    steps of one logical pixel, rounded to whole screen pixels)."""
    return (geometry[:2] == wanted[:2]
            and within_a_logical_pixel(geometry[2:], wanted[2:]))


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, awidth, aheight = area
    return (width > 0 and height > 0 and x >= ax and y >= ay
            and x + width <= ax + awidth and y + height <= ay + aheight)


def clip(rect, area):
    x, y, width, height = rect
    ax, ay, awidth, aheight = area
    left, top = max(x, ax), max(y, ay)
    right, bottom = min(x + width, ax + awidth), min(y + height, ay + aheight)
    return left, top, max(0, right - left), max(0, bottom - top)


def covered(point, rects):
    px, py = point
    return any(x <= px < x + width and y <= py < y + height for x, y, width, height in rects)


def enter_full_screen_with_a_sample(program, main):
    """Types a wide sample, draws the rows with it and presses "Plein Ecran"."""
    text_box = program.wait_find("text", "Texte", within=main)
    click_center(text_box)
    session.type_text(WIDE_SAMPLE)
    wait_for(lambda: text_of(text_box) == WIDE_SAMPLE, message="the sample text")
    session.key("Return")
    button = program.wait_find(None, "Plein Ecran", within=main)
    click_center(button)
    wait_for(lambda: has_state(button, "checked"), message="Plein Ecran pressed")
    fonts = program.wait_find("list", "Fonts", within=main)
    wait_for(lambda: extents(fonts)[3] > scaled(600), message="the list enlarged")


def list_showing_through_the_panels(program, main):
    """The parts of the bottom panel that are not all in the panel's colour, which can only be
    the list's rows behind it: the band above the buttons, and the gaps between them."""
    buttons = [extents(program.find(None, name, within=main))
               for name in ("Plein Ecran", "Visualiser", "Utilisez Selct.", "Quitter")]
    fonts = extents(program.find("list", "Fonts", within=main))
    top = min(y for _, y, _, _ in buttons)
    # Left of the list (which starts 23 pixels into the window) the panel is never covered.
    panel_colour = screen_pixels((fonts[0] - scaled(18), top - scaled(3), 1, 1))[0][0]
    parts = [(fonts[0], top - scaled(6), fonts[2], scaled(5))]
    parts += [(left[0] + left[2] + scaled(2), top,
               right[0] - left[0] - left[2] - scaled(4), left[3])
              for left, right in zip(buttons, buttons[1:])]
    return [part for part in parts
            if any(pixel != panel_colour for line in screen_pixels(part) for pixel in line)]


# ---------------------------------------------------------------------------------------------


class ProgramTestCase(unittest.TestCase):
    """Each test starts the program in a scratch directory holding its icon, and ends it."""

    def setUp(self):
        self.start_program()

    def program_environment(self):
        """What the program's environment adds to the session's (see GlyphoraSession.launch)."""
        return None

    def program_arguments(self):
        """The program's command-line arguments."""
        return ()

    def start_program(self):
        """Starts (another run of) the program and waits for its main window."""
        self.workdir = scratch_workdir(self, with_icon=True)
        self.program = session.launch(self.workdir, env=self.program_environment(),
                                      args=self.program_arguments())
        self.addCleanup(self.program.kill)
        self.main = self.program.wait_window(MAIN_TITLE)
        self.main_x = self.program.wait_x_window(TITLE_PATTERN)
        self.fonts = self.program.wait_find("list", "Fonts", within=self.main)
        self.text_box = self.program.wait_find("text", "Texte", within=self.main)
        wait_for(lambda: session.active_window() == self.main_x,
                 message="the main window to get the focus")
        session.wait_settled(self.main_x)
        self.wait_focus("text", "Texte")
        self.collection = None
        self.collection_x = None

    # -- the main window

    def control(self, name, within=None):
        """The control named name: buttons are found whatever their role."""
        return self.program.wait_find(None, name, within=within or self.main)

    def wait_focus(self, role, name):
        def focused():
            node = self.program.focused()
            return node is not None and (node.get_role_name(), name_of(node)) == (role, name)
        wait_for(focused, message=f"the focus on {role} {name!r}")

    def client_area(self):
        """The extents of the main window's client area, below its menu bar."""
        for child in children(self.main):
            if child.get_role_name() == "filler":
                return extents(child)
        self.fail("the main window has no client panel")

    def font_label_text(self):
        """The family name shown beside "Nom de la typo :" (a label's text is its name)."""
        client_x, client_y, _, _ = map(logical, self.client_area())
        for node in find_all(self.main, "label"):
            x, y, _, _ = map(logical, extents(node))
            if (x - client_x, y - client_y) == FONT_LABEL_PLACE:
                return name_of(node)
        self.fail("no label at the family name's place")

    def row(self, family):
        for node in rows(self.fonts):
            if name_of(node) == family:
                return node
        self.fail(f"no row {family!r} in {row_names(self.fonts)}")

    def row_point(self, family):
        """A point of the row's visible part, clear of the program's other windows."""
        part = clip(extents(self.row(family)), extents(self.fonts))
        self.assertGreater(part[3], 4, f"row {family!r} is not in view")
        point = (part[0] + part[2] // 2, part[1] + part[3] // 2)
        others = [outer_rect(window) for window in self.program.x_windows(TITLE_PATTERN)
                  if window != self.main_x]
        self.assertFalse(covered(point, others), f"row {family!r} at {point} is under {others}")
        return point

    def double_click_row(self, family):
        click(*self.row_point(family), repeat=2)

    def drag(self, start, end, steps=12):
        """Presses the left button at start, moves to end in steps and releases it there."""
        move_pointer(*start)
        session.xdotool("mousedown", 1)
        for step in range(1, steps + 1):
            move_pointer(start[0] + (end[0] - start[0]) * step // steps,
                         start[1] + (end[1] - start[1]) * step // steps)
        session.xdotool("mouseup", 1)

    def answer_file_dialog(self, title, file_type, path, field=FILE_NAME_FIELD):
        """Types path into the file dialog that opens, titled title and showing file_type (a
        folder dialog shows none), in place of any name it holds, and presses Enter; returns once
        the dialog has closed."""
        dialog = self.program.wait_window(title, role="dialog")
        if file_type is not None:
            self.assertIsNotNone(self.program.find("combo box", file_type, within=dialog))
        # The dialog's own focus: a list of another window may still read as focused.
        name_field = self.program.wait_find("text", field, within=dialog)
        wait_for(lambda: has_state(name_field, "focused"), message="the focus in the name field")
        session.key("ctrl+a")
        session.type_text(path)
        wait_for(lambda: text_of(name_field) == path, message="the path in the name field")
        session.key("Return")
        wait_for(lambda: self.program.window(title, role="dialog") is None,
                 message="the file dialog to close")

    # -- full screen

    def list_place(self):
        """The list's (x, y, width, height) in the client area, in logical pixels."""
        client_x, client_y, _, _ = map(logical, self.client_area())
        x, y, width, height = map(logical, extents(self.fonts))
        return x - client_x, y - client_y, width, height

    def press_full_screen(self):
        button = self.control("Plein Ecran")
        click_center(button)
        return button

    def enter_full_screen(self):
        button = self.press_full_screen()
        wait_for(lambda: has_state(button, "checked"), message="Plein Ecran pressed")
        wait_equal(lambda: session.geometry(self.main_x), full_screen_geometry(self.main_x),
                   "the window over the whole screen", same=same_full_screen_geometry)
        return button

    def assert_not_resizable(self):
        """The window manager offers neither resizing nor maximising, and the size is fixed."""
        actions = session.atoms(self.main_x, "_NET_WM_ALLOWED_ACTIONS")
        self.assertFalse(actions & {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"}, actions)
        size = session.geometry(self.main_x)[2:]
        minimum, maximum = session.size_limits(self.main_x)
        self.assertEqual(minimum, maximum)
        # Qt turns the logical size into the limits' pixels by a rounding of its own.
        self.assertTrue(minimum is not None and within_a_logical_pixel(minimum, size),
                        f"size limits {minimum} for a window of {size}")

    # -- the collection window

    def collection_window(self):
        """The collection window's top-level accessible (the one holding "Collection")."""
        for node in self.program.top_levels():
            if find(node, "list", "Collection") is not None:
                return node
        return None

    def open_collection(self):
        """Shows the collection window with "Lister les typo" and waits for it to be active."""
        click_center(self.control("Lister les typo"))

        def active_collection_window():
            node = self.collection_window()
            return node if node is not None and has_state(node, "active") else None
        self.collection = wait_for(active_collection_window,
                                   message="the collection window to be active")
        self.collection_list = find(self.collection, "list", "Collection")
        self.wait_collection_shown()
        wait_for(lambda: session.active_window() == self.collection_x,
                 message="the collection window to get the focus")
        return self.collection

    def wait_collection_shown(self):
        """Waits for the collection window's X window to be on screen, and returns it. (Qt may
        make a hidden window's X window anew before it shows it again.)"""
        self.collection_x = wait_for(
            lambda: next((window for window in self.program.x_windows(TITLE_PATTERN)
                          if window != self.main_x), None),
            message="the collection window on screen")
        return self.collection_x

    def collection_rows(self):
        return row_names(self.collection_list)

    def wait_collection(self, expected):
        wait_equal(self.collection_rows, expected, "the collection's rows")

    def collection_button(self, name):
        return self.program.wait_find(None, name, within=self.collection)


# ---------------------------------------------------------------------------------------------


class KeyboardTest(ProgramTestCase):

    def test_ctrl_q_in_the_text_box_ends_with_code_0(self):
        session.type_text("Abc")
        wait_for(lambda: text_of(self.text_box) == "Abc", message="the typed text")
        self.wait_focus("text", "Texte")
        session.key("ctrl+q")
        self.assertEqual(self.program.wait_exit(), 0)
        self.assertEqual(session.windows(TITLE_PATTERN), [])

    def load_picture(self, path):
        """Loads the picture through "Image de Fond" and its file dialog."""
        click_center(self.control("Image de Fond"))
        self.answer_file_dialog(FILE_DIALOG_TITLE, "Bitmaps (*.bmp)", path)
        wait_for(lambda: has_state(self.main, "active"), message="the main window to be active")

    def row_heights_in_view(self):
        """{family: height} of the rows wholly inside the list."""
        area = extents(self.fonts)
        return {name_of(node): extents(node)[3] for node in rows(self.fonts)
                if inside(extents(node), area)}

    def test_enter_in_the_text_box_runs_visualiser(self):
        picture_height = 150
        path = os.path.join(self.workdir, "tall.bmp")
        write_bmp(path, 20, picture_height)
        expected = scaled(picture_height + SIZE + 2)
        families = row_names(self.fonts)
        self.load_picture(path)
        # Loading a picture alone does not measure the rows again.
        before = self.row_heights_in_view()
        self.assertTrue(before, "rows in view")
        self.assertNotIn(expected, before.values(), before)

        click_center(self.text_box)
        self.wait_focus("text", "Texte")
        session.type_text("Abc")
        wait_for(lambda: text_of(self.text_box) == "Abc", message="the typed text")
        session.key("Return")
        wait_equal(lambda: set(self.row_heights_in_view().values()), {expected},
                   "the heights of the rows in view")
        self.assertEqual(row_names(self.fonts), families)
        self.assertEqual(text_of(self.text_box), "Abc")
        self.assertTrue(self.program.running())

        # Every row, brought into view one after the other with the keyboard.
        click(*self.row_point(families[0]))
        for index, family in enumerate(families):
            with self.subTest(family):
                if index:
                    session.key("Down")
                wait_for(lambda: inside(extents(self.row(family)), extents(self.fonts)),
                         message=f"row {family!r} in view")
                self.assertEqual(extents(self.row(family))[3], expected)

    def test_sample_text_is_drawn_in_the_rows(self):
        area = extents(self.fonts)
        in_view = [extents(node) for node in rows(self.fonts) if inside(extents(node), area)]
        self.assertGreaterEqual(len(in_view), 2, "rows in view")
        # Leave out the rows' left edge, where a focus frame may be drawn.
        bands = [(x + scaled(4), y + scaled(2), width - scaled(8), height - scaled(4))
                 for x, y, width, height in in_view]
        for band in bands:
            self.assertEqual(dark_pixel_count(band), 0, f"an empty row at {band} is not blank")
        session.type_text(SAMPLE_TEXT)
        wait_for(lambda: text_of(self.text_box) == SAMPLE_TEXT, message="the sample text")
        session.key("Return")
        for band in bands:
            with self.subTest(row=band):
                wait_for(lambda: dark_pixel_count(band) > 50,
                         message=f"the sample text drawn in the row at {band}")
        save_shot(self.main_x, "main-window.png")


class FullScreenTest(ProgramTestCase):

    def test_fills_the_screen_and_enlarges_the_list_then_restores(self):
        button = self.enter_full_screen()
        self.assert_not_resizable()
        # Laid out in the window's outer size, which is the screen's.
        screen_width, screen_height = map(logical, session.screen_size())
        expected = (23, 16, screen_width - 46, screen_height - 128)
        wait_equal(self.list_place, expected, "the list's place in the client area")

        click_center(button)
        wait_for(lambda: not has_state(button, "checked"), message="Plein Ecran released")
        wait_equal(lambda: self.client_area()[2:], CLIENT_SIZE, "the client area's size")
        wait_equal(self.list_place, NORMAL_LIST_PLACE, "the list's place in the client area")
        menu_height = extents(find(self.main, "menu bar"))[3]
        self.assertEqual(session.geometry(self.main_x)[2:],
                         (CLIENT_SIZE[0], CLIENT_SIZE[1] + menu_height))
        self.assert_not_resizable()

    def test_restoring_puts_the_window_back_where_it_was(self):
        before = session.geometry(self.main_x)
        button = self.enter_full_screen()
        click_center(button)
        wait_equal(lambda: session.geometry(self.main_x), before, "the window's place and size")


class CollectionTest(ProgramTestCase):

    def test_lister_les_typo_shows_the_collection_window_on_top(self):
        self.assertEqual(self.program.x_windows(TITLE_PATTERN), [self.main_x])
        self.open_collection()
        self.assertEqual(name_of(self.collection), MAIN_TITLE)
        self.assertEqual(session.window_title(self.collection_x), MAIN_TITLE)
        self.assertIn("_NET_WM_STATE_ABOVE", net_wm_state(self.collection_x))
        menu_height = extents(find(self.collection, "menu bar"))[3]
        self.assertEqual(session.geometry(self.collection_x)[2:],
                         (COLLECTION_CLIENT_SIZE[0], COLLECTION_CLIENT_SIZE[1] + menu_height))
        self.assertEqual(self.collection_rows(), [])
        self.assertTrue(viewable(self.main_x))

    def test_double_click_appends_the_family(self):
        self.open_collection()
        added = []
        for family in ["DejaVu Sans", "Default", "DejaVu Sans"]:
            with self.subTest(family):
                self.double_click_row(family)
                added.append(family)
                self.wait_collection(added)

    def test_double_click_while_the_collection_window_is_hidden(self):
        self.assertEqual(self.program.x_windows(TITLE_PATTERN), [self.main_x])
        self.double_click_row("DejaVu Sans Mono")
        self.open_collection()
        self.wait_collection(["DejaVu Sans Mono"])

    def test_drag_onto_the_collection_appends_the_family(self):
        self.open_collection()
        target = extents(self.collection_list)
        drop = (target[0] + target[2] // 2, target[1] + target[3] // 2)
        added = []
        for family in ["DejaVu Sans Mono", "Default"]:
            with self.subTest(family):
                self.drag(self.row_point(family), drop)
                added.append(family)
                self.wait_collection(added)

    def test_drag_released_over_the_text_box_adds_nothing(self):
        self.open_collection()
        click_center(self.text_box)
        self.wait_focus("text", "Texte")
        session.type_text("Abc")
        wait_for(lambda: text_of(self.text_box) == "Abc", message="the typed text")
        x, y, width, height = extents(self.text_box)
        self.drag(self.row_point("DejaVu Sans"), (x + width // 2, y + height // 2))
        # Input is handled in order: once the double-click's family is in, the drop is over.
        self.double_click_row("Default")
        self.wait_collection(["Default"])
        self.assertEqual(text_of(self.text_box), "Abc")

    def fill_collection(self, families):
        self.open_collection()
        for count, family in enumerate(families, 1):
            self.double_click_row(family)
            self.wait_collection(families[:count])

    def test_supprimer_removes_the_selected_row(self):
        families = ["Default", "DejaVu Sans", "DejaVu Sans Mono"]
        for index, family in enumerate(families):
            with self.subTest(row=index):
                if index:
                    self.program.kill()
                    self.start_program()
                self.fill_collection(families)
                row = rows(self.collection_list)[index]
                click_center(row)
                wait_for(lambda: has_state(row, "selected"), message=f"row {index} selected")
                click_center(self.collection_button("Supprimer"))
                self.wait_collection(families[:index] + families[index + 1:])

    def test_tout_supprimer_empties_the_collection(self):
        families = ["DejaVu Sans", "Default", "DejaVu Sans Mono"]
        self.fill_collection(families)
        self.assertEqual(self.collection_rows(), families)
        save_shot(self.collection_x, "collection-window.png")
        click_center(self.collection_button("Tout supprimer"))
        self.wait_collection([])

    def hide_main_window(self):
        """Presses "Cacher Glyphora"; returns the toggle and whether it read as checked before."""
        toggle = self.collection_button("Cacher Glyphora")
        checked_before = has_state(toggle, "checked")
        click_center(toggle)
        wait_for(lambda: not viewable(self.main_x), message="the main window to be hidden")
        wait_for(lambda: name_of(toggle) == "Voir Glyphora", message="the caption Voir Glyphora")
        self.assertNotEqual(has_state(toggle, "checked"), checked_before)
        self.assertTrue(viewable(self.collection_x))
        return toggle, checked_before

    def test_cacher_glyphora_hides_then_shows_the_main_window(self):
        self.open_collection()
        toggle, checked_at_first = self.hide_main_window()
        click_center(toggle)
        wait_for(lambda: viewable(self.main_x), message="the main window to be shown")
        wait_for(lambda: name_of(toggle) == "Cacher Glyphora",
                 message="the caption Cacher Glyphora")
        self.assertEqual(has_state(toggle, "checked"), checked_at_first)
        self.assertTrue(viewable(self.collection_x))

    def test_closing_the_collection_window_shows_the_main_window(self):
        closers = {
            "close box": lambda: session.close_window(self.collection_x),
            "Fermer": lambda: click_center(self.collection_button("Fermer")),
        }
        cases = [(how, hidden) for how in closers for hidden in (True, False)]
        for number, (how, hidden) in enumerate(cases):
            with self.subTest(how, main_window_hidden=hidden):
                if number:
                    self.program.kill()
                    self.start_program()
                self.open_collection()
                self.double_click_row("Default")
                self.wait_collection(["Default"])
                checked_at_first = has_state(self.collection_button("Cacher Glyphora"),
                                             "checked")
                if hidden:
                    self.hide_main_window()
                closers[how]()
                wait_for(lambda: not viewable(self.collection_x),
                         message="the collection window to close")
                wait_for(lambda: viewable(self.main_x), message="the main window shown")
                self.assertTrue(self.program.running())
                # Shown again, the window has kept its rows and reads "Cacher Glyphora".
                wait_for(lambda: session.active_window() == self.main_x,
                         message="the main window to get the focus")
                self.open_collection()
                toggle = self.collection_button(re.compile("Glyphora$"))
                self.assertEqual(name_of(toggle), "Cacher Glyphora")
                self.assertEqual(has_state(toggle, "checked"), checked_at_first)
                self.assertEqual(self.collection_rows(), ["Default"])

    def test_ctrl_q_in_the_collection_window_ends_with_code_0(self):
        for hidden in (True, False):
            with self.subTest(main_window_hidden=hidden):
                if not hidden:
                    self.program.kill()
                    self.start_program()
                self.open_collection()
                if hidden:
                    self.hide_main_window()
                wait_for(lambda: session.active_window() == self.collection_x,
                         message="the collection window to have the focus")
                session.key("ctrl+q")
                self.assertEqual(self.program.wait_exit(), 0)
                self.assertEqual(session.windows(TITLE_PATTERN), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
