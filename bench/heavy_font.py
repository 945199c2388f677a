#!/usr/bin/python3
"""Writes a CFF font whose every printable Latin-1 character is a glyph of one outline of POINTS
points, all drawn by one subroutine: FreeType goes through all its points for each glyph it draws.
The benchmarks measure the program with such fonts installed, and the font list's tests draw one.

Usage: heavy_font.py FAMILY POINTS FILE.otf
"""

import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T2CharString

UNITS_PER_EM = 1000
ADVANCE = 600


def heavy_outline(corners):
    """A charstring subroutine drawing one closed contour of so many corners round an ellipse, its
    edge rippled, as an outline traced from a scan may be."""
    points = []
    for i in range(corners):
        angle = 2 * math.pi * i / corners
        radius = 1.0 + 0.04 * math.sin(i * 2.399)
        points.append((round(300 + 260 * radius * math.cos(angle)),
                       round(350 + 330 * radius * math.sin(angle))))
    program = [points[0][0], points[0][1], "rmoveto"]
    steps = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps += [x1 - x0, y1 - y0]
        if len(steps) == 48:  # the charstring stack holds 48 numbers
            program += steps + ["rlineto"]
            steps = []
    if steps:
        program += steps + ["rlineto"]
    return program + ["return"]


def write_heavy_font(family, corners, path):
    characters = list(range(0x21, 0x7F)) + list(range(0xC0, 0x100))
    names = [".notdef", "space"] + ["uni%04X" % c for c in characters]
    builder = FontBuilder(UNITS_PER_EM, isTTF=False)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({0x20: "space", **{c: "uni%04X" % c for c in characters}})
    # A font's first global subroutine is called with the number -107 (the CFF bias).
    charstrings = {name: T2CharString(program=[ADVANCE, -107, "callgsubr", "endchar"])
                   for name in names[2:]}
    charstrings.update({name: T2CharString(program=[ADVANCE, "endchar"])
                        for name in names[:2]})
    builder.setupCFF(family.replace(" ", ""), {"FullName": family}, charstrings, {})
    cff = builder.font["CFF "].cff
    cff.GlobalSubrs.append(T2CharString(program=heavy_outline(corners)))
    for name in names:
        cff.topDictIndex[0].CharStrings[name].globalSubrs = cff.GlobalSubrs
    builder.setupHorizontalMetrics({name: (ADVANCE, 0) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(path)


def main(arguments):
    if len(arguments) != 3 or not arguments[1].isdigit():
        sys.exit(__doc__)
    write_heavy_font(arguments[0], int(arguments[1]), arguments[2])


if __name__ == "__main__":
    main(sys.argv[1:])
