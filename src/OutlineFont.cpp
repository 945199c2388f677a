/*
 * Loads one face with HarfBuzz from a file or from bytes in memory. It shapes text into glyph
 * positions and gives each glyph's outline as a QPainterPath in font units, with y pointing down.
 * Set the axes with setAxes and the synthetic style with makeUpStyle before asking for outlines.
 * makeUpStyle clears the outline cache, while setAxes only changes the instance part of the cache
 * key. If loading fails, the object keeps no HarfBuzz font.
 */
#include "OutlineFont.h"

#include <QFile>
#include <QFileInfo>
#include <QPainterPathStroker>
#include <QTransform>
#include <climits>
#include <hb-ot.h>
#include <hb.h>
#include <vector>

namespace {

// FreeType's oblique (FT_GlyphSlot_Oblique) and emboldening (FT_GlyphSlot_Embolden), which Qt
// makes up styles with.
constexpr qreal obliqueSlant = 0x0366A / 65536.0;
// Stroke width per em unit: a face of 1000 units per em gets a stroke about 41.7 units wide, half
// of it outside each contour.
constexpr qreal emboldeningPerEm = 1 / 24.0;

// Outlines kept, of every instance: a slider's way through a few hundred instances of a sample.
constexpr qsizetype outlinesKept = 20000;

// Passes HarfBuzz's drawing calls onto the QPainterPath given as draw data. Every y is negated
// because font units grow upward and Qt's grow downward. The table is made immutable and shared by
// every font.
struct DrawFuncs {
    hb_draw_funcs_t* funcs = hb_draw_funcs_create();
    DrawFuncs() {
        hb_draw_funcs_set_move_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
                static_cast<QPainterPath*>(path)->moveTo(x, -y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
                static_cast<QPainterPath*>(path)->lineTo(x, -y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* path, hb_draw_state_t*, float cx, float cy, float x, float y,
               void*) { static_cast<QPainterPath*>(path)->quadTo(cx, -cy, x, -y); },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* path, hb_draw_state_t*, float c1x, float c1y, float c2x,
               float c2y, float x, float y,
               void*) { static_cast<QPainterPath*>(path)->cubicTo(c1x, -c1y, c2x, -c2y, x, -y); },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            funcs,
            [](hb_draw_funcs_t*, void* path, hb_draw_state_t*, void*) {
                static_cast<QPainterPath*>(path)->closeSubpath();
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(funcs);
    }
    ~DrawFuncs() { hb_draw_funcs_destroy(funcs); }
};

hb_draw_funcs_t* pathDrawFuncs() {
    // A function-local static is built once, on first use, with thread-safe initialisation, and
    // freed at program exit.
    static const DrawFuncs drawFuncs;
    return drawFuncs.funcs;
}

QByteArray instanceOf(hb_font_t* font) {
    // The normalized variation coordinates become part of each cache key. Two axes give 8 bytes; a
    // face with no axes gives an empty array, so its keys hold only the glyph.
    unsigned length = 0;
    const int* coordinates = hb_font_get_var_coords_normalized(font, &length);
    return QByteArray(reinterpret_cast<const char*>(coordinates), qsizetype(length * sizeof(int)));
}

hb_tag_t tagOf(const QByteArray& tag) {
    // Only strings that passed isOpenTypeTag reach this, so every tag is a well-formed
    // four-character one.
    return hb_tag_from_string(tag.constData(), int(tag.size()));
}

} // namespace

void OutlineFont::FontDeleter::operator()(hb_font_t* font) const {
    hb_font_destroy(font);
}

OutlineFont::OutlineFont() : m_outlines(outlinesKept) {}

// Delegating first gives the object its outline cache even when the file cannot be used and no
// font is loaded.
OutlineFont::OutlineFont(const QByteArray& path, int index) : OutlineFont() {
    // HarfBuzz opens the file as it is: a pipe with no writer would block it.
    if (!QFileInfo(QFile::decodeName(path)).isFile())
        return;
    // The "or_fail" variant returns null instead of an empty blob when the file cannot be read.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.constData());
    if (!blob)
        return;
    load(blob, index);
    hb_blob_destroy(blob);
}

std::unique_ptr<OutlineFont> OutlineFont::fromFontData(const QByteArray& fontFile, int index) {
    std::unique_ptr<OutlineFont> font(new OutlineFont);
    // HarfBuzz takes lengths as unsigned int. Larger data leaves the font unloaded rather than
    // passing a truncated length.
    if (quint64(fontFile.size()) > UINT_MAX) // larger than HarfBuzz takes
        return font;
    // The duplicate mode copies the bytes, so the font does not depend on fontFile staying alive.
    hb_blob_t* blob = hb_blob_create(fontFile.constData(), unsigned(fontFile.size()),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    font->load(blob, index);
    hb_blob_destroy(blob);
    return font;
}

void OutlineFont::load(hb_blob_t* blob, int index) {
    // Only the low 16 bits choose the face: index 0x10002 picks face 2. A face number past the
    // file's face count leaves the object without a font.
    const unsigned faceIndex = unsigned(index) & 0xFFFF;
    if (faceIndex >= hb_face_count(blob))
        return;
    hb_face_t* face = hb_face_create(blob, faceIndex);
    // Zero units per em becomes 1, so the emboldening width computed from it is never zero for a
    // bold request.
    m_unitsPerEm = qMax(1u, hb_face_get_upem(face));
    m_font.reset(hb_font_create(face));
    // The face can be released here: the created font holds its own reference to it, as the blob's
    // reference is dropped after load.
    hb_face_destroy(face);
    m_instance = instanceOf(m_font.get());
}

OutlineFont::~OutlineFont() = default;

OutlineExtents OutlineFont::extents() const {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(m_font.get(), &extents);
    // Ascender and descender are negated for y pointing down: ascender 800 and descender -200 give
    // -800 and 200; the line gap keeps its sign.
    return {-qreal(extents.ascender), -qreal(extents.descender), qreal(extents.line_gap)};
}

void OutlineFont::setAxes(const QList<AxisSetting>& axes) {
    std::vector<hb_variation_t> variations;
    for (const AxisSetting& axis : axes)
        if (isOpenTypeTag(axis.tag))
            variations.push_back({tagOf(axis.tag), axis.value});
    // Each call replaces every earlier setting: axes not listed return to their defaults, and
    // entries with malformed tags are dropped.
    hb_font_set_variations(m_font.get(), variations.data(), unsigned(variations.size()));
    // The new coordinates give new cache keys. Outlines of earlier instances stay in the cache
    // under their old keys and are reused if the axes come back.
    m_instance = instanceOf(m_font.get());
}

void OutlineFont::makeUpStyle(TFontStyles style, bool monospaced) {
    hb_font_t* font = m_font.get();
    const bool lighterThanBold = hb_style_get_value(font, HB_STYLE_TAG_WEIGHT) < 700;
    // Emboldening is made up only when bold is asked for, the face's weight is below 700, it is
    // not monospaced and it has no variation data. A 2048-unit face gets about 85.3 units of
    // stroke.
    m_emboldening = style.testFlag(fsBold) && lighterThanBold && !monospaced &&
                            !hb_ot_var_has_data(hb_font_get_face(font))
                        ? m_unitsPerEm * emboldeningPerEm
                        : 0;
    // The slant is made up only for an italic request on a face whose italic and slant-angle
    // values are both zero.
    const bool upright = hb_style_get_value(font, HB_STYLE_TAG_ITALIC) == 0 &&
                         hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE) == 0;
    m_slant = style.testFlag(fsItalic) && upright ? obliqueSlant : 0;
    // Cache keys do not include the style, so outlines drawn with the old emboldening or slant
    // must go.
    m_outlines.clear();
}

QList<ShapedGlyph> OutlineFont::shape(const QString& text,
                                      const QList<FeatureSetting>& features) const {
    std::vector<hb_feature_t> settings;
    for (const FeatureSetting& feature : features)
        if (isOpenTypeTag(feature.tag))
            settings.push_back({tagOf(feature.tag), quint32(qMax(0, feature.value)),
                                HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole string is one item, so glyph clusters are UTF-16 indices into text.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()),
                        0, -1);
    // Direction, script and language are guessed from the text itself.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_font.get(), buffer, settings.data(), unsigned(settings.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    QList<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs.append({infos[i].codepoint, infos[i].cluster, qreal(positions[i].x_offset),
                       -qreal(positions[i].y_offset), qreal(positions[i].x_advance)});
    hb_buffer_destroy(buffer);
    return glyphs;
}

QPainterPath OutlineFont::outline(quint32 glyph) const {
    // The key is the instance bytes followed by the glyph's 4 bytes, so the same glyph id in two
    // instances gets two entries.
    QByteArray key = m_instance;
    key.append(reinterpret_cast<const char*>(&glyph), sizeof glyph);
    if (const QPainterPath* known = m_outlines.object(key))
        return *known;
    auto* path = new QPainterPath;
    // Contours of a variable font's glyphs overlap: the winding rule fills them as one.
    path->setFillRule(Qt::WindingFill);
    hb_font_get_glyph_shape(m_font.get(), glyph, pathDrawFuncs(), path);
    if (m_slant != 0)
        *path = QTransform(1, 0, -m_slant, 1, 0, 0).map(*path);
    if (m_emboldening > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(m_emboldening);
        stroker.setJoinStyle(Qt::MiterJoin);
        *path = path->united(stroker.createStroke(*path));
        // The union of outline and stroke gets the winding rule again, so overlapping contours
        // still fill as one.
        path->setFillRule(Qt::WindingFill);
    }
    // The copy returned is taken before insert hands the path to m_outlines, which owns it from
    // then on.
    const QPainterPath drawn = *path;
    m_outlines.insert(key, path);
    return drawn;
}
