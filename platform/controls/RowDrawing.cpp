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

// A part of a text: characters the font maps, drawn as they are, or one it lacks, drawn as a mark.
struct TextPart {
    QString text;
    bool lacking = false;
};

// The text cut where the font stops or starts mapping its characters (a combining accent counts
// as a character of its own; white space is left to the font).
QList<TextPart> partsByMapping(const QString& text, const QFontMetrics& metrics) {
    QList<TextPart> parts;
    for (qsizetype at = 0; at < text.size();) {
        const char32_t character = text.at(at).isHighSurrogate() && at + 1 < text.size()
                                       ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                       : text.at(at).unicode();
        const qsizetype length = QChar::requiresSurrogates(character) ? 2 : 1;
        const bool lacking = !QChar::isSpace(character) && !metrics.inFontUcs4(character);
        if (lacking || parts.isEmpty() || parts.back().lacking)
            parts.append({QString(), lacking});
        parts.back().text += text.mid(at, length);
        at += length;
    }
    return parts;
}

// How far the mark of a missing character moves the text on: about a letter's width.
int missingMarkAdvance(const QFontMetrics& metrics) {
    return qMax(3, metrics.height() / 2);
}

// A hollow box standing on the baseline for a character the font lacks; its lines thicken with
// the size, so that it shows at every size.
QRect missingMarkBox(const QPoint& baselineStart, const QFontMetrics& metrics) {
    const int width = missingMarkAdvance(metrics);
    const int height = qMax(3, metrics.ascent() * 7 / 10);
    return QRect(baselineStart.x() + 1, baselineStart.y() - height, width - 2, height);
}

void drawMissingMark(QPainter& painter, const QRect& box, const QColor& colour) {
    const int line = qMax(1, box.height() / 12);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), line), colour);
    painter.fillRect(QRect(box.left(), box.bottom() - line + 1, box.width(), line), colour);
    painter.fillRect(QRect(box.left(), box.top(), line, box.height()), colour);
    painter.fillRect(QRect(box.right() - line + 1, box.top(), line, box.height()), colour);
}

int partAdvance(const TextPart& part, const QFontMetrics& metrics) {
    return part.lacking ? missingMarkAdvance(metrics) : metrics.horizontalAdvance(part.text);
}

} // namespace

void drawCanvasText(QPainter& painter, const QPoint& topLeft, const QString& text,
                    const TFont& font, const QColor& colour, bool opaque, const QColor& background,
                    MissingCharacters missing) {
    const QFont drawn = textFont(font);
    painter.setFont(drawn);
    const QFontMetrics metrics(drawn, painter.device());
    const QList<TextPart> parts = missing == MissingCharacters::HollowBox
                                      ? partsByMapping(text, metrics)
                                      : QList<TextPart>{{text, false}};
    if (opaque) {
        int width = 0;
        for (const TextPart& part : parts)
            width += partAdvance(part, metrics);
        painter.fillRect(QRect(topLeft, QSize(width, metrics.height())), background);
    }
    painter.setPen(colour);
    QPoint baseline(topLeft.x(), topLeft.y() + metrics.ascent());
    for (const TextPart& part : parts) {
        if (part.lacking)
            drawMissingMark(painter, missingMarkBox(baseline, metrics), colour);
        else
            painter.drawText(baseline, part.text);
        baseline.rx() += partAdvance(part, metrics);
    }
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
                      const QColor& colour, bool opaque, const QColor& background,
                      MissingCharacters missing) {
    Operation operation{Operation::Kind::Text};
    operation.at = at;
    operation.text = text;
    operation.font = font;
    operation.colour = colour;
    operation.opaque = opaque;
    operation.background = background;
    operation.missing = missing;
    m_operations.append(operation);
}

bool RowDrawing::coversItself() const {
    if (m_operations.isEmpty())
        return false;
    const Operation& first = m_operations.front();
    return first.kind == Operation::Kind::Fill && first.colour.alpha() == 255 &&
           first.rect.contains(QRect(QPoint(0, 0), m_size));
}

QSize RowDrawing::pixelSize() const {
    return (QSizeF(m_size) * m_pixelRatio).toSize();
}

