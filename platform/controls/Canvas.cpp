/*
 * Sends a canvas's drawing either into a RowDrawing recording, shifted by the recording's origin,
 * or to a QPainter. A recording wins when both are set, and with neither nothing is drawn. Handle
 * copies the canvas's font and colours into its device context, and the free TextOut draws with
 * that context. A later change of Font therefore reaches text output only once Handle is called
 * again.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "Graphic.h"
#include "RowDrawing.h"

#include <QPainter>

void TCanvas::beginPaint(QPainter* painter) {
    m_dc.painter = painter;
}

void TCanvas::beginRecording(RowDrawing* recording, const QPoint& origin) {
    m_dc.recording = recording;
    m_dc.origin = origin;
}

void TCanvas::endPaint() {
    m_dc.painter = nullptr;
    m_dc.recording = nullptr;
}

void TCanvas::FillRect(const QRect& rect) {
    // With the recording's origin at (10, 20), a rectangle at (15, 25) is recorded at (5, 5).
    if (m_dc.recording)
        m_dc.recording->fill(rect.translated(-m_dc.origin), Brush.Color);
    else if (m_dc.painter)
        m_dc.painter->fillRect(rect, Brush.Color);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
    // Only bitmaps are drawn; an empty graphic or any other kind is skipped.
    if (graphic.Empty() || !bitmap)
        return;
    if (m_dc.recording)
        m_dc.recording->picture(QPoint(x, y) - m_dc.origin, bitmap->image());
    else if (m_dc.painter)
        m_dc.painter->drawImage(QPoint(x, y), bitmap->image());
}

int TCanvas::TextHeight(const QString&) const {
    // The line height does not depend on the characters: it is the font's ascent plus descent.
    return fontLineHeight(Font.Name, Font.Size, Font.Style);
}

DeviceContext* TCanvas::Handle() {
    m_dc.font = Font;
    m_dc.textColor = Font.Color;
    m_dc.backgroundColor = Brush.Color;
    m_dc.missingCharacters = Missing;
    return &m_dc;
}

void SetBkMode(DeviceContext* dc, BackgroundMode mode) {
    dc->backgroundMode = mode;
}

void TextOut(DeviceContext* dc, int x, int y, const QString& text, int count) {
    if (count <= 0 || text.isEmpty())
        return;
    const bool opaque = dc->backgroundMode == BackgroundMode::Opaque;
    if (dc->recording)
        dc->recording->text(QPoint(x, y) - dc->origin, text.left(count), dc->font, dc->textColor,
                            opaque, dc->backgroundColor, dc->missingCharacters);
    else if (dc->painter)
        drawCanvasText(*dc->painter, QPoint(x, y), text.left(count), dc->font, dc->textColor,
                       opaque, dc->backgroundColor, dc->missingCharacters);
}
