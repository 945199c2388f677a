#pragma once

#include "Fonts.h"
#include "RowDrawing.h"

#include <QColor>
#include <QRect>

class QPainter;
class TGraphic;

struct TBrush {
    QColor Color = Qt::white;
};

enum class BackgroundMode { Transparent, Opaque };

// The drawing state that text output uses: the canvas's painter (or the recording that takes
// its place), current font and colours.
struct DeviceContext {
    QPainter* painter = nullptr;
    RowDrawing* recording = nullptr;
    QPoint origin; // of the recording
    TFont font;
    QColor textColor;
    QColor backgroundColor;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    MissingCharacters missingCharacters = MissingCharacters::AsTheFontDraws;
};

// A drawing surface that keeps its font and brush between uses: a list's canvas carries the font
// of the last painted row into the next measuring, which the font list relies on.
class TCanvas {
public:
    TFont Font;
    TBrush Brush;
    // What text output draws for a character the font lacks.
    MissingCharacters Missing = MissingCharacters::AsTheFontDraws;

    // Painting happens between these two calls; outside them only TextHeight works.
    void beginPaint(QPainter* painter);
    void endPaint();
    // The same, with what is drawn recorded, relative to origin, instead of drawn.
    void beginRecording(RowDrawing* recording, const QPoint& origin);
    void endRecording() { endPaint(); }

    void FillRect(const QRect& rect);
    void Draw(int x, int y, const TGraphic& graphic);
    int TextHeight(const QString& text) const;
    // The device context, with the current font selected and the text colour set.
    DeviceContext* Handle();

private:
    DeviceContext m_dc;
};

void SetBkMode(DeviceContext* dc, BackgroundMode mode);
// Draws the first count characters of text with their top-left corner at (x, y), filling behind
// them only in opaque mode.
void TextOut(DeviceContext* dc, int x, int y, const QString& text, int count);
