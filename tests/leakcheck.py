"""One start-to-quit cycle of the real program under valgrind's memcheck, on a private X display.

The program starts in a scratch folder holding a copy of Glyphora.ico and is quit by closing its
main window once that shows. The check fails when the program does not end with code 0, or when
memcheck reports a fault of ours: a block lost for good, or a bad read or write, whose innermost
frame outside the allocator lies in the program itself. What the libraries lose is listed, not
failed: their caches live as long as the process.

    /usr/bin/python3 tests/leakcheck.py PROGRAM ICON
"""

import collections
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
from glyphora_session import GlyphoraSession  # noqa: E402

MAIN_TITLE_PATTERN = "Drevik's Program"
# Valgrind is some thirty times slower than the program alone.
START_TIMEOUT = 300
EXIT_TIMEOUT = 300
LOST_FOR_GOOD = {"Leak_DefinitelyLost", "Leak_IndirectlyLost"}
ALLOCATORS = ("malloc", "calloc", "realloc", "operator new", "operator new[]", "strdup",
              "memalign", "posix_memalign", "aligned_alloc")


def innermost_frame(error):
    """The first frame of the error's stack that is not memcheck's own allocator."""
    for frame in error.iter("frame"):
        function = frame.findtext("fn") or ""
        if not function.startswith(ALLOCATORS) and "vgpreload" not in (frame.findtext("obj") or ""):
            return frame
    return None


def library_of(frame):
    return os.path.basename(frame.findtext("obj") or "?") if frame is not None else "?"


def lost_bytes(error):
    return int(error.findtext("xwhat/leakedbytes") or 0)


def describe(error):
    lines = [error.findtext("xwhat/text") or error.findtext("what") or error.findtext("kind")]
    for frame in list(error.iter("frame"))[:12]:
        place = frame.findtext("file")
        place = f"{place}:{frame.findtext('line')}" if place else frame.findtext("obj")
        lines.append(f"    {frame.findtext('fn') or '???'} ({place})")
    return "\n".join(lines)


def analyse(report_path, program):
    """Prints the library losses and returns the faults of ours."""
    program = os.path.realpath(program)
    ours, by_library = [], collections.Counter()
    for error in ElementTree.parse(report_path).getroot().iter("error"):
        kind = error.findtext("kind") or ""
        if kind.startswith("Leak_") and kind not in LOST_FOR_GOOD:
            continue
        frame = innermost_frame(error)
        if frame is not None and os.path.realpath(frame.findtext("obj") or "") == program:
            ours.append(error)
        elif kind in LOST_FOR_GOOD:
            by_library[library_of(frame)] += lost_bytes(error)
        else:
            print("memcheck, inside a library:\n" + describe(error))
    for library, size in by_library.most_common():
        print(f"lost inside {library}: {size} bytes")
    return ours


def run_once(program, icon):
    workdir = tempfile.mkdtemp(prefix="glyphora-leakcheck-")
    report = os.path.join(workdir, "memcheck.xml")
    try:
        shutil.copyfile(icon, os.path.join(workdir, "Glyphora.ico"))
        with GlyphoraSession() as session:
            started = session.launch(workdir, binary="/usr/bin/valgrind", args=(
                "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect",
                "--num-callers=40", "--xml=yes", f"--xml-file={report}",
                os.path.abspath(program)))
            session.close_window(started.wait_x_window(MAIN_TITLE_PATTERN, START_TIMEOUT))
            code = started.wait_exit(EXIT_TIMEOUT)
        if code != 0:
            print(f"the program ended with code {code}")
            return False
        ours = analyse(report, program)
        for error in ours:
            print("FAULT OF OURS: " + describe(error))
        print(f"faults of ours: {len(ours)}")
        return not ours
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(0 if run_once(sys.argv[1], sys.argv[2]) else 1)
