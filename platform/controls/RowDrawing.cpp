#include "RowDrawing.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QPainter>
#include <QThread>
#include <cstring>
#include <vector>

namespace {

// How many fonts the user-interface thread keeps loaded for text output: the rows on screen and a
// page of rows on either side, for rows down to about 12 pixels high on a full-height list.
constexpr qsizetype keptTextFonts = 256;

// Text is drawn in each row's own typeface alone.
QFont unmergedFont(const TFont& font) {
    return makeUnmergedFont(font.Name, font.Size, font.Style);
}

// On the user-interface thread the fonts of the text drawn last stay loaded, so that drawing it
// again is at once; Qt's own cache lets unused typefaces go after a few seconds. A worker makes
// its own.
QFont textFont(const TFont& font) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return unmergedFont(font);
    static QCache<QFont, QFont> kept(keptTextFonts);
    const QFont requested = font.toQFont();
    if (const QFont* known = kept.object(requested))
        return *known;
    auto* unmerged = new QFont(unmergedFont(font));
    kept.insert(requested, unmerged);
    return *unmerged;
}

} // namespace

void drawCanvasText(QPainter& painter, const QPoint& topLeft, const QString& text,
                    const TFont& font, const QColor& colour, bool opaque,
                    const QColor& background) {
    const QFont drawn = textFont(font);
    painter.setFont(drawn);
    const QFontMetrics metrics(drawn, painter.device());
    if (opaque)
        painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())),
                         background);
    painter.setPen(colour);
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void RowDrawing::fill(const QRect& rect, const QColor& colour) {
    Operation operation{Operation::Kind::Fill};
    operation.rect = rect;
    operation.colour = colour;
    m_operations.append(operation);
}

void RowDrawing::picture(const QPoint& at, const QImage& image) {
    Operation operation{Operation::Kind::Picture};
    operation.at = at;
    operation.image = image;
    m_operations.append(operation);
}

void RowDrawing::text(const QPoint& at, const QString& text, const TFont& font,
                      const QColor& colour, bool opaque, const QColor& background) {
    Operation operation{Operation::Kind::Text};
    operation.at = at;
    operation.text = text;
    operation.font = font;
    operation.colour = colour;
    operation.opaque = opaque;
    operation.background = background;
    m_operations.append(operation);
}

bool RowDrawing::coversItself() const {
    if (m_operations.isEmpty())
        return false;
    const Operation& first = m_operations.front();
    return first.kind == Operation::Kind::Fill && first.colour.alpha() == 255 &&
           first.rect.contains(QRect(QPoint(0, 0), m_size));
}

void RowDrawing::replay(QPainter& painter, const QPoint& origin) const {
    for (const Operation& operation : m_operations) {
        switch (operation.kind) {
        case Operation::Kind::Fill:
            painter.fillRect(operation.rect.translated(origin), operation.colour);
            break;
        case Operation::Kind::Picture:
            painter.drawImage(operation.at + origin, operation.image);
            break;
        case Operation::Kind::Text:
            drawCanvasText(painter, operation.at + origin, operation.text, operation.font,
                           operation.colour, operation.opaque, operation.background);
            break;
        }
    }
}

namespace {

// Where a thread draws its rows: one surface, grown as rows need, instead of a new picture of
// the whole row each time (the pictures kept are only the parts that differ from the cover).
QImage& drawingSurface(const QSize& size) {
    thread_local QImage surface;
    if (surface.width() < size.width() || surface.height() < size.height())
        // The format Qt's raster painting is fastest with.
        surface = QImage(size.expandedTo(surface.size()), QImage::Format_ARGB32_Premultiplied);
    return surface;
}

// How many columns from the left of the row hold a pixel other than cover. Most lines hold
// nothing beyond what the lines above them hold, which one comparison tells; the others are read
// from the right a block at a time.
int columnsUnlike(const QImage& surface, const QSize& row, QRgb cover) {
    constexpr int block = 16;
    const std::vector<QRgb> covered(size_t(row.width()), cover);
    const auto coveredFrom = [&](const QRgb* line, int from, int count) {
        return std::memcmp(line + from, covered.data(), size_t(count) * sizeof(QRgb)) == 0;
    };
    int columns = 0;
    for (int y = 0; y < row.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        if (coveredFrom(line, columns, row.width() - columns))
            continue;
        int x = row.width();
        while (x - block >= columns && coveredFrom(line, x - block, block))
            x -= block;
        while (line[x - 1] == cover)
            --x;
        columns = x;
    }
    return columns;
}

// The pixel that a fill in a colour leaves on a surface of a format.
QRgb filledPixel(const QColor& colour, QImage::Format format) {
    QImage pixel(1, 1, format);
    QPainter(&pixel).fillRect(QRect(0, 0, 1, 1), colour);
    return *reinterpret_cast<const QRgb*>(pixel.constScanLine(0));
}

} // namespace

QImage RowDrawing::render() const {
    QImage& surface = drawingSurface(m_size);
    {
        QPainter painter(&surface);
        replay(painter, QPoint(0, 0));
    }
    const QRgb cover = filledPixel(m_operations.front().colour, surface.format());
    return surface.copy(0, 0, columnsUnlike(surface, m_size, cover), m_size.height());
}

void RowDrawing::show(QPainter& painter, const QPoint& origin, const QImage& picture) const {
    painter.drawImage(origin, picture);
    const QRect rest(origin + QPoint(picture.width(), 0),
                     QSize(m_size.width() - picture.width(), m_size.height()));
    if (!rest.isEmpty())
        painter.fillRect(rest, m_operations.front().colour);
}

bool operator==(const RowDrawing& a, const RowDrawing& b) {
    return a.m_size == b.m_size && a.m_operations == b.m_operations;
}

size_t qHash(const RowDrawing& drawing, size_t seed) {
    seed = qHashMulti(seed, drawing.m_size.width(), drawing.m_size.height());
    for (const RowDrawing::Operation& operation : drawing.m_operations)
        seed = qHashMulti(seed, int(operation.kind), operation.rect.x(), operation.rect.y(),
                          operation.rect.width(), operation.rect.height(), operation.at.x(),
                          operation.at.y(), operation.colour.rgba(), operation.image.cacheKey(),
                          operation.text, operation.font.Name, operation.font.Size,
                          int(operation.font.Style), operation.opaque, operation.background.rgba());
    return seed;
}
