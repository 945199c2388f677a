#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The face that the font list's entry "Default" and the windows' "MS Sans Serif" stand for.
inline const QString interfaceFaceName = QStringLiteral("MS Sans Serif");
inline const QString defaultFaceEntry = QStringLiteral("Default");

// Maps "MS Sans Serif" to a metric-compatible sans that is installed, so captions fit their boxes.
void installInterfaceFaceSubstitution();

// The Qt font for a face name, a size in points and a style. The face "Default" means the
// interface face, not a family called "Default".
QFont makeFont(const QString& face, int pointSize, TFontStyles style);

// A font's line height in pixels (ascent + descent) at the screen's resolution. Every measuring of
// the program goes through here, and results are cached per (face, size, style): a fill measures
// every installed family, and a refill must not load every typeface again.
int fontLineHeight(const QString& face, int pointSize, TFontStyles style);

// A font as the program sets it up: face name, size in points, style and colour.
struct TFont {
    QString Name = interfaceFaceName;
    int Size = 10;
    TFontStyles Style;
    QColor Color = Qt::black;

    QFont toQFont() const { return makeFont(Name, Size, Style); }
};
