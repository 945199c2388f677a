#pragma once

#include "Fonts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// What text output draws for a character its font lacks: whatever the font draws for it (its own
// missing glyph, often nothing), or a hollow box in the text colour, so that the lack shows.
enum class MissingCharacters { AsTheFontDraws, HollowBox };

// Draws text as the canvas's text output does: in the font (without merging other typefaces in),
// its top-left corner at a point, filling behind it with the background colour when opaque. The
// one place text is drawn, on the user-interface thread or a worker.
void drawCanvasText(QPainter& painter, const QPoint& topLeft, const QString& text,
                    const TFont& font, const QColor& colour, bool opaque, const QColor& background,
                    MissingCharacters missing = MissingCharacters::AsTheFontDraws);

// Moves the painter's origin by less than a device pixel, so that a point of the row's corner
// lands on a whole device pixel. On a screen whose pixel ratio is not whole (1.5), a row may start
// half-way through a device pixel, and Qt rounds what it draws there otherwise than it rounds the
// same drawing started on a whole pixel: rows painted onto the list and rows drawn as pictures are
// both placed this way, and so hold the same pixels.
void snapToDevicePixel(QPainter& painter, const QPoint& corner);

// What painting a row drew, recorded instead of drawn: the canvas's operations in order, placed
// relative to the row's top-left corner, and the pixel ratio of the screen it is shown on. Every
// input of the row's pixels is in the recording, so two equal recordings draw the same pixels: a
// row's picture is kept under its recording, and can be drawn on a worker thread before the row
// comes into view.
class RowDrawing {
public:
    explicit RowDrawing(const QSize& size = {}, qreal pixelRatio = 1)
        : m_size(size), m_pixelRatio(pixelRatio) {}

    void fill(const QRect& rect, const QColor& colour);
    void picture(const QPoint& at, const QImage& image);
    void text(const QPoint& at, const QString& text, const TFont& font, const QColor& colour,
              bool opaque, const QColor& background,
              MissingCharacters missing = MissingCharacters::AsTheFontDraws);

    QSize size() const { return m_size; }
    // The row's size in device pixels, as Qt maps a rectangle of the row's size onto them.
    QSize pixelSize() const;
    // Whether the first operation covers the whole row with an opaque colour: only then does the
    // row's picture hold everything it shows, whatever lay under it.
    bool coversItself() const;
    // The fonts the row's text is drawn in.
    QList<QFont> textFonts() const;
    // Draws the operations with the row's top-left corner at origin.
    void replay(QPainter& painter, const QPoint& origin) const;
    // Draws them all but the text: the row's background, shown while its picture is not ready.
    void replayBackground(QPainter& painter, const QPoint& origin) const;
    // The row's picture at the recording's pixel ratio, drawn on whatever thread calls it, only
    // for a row that covers itself: its pixels from the left edge to the last column that differs
    // from the colour covering the row (a sample seldom spans a full-screen row); show() covers
    // the row with that colour and draws the picture over it.
    QImage render() const;
    // Shows a picture that render() gave, with the row's top-left corner at origin (placed on a
    // whole device pixel by snapToDevicePixel()).
    void show(QPainter& painter, const QPoint& origin, const QImage& picture) const;

    // The bytes of the surface the calling thread keeps for drawing the rows' pictures.
    static qsizetype threadSurfaceBytes();

    friend bool operator==(const RowDrawing& a, const RowDrawing& b);
    friend size_t qHash(const RowDrawing& drawing, size_t seed);

private:
    struct Operation {
        enum class Kind { Fill, Picture, Text };
        Kind kind = Kind::Fill;
        QRect rect = {};
        QPoint at = {};
        QColor colour = {};
        QImage image = {};
        QString text = {};
        TFont font = {};
        bool opaque = false;
        QColor background = {};
        MissingCharacters missing = MissingCharacters::AsTheFontDraws;
        friend bool operator==(const Operation& a, const Operation& b) {
            return a.kind == b.kind && a.rect == b.rect && a.at == b.at && a.colour == b.colour &&
                   a.image.cacheKey() == b.image.cacheKey() && a.text == b.text &&
                   a.font.Name == b.font.Name && a.font.Size == b.font.Size &&
                   a.font.Style == b.font.Style && a.opaque == b.opaque &&
                   a.background == b.background && a.missing == b.missing;
        }
    };
    void replay(QPainter& painter, const QPoint& origin, bool withText) const;

    QSize m_size;
    qreal m_pixelRatio;
    QList<Operation> m_operations;
};
