/*
 * Lays out the specimen sheet's texts with Pango, in points. Each sample gets a context made for
 * its family by SampleFonts and becomes a Waterfall. Labels all share one font map and context,
 * made at construction, and labelShows caches its answer per character. The free functions build
 * interface-face layouts and read lines and widths back in points.
 */
#include "SheetText.h"

#include "Fonts.h"

#include <pango/pangocairo.h>

namespace {

double points(int pangoUnits) {
    return double(pangoUnits) / PANGO_SCALE;
}

} // namespace

// m_labelFonts is declared before m_labelContext, so the map exists when pdfContext is given it.
SheetText::SheetText(const SampleSettings& settings, double sampleWidth)
    : m_settings(settings), m_sampleWidth(sampleWidth), m_sampleFonts(settings.style),
      m_labelFonts(pango_cairo_font_map_new()), m_labelContext(pdfContext(m_labelFonts.get())) {}

std::optional<Waterfall> SheetText::sample(const QString& family) const {
    const PangoObject<PangoContext> fonts = m_sampleFonts.contextFor(fontFamilyFor(family));
    if (!fonts)
        return std::nullopt;
    return Waterfall(fonts.get(), m_settings, m_sampleWidth);
}

PangoObject<PangoLayout> SheetText::label(const QString& text, int pointSize, double width) const {
    return interfaceLabel(m_labelContext.get(), text, pointSize, width);
}

double SheetText::lineHeight(int pointSize) const {
    PangoRectangle line;
    // An empty layout still has one line, so its height at the size is a line's. For example, a
    // height of 12288 units / 1024 = 12 points.
    pango_layout_get_extents(label(QString(), pointSize).get(), nullptr, &line);
    return points(line.height);
}

bool SheetText::labelShows(char32_t character) {
    const auto known = m_labelShows.constFind(character);
    if (known != m_labelShows.constEnd())
        return *known;
    // Which face shows a character does not depend on the size.
    constexpr int anySize = 10;
    // No unknown glyphs means that the interface face or one of fontconfig's other faces has the
    // character.
    const bool shows = pango_layout_get_unknown_glyphs_count(
                           label(QString::fromUcs4(&character, 1), anySize).get()) == 0;
    m_labelShows.insert(character, shows);
    return shows;
}

PangoObject<PangoLayout> interfaceLabel(PangoContext* fonts, const QString& text, int pointSize,
                                        double width) {
    PangoObject<PangoLayout> layout(pango_layout_new(fonts));
    // No style flags, so the face is regular and upright.
    const PangoFontDescriptionHandle font = describeFont(fontFamilyFor(interfaceFaceName), {});
    // Because the context's unit is a point, a size of 8 becomes 8 × PANGO_SCALE.
    pango_font_description_set_absolute_size(font.get(), pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // A width of zero or less leaves the text unwrapped and never cut short.
    if (width > 0) {
        pango_layout_set_width(layout.get(), pango_units_from_double(width));
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    return layout;
}

QList<SampleLine> linesOf(PangoLayout* layout) {
    QList<SampleLine> lines;
    const PangoLineIterator line(pango_layout_get_iter(layout));
    // A layout always has at least one line, even for empty text, so the first line is read before
    // advancing.
    do {
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(line.get(), nullptr, &extents);
        SampleLine& added = lines.emplace_back();
        // The line belongs to the layout and is usable only while the layout lives.
        added.line = pango_layout_iter_get_line_readonly(line.get());
        added.left = points(extents.x);
        added.top = points(extents.y);
        added.bottom = points(extents.y + extents.height);
        // The baseline is measured from the layout's top, like top and bottom.
        added.baseline = points(pango_layout_iter_get_baseline(line.get()));
    } while (pango_layout_iter_next_line(line.get()));
    return lines;
}

double widthOf(PangoLayout* layout) {
    PangoRectangle extents;
    pango_layout_get_extents(layout, nullptr, &extents);
    return points(extents.width);
}
