/*
 * Paints through a painter that is set only between beginPaint and endPaint; outside that span
 * every drawing call returns without drawing. Handle copies the canvas's current font and colours
 * into its device context, which SetBkMode and TextOut then read, so Handle must be called again
 * after the font or brush changes.
 */
#include "Canvas.h"

#include "Picture.h"

#include <QFontMetrics>
#include <QPainter>

void TCanvas::beginPaint(QPainter* painter) {
    m_dc.painter = painter;
}

void TCanvas::endPaint() {
    m_dc.painter = nullptr;
}

void TCanvas::FillRect(const QRect& rect) {
    if (m_dc.painter)
        m_dc.painter->fillRect(rect, Brush.Color);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    if (!m_dc.painter || graphic.Empty())
        return;
    // Only bitmaps are drawn; any other kind of graphic is passed over silently.
    if (auto bitmap = dynamic_cast<const TBitmap*>(&graphic))
        m_dc.painter->drawImage(QPoint(x, y), bitmap->image());
}

int TCanvas::TextHeight(const QString&) const {
    // The line height does not depend on the characters: it is the font's ascent plus descent.
    return fontLineHeight(Font.Name, Font.Size, Font.Style);
}

DeviceContext* TCanvas::Handle() {
    m_dc.font = Font.toQFont();
    m_dc.textColor = Font.Color;
    m_dc.backgroundColor = Brush.Color;
    return &m_dc;
}

void SetBkMode(DeviceContext* dc, BackgroundMode mode) {
    dc->backgroundMode = mode;
}

// Draws the first count characters with their top at y, so the baseline sits one ascent lower; in
// opaque mode the fill spans the text's advance and the full line height first.
void TextOut(DeviceContext* dc, int x, int y, const QString& text, int count) {
    if (!dc->painter || count <= 0 || text.isEmpty())
        return;
    const QString shown = text.left(count);
    QPainter& painter = *dc->painter;
    painter.setFont(dc->font);
    const QFontMetrics metrics(dc->font, painter.device());
    if (dc->backgroundMode == BackgroundMode::Opaque)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                         dc->backgroundColor);
    painter.setPen(dc->textColor);
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}
