#pragma once

#include "PangoHandles.h"
#include "SampleFonts.h"
#include "Specimen.h"
#include "Waterfall.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The specimen sheet's texts laid out by Pango, at the PDF's scale (a unit a point): the samples
// in each family's own typeface alone, and the sheet's own texts (names, notes, footers) in the
// interface face, with the other faces fontconfig finds for the characters it lacks.
class SheetText {
public:
    // Samples are wrapped to a width in points. The settings are kept by reference.
    SheetText(const SampleSettings& settings, double sampleWidth);
    SheetText(const SheetText&) = delete;
    SheetText& operator=(const SheetText&) = delete;

    // A family's sample, as a waterfall when the settings' proof has sizes; nothing when Pango
    // has no face of the family to draw it with (a family installed only as Type 1 or bitmap
    // fonts).
    std::optional<Waterfall> sample(const QString& family) const;
    // The size of the font files a family's sample is drawn from, in bytes.
    qint64 sampleFontBytes(const QString& family) const {
        return m_sampleFonts.fileBytesFor(family);
    }

    // One of the sheet's own texts in the interface face at a size in points; given a width, cut
    // short with an ellipsis where it would be wider.
    PangoObject<PangoLayout> label(const QString& text, int pointSize, double width = 0) const;
    // The height of a line of the sheet's own texts.
    double lineHeight(int pointSize) const;
    // Whether the sheet's own texts show a character, in the interface face or another.
    bool labelShows(char32_t character);

private:
    const SampleSettings& m_settings;
    const double m_sampleWidth;
    SampleFonts m_sampleFonts;
    PangoObject<PangoFontMap> m_labelFonts;
    PangoObject<PangoContext> m_labelContext;
    QHash<char32_t, bool> m_labelShows;
};

// A text in the interface face, with the other faces of a context's fonts for the characters it
// lacks, at a size in points; given a width, cut short with an ellipsis where it would be wider.
PangoObject<PangoLayout> interfaceLabel(PangoContext* fonts, const QString& text, int pointSize,
                                        double width = 0);

// The lines of a layout, in order.
QList<SampleLine> linesOf(PangoLayout* layout);

// The width of a layout's widest line, in points.
double widthOf(PangoLayout* layout);
