"""Takes the README's pictures of the two windows from the real program under Xvfb.

Usage: /usr/bin/python3 tests/e2e/screenshots.py OUTPUT_FOLDER
with GLYPHORA_BINARY, GLYPHORA_ICON and FONTCONFIG_FILE set (see `make screenshots`).
"""

import os
import shutil
import sys
import tempfile

from glyphora_session import MAIN_TITLE, GlyphoraSession, extents, find_all, rows, wait_for

SAMPLE = "Portez ce vieux whisky au juge blond qui fume"
COLLECTED = ("DejaVu Sans Mono", "Default", "DejaVu Sans")  # rows in view at the start


def row_named(fonts, family):
    return next(row for row in rows(fonts) if row.get_name() == family)


def main(output):
    os.makedirs(output, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="glyphora-shots-")
    shutil.copy(os.environ["GLYPHORA_ICON"], os.path.join(workdir, "Glyphora.ico"))
    try:
        with GlyphoraSession() as session:
            program = session.launch(workdir)
            window = program.wait_window(MAIN_TITLE, active=True)
            (main_x_window,) = program.x_windows()
            session.type_text(SAMPLE)
            session.key("Return")
            fonts = find_all(window, role="list", name="Fonts")[0]
            for family in COLLECTED:
                x, y, width, height = extents(row_named(fonts, family))
                session.click(x + width // 2, y + min(height, 30) // 2, repeat=2)
            session.click(*centre_of(row_named(fonts, "DejaVu Sans")))
            session.save_window(main_x_window, os.path.join(output, "main-window.png"))

            session.click(*centre_of(find_all(window, role="menu item", name="Lister les typo")[0]))
            collection = wait_for(lambda: [w for w in program.x_windows()
                                           if w != main_x_window], message="the collection window")
            session.save_window(collection[0], os.path.join(output, "collection-window.png"))
            session.key("ctrl+q")
            program.wait_exit()
    finally:
        shutil.rmtree(workdir, True)


def centre_of(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


if __name__ == "__main__":
    main(sys.argv[1])
