#pragma once

#include "Fonts.h"
#include "ProofSettings.h"

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <memory>

struct hb_blob_t;
struct hb_font_t;

// A glyph HarfBuzz placed, in the face's units, x rightwards and y downwards from the pen.
struct ShapedGlyph {
    quint32 glyph = 0;
    quint32 cluster = 0; // the index in the text (UTF-16) of the glyph's first character
    qreal xOffset = 0;
    qreal yOffset = 0;
    qreal advance = 0;
};

// The face's heights at its instance, in its units, y downwards: the ascender above the baseline,
// negative.
struct OutlineExtents {
    qreal ascender = 0;
    qreal descender = 0;
    qreal lineGap = 0;
};

// A face of a font file shaped by HarfBuzz with any OpenType features and drawn from its own
// outlines at any instance of its variable axes. Pango would do the same, but sets fontconfig up
// again for every new instance (tens of milliseconds), too slow for a slider: HarfBuzz alone
// takes microseconds. The glyphs are shaped at the face's own units, unhinted, so one shaping
// serves every size.
class OutlineFont {
public:
    // A null font for a file HarfBuzz cannot read and an index past its faces; the bits of the
    // index above 0xFFFF (fontconfig's named instance) are ignored.
    OutlineFont(const QByteArray& path, int index);
    // The same of a font file's bytes, which the font copies.
    static std::unique_ptr<OutlineFont> fromFontData(const QByteArray& fontFile, int index);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    bool isNull() const { return !m_font; }
    qreal unitsPerEm() const { return m_unitsPerEm; }
    OutlineExtents extents() const;

    // The instance drawn: axes the face lacks are passed over, values out of range clamped; the
    // others stay at their default.
    void setAxes(const QList<AxisSetting>& axes);
    // Makes up the bold and italic of a style that the face lacks, as Qt makes them up for the
    // font list's row: emboldened (by FreeType's strength, an em over 24) from a face lighter
    // than bold that is neither variable nor monospaced, slanted (by FreeType's oblique) from an
    // upright face.
    void makeUpStyle(TFontStyles style, bool monospaced);
    QList<ShapedGlyph> shape(const QString& text, const QList<FeatureSetting>& features) const;
    // The glyph's outline at the instance, in the face's units, y downwards; empty for a glyph
    // with none (a space, a colour bitmap).
    QPainterPath outline(quint32 glyph) const;

private:
    OutlineFont();
    void load(hb_blob_t* blob, int index);

    struct FontDeleter {
        void operator()(hb_font_t* font) const;
    };
    std::unique_ptr<hb_font_t, FontDeleter> m_font;
    qreal m_unitsPerEm = 1000;
    // The instance's normalized coordinates: the outlines' cache is shared by every instance.
    QByteArray m_instance;
    qreal m_emboldening = 0; // the outlines' growth, in the face's units
    qreal m_slant = 0;
    mutable QCache<QByteArray, QPainterPath> m_outlines;
};
