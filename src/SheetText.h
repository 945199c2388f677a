#pragma once

#include "PangoHandles.h"
#include "SampleFonts.h"
#include "Specimen.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A line of a laid-out text, in points from the layout's top left corner: where it starts (lines
// of a right-to-left paragraph end at the right), its top and bottom, its baseline.
struct SampleLine {
    PangoLayoutLine* line = nullptr;
    double left = 0;
    double top = 0;
    double bottom = 0;
    double baseline = 0;
};

// The specimen sheet's texts laid out by Pango, at the PDF's scale (a unit a point): the samples
// in each family's own typeface alone, and the sheet's own texts (names, notes, footers) in the
// interface face, with the other faces fontconfig finds for the characters it lacks.
class SheetText {
public:
    // Samples are wrapped to a width in points.
    SheetText(const SampleSettings& settings, double sampleWidth);
    SheetText(const SheetText&) = delete;
    SheetText& operator=(const SheetText&) = delete;

    // A family's sample, and the characters of its text that its face lacks, each once, in the
    // order they first come. Those are the characters a box stands for, the face's own empty box
    // as the font list's row shows it, not Pango's box of hexadecimal digits, which would be read
    // back as text: each keeps its character as its text in the PDF. Characters that no face
    // draws as anything (joiners, direction marks, variation selectors) are not among them. The
    // layout is null when Pango has no face of the family to draw it with (a family installed
    // only as Type 1 or bitmap fonts).
    struct Sample {
        PangoObject<PangoLayout> layout;
        QList<char32_t> missing;
    };
    Sample sample(const QString& family);

    // One of the sheet's own texts in the interface face at a size in points; given a width, cut
    // short with an ellipsis where it would be wider.
    PangoObject<PangoLayout> label(const QString& text, int pointSize, double width = 0) const;
    // The height of a line of the sheet's own texts.
    double lineHeight(int pointSize) const;
    // Whether the sheet's own texts show a character, in the interface face or another.
    bool labelShows(char32_t character);

private:
    const double m_sampleWidth;
    SampleFonts m_sampleFonts;
    PangoObject<PangoFontMap> m_labelFonts;
    PangoObject<PangoContext> m_labelContext;
    PangoFontDescriptionHandle m_sampleFont;
    PangoAttributes m_ownFaceOnly;
    QByteArray m_sampleText;
    QHash<char32_t, bool> m_labelShows;
};

// The lines of a layout, in order.
QList<SampleLine> linesOf(PangoLayout* layout);

// The width of a layout's widest line, in points.
double widthOf(PangoLayout* layout);
