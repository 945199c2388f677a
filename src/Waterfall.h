#pragma once

#include "PangoHandles.h"
#include "Specimen.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <vector>

// A line of a laid-out sample, in points from the sample's top left corner: where it starts (lines
// of a right-to-left paragraph end at the right), its top and bottom, its baseline. The first line
// of each size of a waterfall has the size's label beside it, on the same baseline.
struct SampleLine {
    PangoLayoutLine* line = nullptr;
    double left = 0;
    double top = 0;
    double bottom = 0;
    double baseline = 0;
    PangoLayoutLine* label = nullptr;
    double labelLeft = 0;
};

// One family's sample laid out by Pango at each size of the settings' proof, each size's lines
// after a label in small type in the interface face ("12 pt"), or at the settings' own size
// without a label when the proof gives none. With the proof's features and axes: those the face
// lacks are left to HarfBuzz, which passes them over. Lines wider than `width` (points) wrap, a
// word wider than it is broken between characters. The fonts come from SampleFonts::contextFor().
//
// Characters the face lacks are shown as the face's own empty box, as the font list's row shows
// them, not as Pango's box of hexadecimal digits, which would be read back as text: each keeps
// its character as its text in a PDF. Characters that no face draws as anything (joiners,
// direction marks, variation selectors) are not among them.
class Waterfall {
public:
    Waterfall(PangoContext* fonts, const SampleSettings& settings, double width);

    double height() const; // points
    // Draws the whole sample with its top left corner at a point, in the settings' text colour.
    void draw(cairo_t* cairo, double x, double y) const;
    // Draws lines [first, end) with the first line's top at `y`, in the settings' text colour.
    void drawLines(cairo_t* cairo, double x, double y, qsizetype first, qsizetype end) const;

    const QList<SampleLine>& lines() const { return m_lines; }
    // The characters of the text that the face lacks, each once, in the order they first come.
    const QList<char32_t>& missing() const { return m_missing; }

private:
    std::vector<PangoObject<PangoLayout>> m_layouts; // the lines'
    QList<SampleLine> m_lines;
    QList<char32_t> m_missing;
    QColor m_colour;
};

// The colour of what cairo draws next.
void setSourceColour(cairo_t* cairo, const QColor& colour);

// The waterfall drawn for a screen, at `width` device-independent pixels (a point a pixel) and the
// device pixel ratio, on the settings' background colour, in Format_ARGB32_Premultiplied. A null
// image for a family Pango cannot draw (no fonts).
QImage drawnWaterfall(PangoContext* fonts, const SampleSettings& settings, int width,
                      qreal devicePixelRatio);
