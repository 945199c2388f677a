#include "Waterfall.h"

#include "ProofSettings.h"
#include "SampleFonts.h"
#include "SheetText.h"

#include <QSet>
#include <QtMath>
#include <pango/pangocairo.h>

namespace {

// A waterfall's labels and gaps, in points.
constexpr int sizeLabelSize = 7;
constexpr double labelGap = 6; // between a size's label and its lines
constexpr double sizeGap = 4;  // between two sizes

// The text as a sample lays it out. Unicode's line breaks that Pango does not break at (vertical
// tab, form feed, next line) become line separators; every other control character but the tab
// is left out: no face draws it, so it is neither shown as a box nor noted as missing.
QByteArray sampleText(const QString& text) {
    QString laidOut;
    laidOut.reserve(text.size());
    for (const QChar character : text)
        if (character.category() != QChar::Other_Control || character == u'\t' ||
            character == u'\n' || character == u'\r')
            laidOut.append(character);
        else if (character == u'\v' || character == u'\f' || character == QChar(0x85))
            laidOut.append(QChar(QChar::LineSeparator));
    return laidOut.toUtf8();
}

bool isMissing(const PangoGlyphInfo& glyph) {
    return glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG;
}

// Calls found with each stretch of glyphs, [first, end) of a run's glyphs in its face, that stand
// for characters the face lacks.
template <typename Found> void forEachMissingStretch(PangoLayout* layout, Found found) {
    const PangoLineIterator runs(pango_layout_get_iter(layout));
    do
        if (PangoLayoutRun* run = pango_layout_iter_get_run(runs.get()))
            for (int first = 0; first < run->glyphs->num_glyphs; ++first)
                if (isMissing(run->glyphs->glyphs[first])) {
                    int end = first + 1;
                    while (end < run->glyphs->num_glyphs && isMissing(run->glyphs->glyphs[end]))
                        ++end;
                    found(*run->glyphs, first, end, run->item->analysis.font);
                    first = end;
                }
    while (pango_layout_iter_next_run(runs.get()));
}

// Shows a stretch of characters the face lacks as the face's own empty boxes, and makes the
// stretch one cluster, so that its text goes with its boxes as one: a reader takes it for the
// word it is. A box takes its own width, where that is no wider than the room Pango made for its
// own box (the lines are broken already), and is centred in that room otherwise. Returns the
// characters.
QList<char32_t> showAsFaceBoxes(PangoGlyphString& glyphs, int first, int end, PangoFont* face) {
    PangoRectangle box;
    pango_font_get_glyph_extents(face, 0, nullptr, &box);
    // The stretch's text starts at its smallest cluster, its last glyph's in a right-to-left run.
    const int cluster = qMin(glyphs.log_clusters[first], glyphs.log_clusters[end - 1]);
    QList<char32_t> characters;
    for (int i = first; i < end; ++i) {
        PangoGlyphInfo& glyph = glyphs.glyphs[i];
        characters.append(glyph.glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
        glyph.glyph = 0;
        const int width = qMin(glyph.geometry.width, box.width);
        glyph.geometry.x_offset += (width - box.width) / 2;
        glyph.geometry.width = width;
        glyphs.log_clusters[i] = cluster;
    }
    return characters;
}

// What every size of a sample is laid out with: its face alone, and the proof's features, each
// as HarfBuzz reads it ("-calt,+ss01,salt=2"). A tag the lists do not take is left out rather than
// read as another.
PangoAttributes sampleAttributes(const QList<FeatureSetting>& features) {
    PangoAttributes attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_fallback_new(FALSE));
    QList<FeatureSetting> valid = features;
    valid.removeIf([](const FeatureSetting& feature) { return !isOpenTypeTag(feature.tag); });
    if (!valid.isEmpty())
        pango_attr_list_insert(
            attributes.get(), pango_attr_font_features_new(
                                  featuresText(valid, QStringLiteral(",")).toLatin1().constData()));
    return attributes;
}

// The context's font, the family's in the sample's style, at the proof's axes.
PangoFontDescriptionHandle sampleFont(PangoContext* fonts, const QList<AxisSetting>& axes) {
    PangoFontDescriptionHandle font(
        pango_font_description_copy(pango_context_get_font_description(fonts)));
    QList<AxisSetting> valid = axes;
    valid.removeIf([](const AxisSetting& axis) { return !isOpenTypeTag(axis.tag); });
    if (!valid.isEmpty())
        pango_font_description_set_variations(
            font.get(), axesText(valid, QStringLiteral(",")).toLatin1().constData());
    return font;
}

struct LaidOutSize {
    PangoObject<PangoLayout> layout;
    QList<char32_t> missing;
};

LaidOutSize layOutSize(PangoContext* fonts, PangoFontDescription* font, PangoAttrList* attributes,
                       const QByteArray& text, int size, double width) {
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    PangoObject<PangoLayout> layout(pango_layout_new(fonts));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_attributes(layout.get(), attributes);
    // Never unset: a width of none would not wrap at all.
    pango_layout_set_width(layout.get(), qMax(1, pango_units_from_double(width)));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), text.constData(), int(text.size()));
    // Done before the lines are measured: the face's box has the face's height, not Pango's.
    QSet<char32_t> lacking;
    forEachMissingStretch(
        layout.get(), [&](PangoGlyphString& glyphs, int first, int end, PangoFont* face) {
            for (const char32_t character : showAsFaceBoxes(glyphs, first, end, face))
                lacking.insert(character);
        });
    LaidOutSize laidOut{std::move(layout), {}};
    for (const char32_t character : QString::fromUtf8(text).toUcs4())
        if (lacking.remove(character))
            laidOut.missing.append(character);
    return laidOut;
}

} // namespace

