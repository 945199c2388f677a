#pragma once

// Fonts the tests make with fontTools under family names of their own, never installed: every
// letter and digit a bar of the given width (in units of an em of 1000), so that two fonts of one
// family name draw different ink.

#include "RunProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

struct MadeFont {
    QString path;
    QString family;
    QString style = QStringLiteral("Regular");
    int barWidth = 300;
};

namespace made_fonts_detail {

// argv: a collection's path (or "-" for none), then each font as path, family, style, bar width.
// With a collection path, the fonts are put together into it instead of written alone.
inline const QString script = QStringLiteral(R"(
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
        font.save(path)
    built.append(font)
if collection != "-":
    faces = TTCollection()
    faces.fonts = built
    faces.save(collection)
)");

inline void runScript(const QString& collection, const QList<MadeFont>& fonts) {
    QStringList arguments{QStringLiteral("-c"), script, collection};
    for (const MadeFont& font : fonts) {
        if (!font.path.isEmpty())
            QDir().mkpath(QFileInfo(font.path).absolutePath());
        arguments << font.path << font.family << font.style << QString::number(font.barWidth);
    }
    if (run(QStringLiteral("/usr/bin/python3"), arguments) != 0)
        qFatal("python3-fonttools could not make the test fonts");
}

} // namespace made_fonts_detail

// Writes each font into its own file.
inline void makeFonts(const QList<MadeFont>& fonts) {
    made_fonts_detail::runScript(QStringLiteral("-"), fonts);
}

// Writes the fonts together into one collection file (their own paths are not written).
inline void makeCollection(const QString& path, const QList<MadeFont>& fonts) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    made_fonts_detail::runScript(path, fonts);
}
