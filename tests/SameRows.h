#pragma once

// Comparing rows shown from prepared pictures with rows painted straight onto the list.

#include "Fonts.h"

#include <QFontInfo>
#include <QImage>

// Whether Qt draws the glyphs of a font on a screen of a pixel ratio as outlines, as it does
// for an em of 64 device pixels and more, instead of from its cache of drawn glyphs.
inline bool drawnAsOutlines(int size, TFontStyles style, qreal pixelRatio) {
    return QFontInfo(makeFont(QStringLiteral("DejaVu Sans"), size, style)).pixelSize() *
               pixelRatio >=
           64;
}

// Whether two pictures of the list show the same rows: byte for byte, unless their glyphs are
// drawn as outlines. Qt's anti-aliasing of an outline then moves by a few levels with its place
// on the surface (up to 4 of 255, on a dozen edge pixels a row), so that a row drawn at the top
// of its picture and shown lower cannot hold the very pixels of the same row painted there.
inline bool sameRows(const QImage& shown, const QImage& painted, bool outlines) {
    if (shown == painted || !outlines || shown.size() != painted.size())
        return shown == painted;
    constexpr int levels = 4;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = painted.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > levels || qAbs(qGreen(a) - qGreen(b)) > levels ||
                qAbs(qBlue(a) - qBlue(b)) > levels)
                return false;
        }
    return true;
}
