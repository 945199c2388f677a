"""Writes a TrueType font of one family drawing exactly the characters given, each as a triangle:
    make_map_font.py FILE FAMILY HEX...
(HEX: a code point in hexadecimal). The tests of the character map know what it holds."""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

path, family = sys.argv[1], sys.argv[2]
characters = [int(c, 16) for c in sys.argv[3:]]
names = [".notdef"] + ["g%d" % i for i in range(len(characters))]
builder = FontBuilder(1000, isTTF=True)
builder.setupGlyphOrder(names)
builder.setupCharacterMap({c: "g%d" % i for i, c in enumerate(characters)})
pen = TTGlyphPen(None)
pen.moveTo((100, 0))
pen.lineTo((100, 700))
pen.lineTo((500, 700))
pen.closePath()
box = pen.glyph()  # the pen starts afresh after each glyph it gives
builder.setupGlyf({name: box for name in names})
builder.setupHorizontalMetrics({name: (600, 100) for name in names})
builder.setupHorizontalHeader(ascent=800, descent=-200)
builder.setupNameTable({"familyName": family, "styleName": "Regular"})
builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
builder.setupPost()
builder.save(path)
