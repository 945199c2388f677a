/*
 * Lays out and draws a face's sample at several sizes from one shaping of the text. The
 * constructor shapes the text, measures the label column from every size's label, and works out
 * each glyph's pen position in the face's units. It must do this before calling layOutSize for
 * each size, which appends that size's lines and moves m_height down. draw then replays the lines,
 * placing each glyph's outline with its own transform built from the painter's original one.
 */
#include "OutlineWaterfall.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Gaps, in pixels.
constexpr qreal labelGap = 8; // between a size's label and its lines
constexpr qreal sizeGap = 6;  // between two sizes

// A carriage return and a line feed each count as a break, as do Unicode's line and paragraph
// separators.
bool breaksLine(QChar character) {
    return character == u'\n' || character == u'\r' || character == QChar(QChar::LineSeparator) ||
           character == QChar(QChar::ParagraphSeparator);
}

} // namespace

OutlineWaterfall::OutlineWaterfall(const OutlineFont& font, const QString& text,
                                   const QList<FeatureSetting>& features, const QList<int>& sizes,
                                   qreal pixelsPerPoint, qreal width, const QFont& labelFont)
    : m_font(font), m_glyphs(font.shape(text, features)), m_glyphX(m_glyphs.size()),
      m_labelFont(labelFont) {
    // The column is as wide as the widest label of any size, so every size's lines start at the
    // same x.
    const QFontMetricsF labels(labelFont);
    for (const int size : sizes)
        m_labelColumn =
            qMax(m_labelColumn, labels.horizontalAdvance(QStringLiteral("%1 pt").arg(size)));
    m_labelColumn += labelGap;
    // One run of pen positions for every size: each line is drawn from its first glyph's.
    qreal pen = 0;
    // Advances add up across the whole text: advances of 500 and 300 give pen positions 0 and 500.
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
        m_glyphX[i] = pen;
        pen += m_glyphs[i].advance;
    }
    for (const int size : sizes) {
        // No gap before the first size: each earlier size has left at least one line.
        if (!m_lines.isEmpty())
            m_height += sizeGap;
        // Pixels a unit of the face: 12 pt at 1.333 pixels a point in a 1000-unit em gives 0.016.
        // The width is kept at least 1 pixel even when the labels take it all.
        layOutSize(text, size, size * pixelsPerPoint / font.unitsPerEm(),
                   qMax<qreal>(1, width - m_labelColumn));
    }
}

// Lines of one size: the glyphs' pen positions are those of every size, in the face's units, the
// lines' breaks are each size's own; a break falls between clusters only.
void OutlineWaterfall::layOutSize(const QString& text, int size, qreal scale, qreal width) {
    const OutlineExtents extents = m_font.extents();
    // The ascender is negative (y downwards): with -800, 200 and a gap of 0, a line is 1000 units
    // high.
    const qreal lineHeight = (extents.descender - extents.ascender + extents.lineGap) * scale;
    // The width in the face's units, so that it compares directly with m_glyphX.
    const qreal limit = width / scale;
    const qsizetype sizeFirstLine = m_lines.size();
    auto endLine = [&](qsizetype first, qsizetype end) {
        // The line's top is the height so far; the baseline lies the ascender's height below it.
        const qreal baseline = m_height - extents.ascender * scale;
        // A line after a final break may start past the last glyph.
        const qreal start = first < m_glyphX.size() ? m_glyphX[first] : 0;
        m_lines.append({first, end, scale, baseline, start, QString()});
        m_height += lineHeight;
    };
    auto characterAt = [&](qsizetype glyph) {
        const quint32 cluster = m_glyphs[glyph].cluster;
        // A cluster outside the text gives a null character, which is neither a break nor a space.
        return cluster < quint32(text.size()) ? text[cluster] : QChar();
    };
    qsizetype first = 0;
    qsizetype afterSpace = -1; // the first glyph after the line's last space
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
        // Only a cluster's first glyph may break or wrap, so a cluster's glyphs always stay on one
        // line.
        const bool newCluster = i == first || m_glyphs[i].cluster != m_glyphs[i - 1].cluster;
        if (newCluster && breaksLine(characterAt(i))) {
            // The break's own glyph belongs to neither line: this one ends before it and the next
            // starts after it.
            endLine(first, i);
            first = i + 1;
            afterSpace = -1;
            continue;
        }
        const qreal lineStart = m_glyphX[first];
        // i > first keeps at least one cluster on a line, even one wider than the limit.
        if (newCluster && i > first && m_glyphX[i] + m_glyphs[i].advance - lineStart > limit) {
            // Wraps after the line's last space when there is one past its start; otherwise the
            // word is cut before glyph i.
            const qsizetype end = afterSpace > first ? afterSpace : i;
            endLine(first, end);
            first = end;
            afterSpace = -1;
        }
        // afterSpace points past the space, so the space ends the line it wraps.
        if (characterAt(i) == u' ')
            afterSpace = i + 1;
    }
    // Always appended, so even an empty text gives each size one line to carry its label.
    endLine(first, m_glyphs.size());
    // The label on the first line's baseline.
    m_lines[sizeFirstLine].label = QStringLiteral("%1 pt").arg(size);
}

void OutlineWaterfall::draw(QPainter& painter, const QColor& colour) const {
    const QTransform origin = painter.transform();
    painter.setPen(colour);
    painter.setFont(m_labelFont);
    const QFontMetricsF labels(m_labelFont);
    for (const Line& line : m_lines) {
        painter.setTransform(origin);
        // Only a size's first line has a label; it is right-aligned to the gap before the glyphs.
        if (!line.label.isEmpty())
            painter.drawText(
                QPointF(m_labelColumn - labelGap - labels.horizontalAdvance(line.label),
                        line.baseline),
                line.label);
        for (qsizetype i = line.first; i < line.end; ++i) {
            const ShapedGlyph& glyph = m_glyphs[i];
            const QPainterPath outline = m_font.outline(glyph.glyph);
            // A glyph without an outline draws nothing, but its advance is already counted in
            // m_glyphX.
            if (outline.isEmpty())
                continue;
            QTransform place = origin;
            // The translation is in pixels and is applied before the scale, so the outline, in the
            // face's units and y downwards, is scaled about its own pen position.
            place.translate(m_labelColumn + (m_glyphX[i] - line.start + glyph.xOffset) * line.scale,
                            line.baseline + glyph.yOffset * line.scale);
            place.scale(line.scale, line.scale);
            painter.setTransform(place);
            painter.fillPath(outline, colour);
        }
    }
    painter.setTransform(origin);
}
