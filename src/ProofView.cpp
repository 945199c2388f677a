/*
 * Lays a proof out as a grid of family blocks in a scroll area. TProofView owns a sheet widget
 * inside the scroll area, and setFamilies makes one TProofBlock per family as a child of that
 * sheet. layOutBlocks works out the number of columns from the viewport's width and gives every
 * block the shared ProofLook. It then places the blocks row by row, stretches each row to its
 * tallest block and sizes the sheet to fit. Each block builds its waterfall in layOut, and
 * paintEvent draws the family name with that waterfall under it.
 */
#include "ProofView.h"

#include "FontCatalogue.h"
#include "FontFiles.h"
#include "WindowFonts.h"

#include <QFile>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

namespace {

// A block is at least this wide: narrower ones would wrap the sample's large sizes word by word.
constexpr int narrowestBlock = 420; // pixels
constexpr int blockMargin = 8;

QFont familyNameFont() {
    QFont font = secondaryWindowFont();
    font.setBold(true);
    return font;
}

} // namespace

TProofBlock::TProofBlock(const QString& family, TFontStyles style, QWidget* parent)
    : TProofBlock(family, style, rowFace(family, style), parent) {}

// The face is looked up once, so the OpenType data and the outline font both come from the same
// file and index.
TProofBlock::TProofBlock(const QString& family, TFontStyles style,
                         const std::optional<FontFaceFile>& face, QWidget* parent)
    : QWidget(parent), m_family(family),
      m_openType(face ? readFaceOpenType(QFile::decodeName(face->path), face->index)
                      : FaceOpenType()),
      m_font(face ? face->path : QByteArray(), face ? face->index : 0) {
    setAccessibleName(family);
    if (!m_font.isNull())
        m_font.makeUpStyle(style, fontFileFixedPitch(face->path, face->index).value_or(false));
}

void TProofBlock::layOut(const ProofLook& look, int width) {
    m_textColour = look.textColour;
    m_backgroundColour = look.backgroundColour;
    // The old waterfall goes first, so a null font is left with none and paintEvent draws the
    // message instead.
    m_waterfall.reset();
    if (!m_font.isNull()) {
        // The axes go on the font before the waterfall is laid out from it.
        m_font.setAxes(look.axes);
        // Points become pixels through logicalDpiY() / 72: at 96 dpi, 72 points draw 96 pixels
        // high. The sample's width leaves a margin on each side.
        m_waterfall.emplace(m_font, look.text, look.features, look.sizes, logicalDpiY() / 72.0,
                            width - 2 * blockMargin, secondaryWindowFont());
    }
    setAccessibleDescription(m_waterfall ? look.text : QString());
    resize(width, laidOutHeight());
    update();
}

int TProofBlock::laidOutHeight() const {
    const QFontMetrics name(familyNameFont());
    const qreal sample = m_waterfall ? m_waterfall->height() : name.height();
    // The three margins are above the name, between the name and the sample, and below the sample.
    // For example, a name 15 high and a waterfall 200.4 high give 24 + 15 + 200.4 = 239.4, rounded
    // up to 240.
    return qCeil(3 * blockMargin + name.height() + sample);
}

void TProofBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_backgroundColour);
    painter.setPen(m_textColour);
    painter.setFont(familyNameFont());
    const QFontMetrics name(familyNameFont());
    painter.drawText(QPoint(blockMargin, blockMargin + name.ascent()), m_family);
    const int top = 2 * blockMargin + name.height();
    if (!m_waterfall) {
        painter.setFont(secondaryWindowFont());
        painter.drawText(QPoint(blockMargin, top + name.ascent()),
                         QStringLiteral("Aucun fichier OpenType ou TrueType à dessiner."));
        return;
    }
    painter.translate(blockMargin, top);
    m_waterfall->draw(painter, m_textColour);
}

TProofView::TProofView(QWidget* parent) : QScrollArea(parent), m_sheet(new QWidget) {
    setAccessibleName(QStringLiteral("Épreuve"));
    setWidget(m_sheet);
    // The sheet keeps the size layOutBlocks gives it rather than following the viewport.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar stays on, so the viewport's width, which sets the columns, is the same
    // whether the sheet overflows or not.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TProofView::setFamilies(const QStringList& families, TFontStyles style) {
    qDeleteAll(m_blocks);
    m_blocks.clear();
    for (const QString& family : families) {
        auto* block = new TProofBlock(family, style, m_sheet);
        block->show();
        m_blocks.append(block);
    }
    layOutBlocks();
}

void TProofView::setLook(const ProofLook& look) {
    m_look = look;
    layOutBlocks();
}

void TProofView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Only the width sets columns and block widths, so a change of height alone keeps the layout.
    if (event->size().width() != event->oldSize().width())
        layOutBlocks();
}

void TProofView::layOutBlocks() {
    const int width = viewport()->width();
    // One column per 420 pixels, kept between 1 and the number of blocks. A width of 1300 gives 3
    // columns, or 2 with two blocks, and a width of 300 still gives 1.
    const int columns = int(qBound<qsizetype>(1, qsizetype(width / narrowestBlock),
                                              qMax<qsizetype>(1, m_blocks.size())));
    // The pixels left over from the division stay empty at the right, for example 1301 / 2 = 650.
    const int blockWidth = width / columns;
    int top = 0;
    for (qsizetype first = 0; first < m_blocks.size(); first += columns) {
        int rowHeight = 0;
        for (qsizetype i = first; i < qMin(first + columns, m_blocks.size()); ++i) {
            TProofBlock* block = m_blocks[i];
            block->layOut(m_look, blockWidth);
            block->move(int(i - first) * blockWidth, top);
            rowHeight = qMax(rowHeight, block->height());
        }
        // A second pass over the row gives every block the row's height, so their backgrounds end
        // level.
        for (qsizetype i = first; i < qMin(first + columns, m_blocks.size()); ++i)
            m_blocks[i]->resize(blockWidth, rowHeight);
        top += rowHeight;
    }
    m_sheet->resize(width, top);
}