Waterfall::Waterfall(PangoContext* fonts, const SampleSettings& settings, double width)
    : m_colour(settings.textColour) {
    const QByteArray text = sampleText(settings.text);
    const PangoAttributes attributes = sampleAttributes(settings.proof.features);
    const PangoFontDescriptionHandle font = sampleFont(fonts, settings.proof.axes);
    const QList<int>& sizes = settings.proof.sizes;
    if (sizes.isEmpty()) {
        LaidOutSize sample =
            layOutSize(fonts, font.get(), attributes.get(), text, settings.size, width);
        m_missing = sample.missing;
        m_lines = linesOf(sample.layout.get());
        m_layouts.push_back(std::move(sample.layout));
        return;
    }
    // The labels in a column of the widest one's width, each against the column's right side.
    const PangoObject<PangoContext> labelFonts = pdfContext(pango_cairo_font_map_get_default());
    std::vector<PangoObject<PangoLayout>> labels;
    double column = 0;
    for (const int size : sizes) {
        labels.push_back(
            interfaceLabel(labelFonts.get(), QStringLiteral("%1 pt").arg(size), sizeLabelSize));
        column = qMax(column, widthOf(labels.back().get()));
    }
    column += labelGap;
    double next = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        LaidOutSize sample =
            layOutSize(fonts, font.get(), attributes.get(), text, sizes[i], width - column);
        if (i == 0)
            m_missing = sample.missing;
        QList<SampleLine> lines = linesOf(sample.layout.get());
        // The label on the first line's baseline; the line reaches as high and as low as it.
        const SampleLine label = linesOf(labels[i].get()).front();
        SampleLine& first = lines.front();
        first.label = label.line;
        first.labelLeft = column - labelGap - widthOf(labels[i].get());
        first.top = qMin(first.top, first.baseline - (label.baseline - label.top));
        first.bottom = qMax(first.bottom, first.baseline + (label.bottom - label.baseline));
        const double shift = next - first.top;
        for (SampleLine& line : lines) {
            line.left += column;
            line.top += shift;
            line.bottom += shift;
            line.baseline += shift;
        }
        m_lines += lines;
        next = m_lines.back().bottom + sizeGap;
        m_layouts.push_back(std::move(sample.layout));
        m_layouts.push_back(std::move(labels[i]));
    }
}

double Waterfall::height() const {
    return m_lines.back().bottom - m_lines.front().top;
}

void Waterfall::draw(cairo_t* cairo, double x, double y) const {
    drawLines(cairo, x, y, 0, m_lines.size());
}

void Waterfall::drawLines(cairo_t* cairo, double x, double y, qsizetype first,
                          qsizetype end) const {
    setSourceColour(cairo, m_colour);
    const double origin = y - m_lines[first].top;
    for (qsizetype i = first; i < end; ++i) {
        const SampleLine& line = m_lines[i];
        // The label first: a reader takes it before the sample.
        if (line.label) {
            cairo_move_to(cairo, x + line.labelLeft, origin + line.baseline);
            pango_cairo_show_layout_line(cairo, line.label);
        }
        cairo_move_to(cairo, x + line.left, origin + line.baseline);
        pango_cairo_show_layout_line(cairo, line.line);
    }
}

void setSourceColour(cairo_t* cairo, const QColor& colour) {
    cairo_set_source_rgba(cairo, colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

QImage drawnWaterfall(PangoContext* fonts, const SampleSettings& settings, int width,
                      qreal devicePixelRatio) {
    if (!fonts || width <= 0)
        return {};
    const Waterfall waterfall(fonts, settings, width);
    QImage image(qCeil(width * devicePixelRatio), qCeil(waterfall.height() * devicePixelRatio),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(settings.backgroundColour);
    {
        // Both are premultiplied 32-bit words in the machine's byte order, rows 4-byte aligned.
        const CairoSurface surface(
            cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                image.height(), int(image.bytesPerLine())));
        cairo_surface_set_device_scale(surface.get(), devicePixelRatio, devicePixelRatio);
        const Cairo cairo(cairo_create(surface.get()));
        waterfall.draw(cairo.get(), 0, 0);
        cairo_surface_flush(surface.get());
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