QList<QFont> RowDrawing::textFonts() const {
    QList<QFont> fonts;
    for (const Operation& operation : m_operations)
        if (operation.kind == Operation::Kind::Text)
            fonts.append(operation.font.toQFont());
    return fonts;
}

void RowDrawing::replay(QPainter& painter, const QPoint& origin) const {
    replay(painter, origin, true);
}

void RowDrawing::replayBackground(QPainter& painter, const QPoint& origin) const {
    replay(painter, origin, false);
}

void RowDrawing::replay(QPainter& painter, const QPoint& origin, bool withText) const {
    for (const Operation& operation : m_operations) {
        switch (operation.kind) {
        case Operation::Kind::Fill:
            painter.fillRect(operation.rect.translated(origin), operation.colour);
            break;
        case Operation::Kind::Picture:
            painter.drawImage(operation.at + origin, operation.image);
            break;
        case Operation::Kind::Text:
            if (withText)
                drawCanvasText(painter, operation.at + origin, operation.text, operation.font,
                               operation.colour, operation.opaque, operation.background,
                               operation.missing);
            break;
        }
    }
}

void snapToDevicePixel(QPainter& painter, const QPoint& corner) {
    const QPointF at = painter.deviceTransform().map(QPointF(corner));
    const QPointF whole(qRound(at.x()), qRound(at.y()));
    if (whole != at)
        painter.translate((whole - at) / painter.device()->devicePixelRatio());
}

namespace {

// A surface larger than this, left by a tall row, is given back once that row is drawn.
constexpr qsizetype keptSurfaceBytes = 2 * 1024 * 1024;

// Where a thread draws its rows: one surface, grown as rows need, instead of a new picture of
// the whole row each time (the pictures kept are only the parts that differ from the cover).
thread_local QImage threadSurface;

QImage& drawingSurface(const QSize& pixels, qreal pixelRatio) {
    if (threadSurface.width() < pixels.width() || threadSurface.height() < pixels.height())
        // Opaque, as the rows drawn on it and the list's own surface are: Qt copies such a
        // picture onto the list without blending it.
        threadSurface = QImage(pixels.expandedTo(threadSurface.size()), QImage::Format_RGB32);
    threadSurface.setDevicePixelRatio(pixelRatio);
    return threadSurface;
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
    const QSize pixels = pixelSize();
    QImage& drawn = drawingSurface(pixels, m_pixelRatio);
    {
        QPainter painter(&drawn);
        replay(painter, QPoint(0, 0));
    }
    const QRgb cover = filledPixel(m_operations.front().colour, drawn.format());
    QImage picture = drawn.copy(0, 0, columnsUnlike(drawn, pixels, cover), pixels.height());
    if (drawn.sizeInBytes() > keptSurfaceBytes)
        drawn = QImage();
    return picture;
}

void RowDrawing::show(QPainter& painter, const QPoint& origin, const QImage& picture) const {
    // The row's own cover first, so that its edges fall on the device pixels the row's painting
    // gives them, whatever part of the row the picture holds.
    const Operation& cover = m_operations.front();
    painter.fillRect(cover.rect.translated(origin), cover.colour);
    painter.drawImage(origin, picture);
}

qsizetype RowDrawing::threadSurfaceBytes() {
    return threadSurface.sizeInBytes();
}

bool operator==(const RowDrawing& a, const RowDrawing& b) {
    return a.m_size == b.m_size && a.m_pixelRatio == b.m_pixelRatio &&
           a.m_operations == b.m_operations;
}

size_t qHash(const RowDrawing& drawing, size_t seed) {
    seed = qHashMulti(seed, drawing.m_size.width(), drawing.m_size.height(), drawing.m_pixelRatio);
    for (const RowDrawing::Operation& operation : drawing.m_operations)
        seed = qHashMulti(seed, int(operation.kind), operation.rect.x(), operation.rect.y(),
                          operation.rect.width(), operation.rect.height(), operation.at.x(),
                          operation.at.y(), operation.colour.rgba(), operation.image.cacheKey(),
                          operation.text, operation.font.Name, operation.font.Size,
                          int(operation.font.Style), operation.opaque, operation.background.rgba(),
                          int(operation.missing));
    return seed;
}
