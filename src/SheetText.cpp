#include "SheetText.h"

#include "Fonts.h"

#include <QSet>
#include <pango/pangocairo.h>

namespace {

double points(int pangoUnits) {
    return double(pangoUnits) / PANGO_SCALE;
}

PangoFontDescriptionHandle describeFont(const QString& family, int pointSize, TFontStyles style) {
    PangoFontDescriptionHandle font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family.toUtf8().constData());
    pango_font_description_set_absolute_size(font.get(), pointSize * PANGO_SCALE);
    pango_font_description_set_weight(font.get(), style.testFlag(fsBold) ? PANGO_WEIGHT_BOLD
                                                                         : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), style.testFlag(fsItalic) ? PANGO_STYLE_ITALIC
                                                                          : PANGO_STYLE_NORMAL);
    return font;
}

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

} // namespace

SheetText::SheetText(const SampleSettings& settings, double sampleWidth)
    : m_sampleWidth(sampleWidth), m_sampleFonts(settings.style),
      m_labelFonts(pango_cairo_font_map_new()), m_labelContext(pdfContext(m_labelFonts.get())),
      m_sampleFont(describeFont(QString(), settings.size, settings.style)),
      m_ownFaceOnly(pango_attr_list_new()), m_sampleText(sampleText(settings.text)) {
    pango_attr_list_insert(m_ownFaceOnly.get(), pango_attr_fallback_new(FALSE));
}

SheetText::Sample SheetText::sample(const QString& family) {
    const QString installed = fontFamilyFor(family);
    const PangoObject<PangoContext> fonts = m_sampleFonts.contextFor(installed);
    if (!fonts)
        return {};
    pango_font_description_set_family(m_sampleFont.get(), installed.toUtf8().constData());
    PangoObject<PangoLayout> layout(pango_layout_new(fonts.get()));
    pango_layout_set_font_description(layout.get(), m_sampleFont.get());
    pango_layout_set_attributes(layout.get(), m_ownFaceOnly.get());
    pango_layout_set_width(layout.get(), pango_units_from_double(m_sampleWidth));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), m_sampleText.constData(), int(m_sampleText.size()));
    // Done before the lines are measured: the face's box has the face's height, not Pango's.
    QSet<char32_t> lacking;
    forEachMissingStretch(
        layout.get(), [&](PangoGlyphString& glyphs, int first, int end, PangoFont* face) {
            for (const char32_t character : showAsFaceBoxes(glyphs, first, end, face))
                lacking.insert(character);
        });
    Sample sample{std::move(layout), {}};
    for (const char32_t character : QString::fromUtf8(m_sampleText).toUcs4())
        if (lacking.remove(character))
            sample.missing.append(character);
    return sample;
}

PangoObject<PangoLayout> SheetText::label(const QString& text, int pointSize, double width) const {
    PangoObject<PangoLayout> layout(pango_layout_new(m_labelContext.get()));
    const PangoFontDescriptionHandle font =
        describeFont(fontFamilyFor(interfaceFaceName), pointSize, {});
    pango_layout_set_font_description(layout.get(), font.get());
    if (width > 0) {
        pango_layout_set_width(layout.get(), pango_units_from_double(width));
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    return layout;
}

double SheetText::lineHeight(int pointSize) const {
    PangoRectangle line;
    pango_layout_get_extents(label(QString(), pointSize).get(), nullptr, &line);
    return points(line.height);
}

bool SheetText::labelShows(char32_t character) {
    const auto known = m_labelShows.constFind(character);
    if (known != m_labelShows.constEnd())
        return *known;
    bool shows = true;
    // Which face shows a character does not depend on the size.
    constexpr int anySize = 10;
    forEachMissingStretch(label(QString::fromUcs4(&character, 1), anySize).get(),
                          [&](PangoGlyphString&, int, int, PangoFont*) { shows = false; });
    m_labelShows.insert(character, shows);
    return shows;
}

QList<SampleLine> linesOf(PangoLayout* layout) {
    QList<SampleLine> lines;
    const PangoLineIterator line(pango_layout_get_iter(layout));
    do {
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(line.get(), nullptr, &extents);
        lines.append({pango_layout_iter_get_line_readonly(line.get()), points(extents.x),
                      points(extents.y), points(extents.y + extents.height),
                      points(pango_layout_iter_get_baseline(line.get()))});
    } while (pango_layout_iter_next_line(line.get()));
    return lines;
}

double widthOf(PangoLayout* layout) {
    PangoRectangle extents;
    pango_layout_get_extents(layout, nullptr, &extents);
    return points(extents.width);
}
