#pragma once

#include "QtFontFaces.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <optional>

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The face that the font list's entry "Default" and the windows' "MS Sans Serif" stand for.
inline const QString interfaceFaceName = QStringLiteral("MS Sans Serif");
inline const QString defaultFaceEntry = QStringLiteral("Default");

// Maps "MS Sans Serif" to a metric-compatible sans that is installed, so captions fit their boxes,
// and settles which installed family stands for it from then on; makes Qt's default font an
// installed family too; decides whether Qt's face matches are answered by this library
// (FaceFileMatch.h).
void installInterfaceFonts();

// The family a face name asks Qt for: the face "Default" means the interface face, not a family
// called "Default"; the interface face, unless a family of that name is installed, means the first
// of its substitutes that is.
QString fontFamilyFor(const QString& face);

// The Qt font for a face name, a size in points and a style.
QFont makeFont(const QString& face, int pointSize, TFontStyles style);

// The same font drawn in its own typeface alone, as the font list's rows and the specimen
// sheet's samples are: Qt is told not to look for other typefaces to merge in for characters the
// face lacks, which costs more than loading the face itself.
QFont makeUnmergedFont(const QString& face, int pointSize, TFontStyles style);

// The face of a file that Qt loads for makeFont(face, size, style) at any size. Empty when Qt
// loads no face of a file it tells (see fontFaceQtLoads()).
std::optional<FontFaceFile> fontFaceFileFor(const QString& face, TFontStyles style);

// A font's line height in pixels (ascent + descent) at the screen's resolution, exactly as
// QFontMetrics(makeFont(face, pointSize, style)).height() gives it. Every measuring of the program
// goes through here, and results are cached per (face, size, style). A fill measures every
// installed family, and having Qt load each one costs far more than reading its file, so the
// height comes from the font file's tables whenever fontFileLineHeight() can tell it.
int fontLineHeight(const QString& face, int pointSize, TFontStyles style);

// The line height read from the font file that Qt would load for the font: empty when only Qt can
// tell (families that are not installed, bitmap fonts, fonts whose metrics Qt can take from
// FreeType in ways not read here).
std::optional<int> fontFileLineHeight(const QString& face, int pointSize, TFontStyles style);

// Has Qt and the line heights read the fonts of fontconfig's current configuration again, once
// it has become another: a face name may then stand for another face. No other thread may load a
// font meanwhile.
void readFontsAgain();

// Lets go of every typeface the calling thread has loaded. Qt keeps them in a cache of the
// thread's own that only the thread's event loop trims: a worker drawing one family after another
// would otherwise hold every face it drew until it ends. With a Qt release whose cache this was
// not checked against, the faces are left to Qt.
void releaseThreadFonts();

// A font as the program sets it up: face name, size in points, style and colour.
struct TFont {
    QString Name = interfaceFaceName;
    int Size = 10;
    TFontStyles Style;
    QColor Color = Qt::black;

    QFont toQFont() const { return makeFont(Name, Size, Style); }
};
