#include "Canvas.h"

#include "Bitmap.h"
#include "Graphic.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>

namespace {

// How many fonts painting keeps loaded: the rows on screen and a page of rows on either side, for
// rows down to about 12 pixels high on a full-height list.
constexpr qsizetype keptPaintingFonts = 256;

// The font text is painted in. Painting draws each character in the row's own typeface, so Qt is
// told not to look for other typefaces to merge in: finding them costs more than loading the
// typeface itself. The fonts of the rows painted last stay loaded, so that scrolling back to them
// draws at once; Qt's own cache lets unused typefaces go after a few seconds.
const QFont& paintingFont(const QFont& font) {
    static QCache<QFont, QFont> kept(keptPaintingFonts);
    if (const QFont* known = kept.object(font))
        return *known;
    auto* painting = new QFont(font);
    painting->setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    kept.insert(font, painting);
    return *painting;
}

} // namespace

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

void TextOut(DeviceContext* dc, int x, int y, const QString& text, int count) {
    if (!dc->painter || count <= 0 || text.isEmpty())
        return;
    const QString shown = text.left(count);
    QPainter& painter = *dc->painter;
    const QFont& font = paintingFont(dc->font);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    if (dc->backgroundMode == BackgroundMode::Opaque)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                         dc->backgroundColor);
    painter.setPen(dc->textColor);
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}
