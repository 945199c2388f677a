#pragma once

#include "OutlineFont.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;

// A face's sample at each size of a list, each size's lines after its label in small type
// ("12 pt"), laid out from one shaping of the text (OutlineFont) and drawn from the glyphs'
// outlines, in pixels. Lines wider than the width wrap after a space, a word wider than the
// width is broken between its characters; a line feed starts a new line.
class OutlineWaterfall {
public:
    OutlineWaterfall(const OutlineFont& font, const QString& text,
                     const QList<FeatureSetting>& features, const QList<int>& sizes,
                     qreal pixelsPerPoint, qreal width, const QFont& labelFont);

    qreal height() const { return m_height; }
    // Draws every line with the sample's top left corner at the painter's origin.
    void draw(QPainter& painter, const QColor& colour) const;

    struct Line {
        qsizetype first = 0, end = 0; // the glyphs, [first, end)
        qreal scale = 1;              // pixels a unit of the face
        qreal baseline = 0;
        qreal start = 0; // the pen position of its first glyph in the whole text, face's units
        QString label;   // the size's, on its first line
    };
    const QList<Line>& lines() const { return m_lines; }
    // The shaped glyphs, in the text's order, that every size's lines show.
    const QList<ShapedGlyph>& glyphs() const { return m_glyphs; }

private:
    void layOutSize(const QString& text, int size, qreal scale, qreal width);

    const OutlineFont& m_font;
    QList<ShapedGlyph> m_glyphs;
    QList<qreal> m_glyphX; // each glyph's pen position from the text's start, in the face's units
    QList<Line> m_lines;
    QFont m_labelFont;
    qreal m_labelColumn = 0;
    qreal m_height = 0;
};
