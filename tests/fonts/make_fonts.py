"""Fonts for the tests under family names of their own, never installed: every letter and digit a
bar of the given width (in units of an em of 1000), so that two fonts of one family name draw
different ink.

    make_fonts.py COLLECTION|- PATH FAMILY STYLE BAR_WIDTH [PATH FAMILY STYLE BAR_WIDTH ...]

With a collection's path in place of "-", the fonts are put together into it instead of being
written each into its own path. A path ending in .woff or .woff2 gets a web font of that kind.
"""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection

def build(family, style, bar):
    characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    names = [".notdef", "space"] + ["g%d" % ord(c) for c in characters]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    cmap = {32: "space"}
    cmap.update({ord(c): "g%d" % ord(c) for c in characters})
    builder.setupCharacterMap(cmap)
    glyphs = {}
    for name in names:
        pen = TTGlyphPen(None)
        if name != "space":
            pen.moveTo((50, 0))
            pen.lineTo((50, 700))
            pen.lineTo((50 + bar, 700))
            pen.lineTo((50 + bar, 0))
            pen.closePath()
        glyphs[name] = pen.glyph()
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (bar + 100, 50) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": family, "styleName": style,
                            "psName": family.replace(" ", "") + "-" + style})
    bold = "Bold" in style
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                     usWeightClass=700 if bold else 400, fsSelection=0x20 if bold else 0x40)
    builder.setupPost()
    return builder.font

collection = sys.argv[1]
fonts = sys.argv[2:]
built = []
for i in range(0, len(fonts), 4):
    path, family, style, bar = fonts[i:i + 4]
    font = build(family, style, int(bar))
    if collection == "-":
        for flavor in ("woff", "woff2"):
            if path.endswith("." + flavor):
                font.flavor = flavor
        font.save(path)
    built.append(font)
if collection != "-":
    faces = TTCollection()
    faces.fonts = built
    faces.save(collection)
