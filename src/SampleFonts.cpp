#include "SampleFonts.h"

#include "CollectionFaces.h"
#include "FontCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <fontconfig/fcfreetype.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace {

QString familyKey(const QString& family) {
    return family.toCaseFolded();
}

// Whether Pango can draw a face: HarfBuzz shapes OpenType and TrueType faces only.
bool drawable(FcPattern* face) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch)
        return false;
    const char* name = reinterpret_cast<const char*>(format);
    return std::strcmp(name, "TrueType") == 0 || std::strcmp(name, "CFF") == 0;
}

// A face with the bold and italic it lacks made up as Qt makes them for the font list's row:
// emboldened from a face lighter than bold that is not monospaced, slanted by FreeType's oblique
// from an upright face. (On screen Qt leaves the made-up bold out from 64 pixels up, a rule of its
// rasterizer that outlines on paper need not follow.)
FcPattern* withStyleMadeUp(FcPattern* installed, TFontStyles style) {
    FcPattern* face = FcPatternDuplicate(installed);
    // A variable face's weights are a range: it is not made bolder.
    int weight = FC_WEIGHT_BOLD;
    int slant = FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    if (style.testFlag(fsBold) && weight < FC_WEIGHT_BOLD && spacing != FC_MONO)
        FcPatternAddBool(face, FC_EMBOLDEN, FcTrue);
    if (style.testFlag(fsItalic) && slant == FC_SLANT_ROMAN) {
        FcMatrix oblique;
        FcMatrixInit(&oblique);
        oblique.xy = 0x0366A / 65536.0; // FT_GlyphSlot_Oblique's slant
        FcPatternAddMatrix(face, FC_MATRIX, &oblique);
    }
    return face;
}

// The face's index in its file; a named instance of a variable face has its number (from 1) in
// the high 16 bits, as FreeType takes it.
int faceIndex(FcPattern* face) {
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    return index;
}

bool variable(FcPattern* face) {
    FcBool variable = FcFalse;
    return (FcPatternGetBool(face, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) ||
           faceIndex(face) > 0xffff;
}

QByteArray fileOf(FcPattern* face) {
    FcChar8* file = nullptr;
    FcPatternGetString(face, FC_FILE, 0, &file);
    return QByteArray(reinterpret_cast<const char*>(file));
}

} // namespace

SampleFonts::SampleFonts(TFontStyles style) : m_style(style) {
    for (const FcSetName set : {FcSetSystem, FcSetApplication})
        if (const FcFontSet* faces = FcConfigGetFonts(nullptr, set))
            for (int i = 0; i < faces->nfont; ++i) {
                FcPattern* face = faces->fonts[i];
                m_facesByFile.insert({fileOf(face), faceIndex(face)}, face);
                if ((faceIndex(face) & 0xffff) > 0)
                    m_collections.insert(fileOf(face));
                FcChar8* family = nullptr;
                for (int name = 0;
                     FcPatternGetString(face, FC_FAMILY, name, &family) == FcResultMatch; ++name)
                    m_facesByFamily[familyKey(
                                        QString::fromUtf8(reinterpret_cast<const char*>(family)))]
                        .append(face);
            }
}

QList<FcPattern*> SampleFonts::facesFor(const QString& family) const {
    if (const std::optional<FontFaceFile> drawnWith = rowFace(family, m_style))
        if (FcPattern* face = m_facesByFile.value({drawnWith->path, drawnWith->index});
            face && drawable(face))
            return {face};
    QList<FcPattern*> faces;
    for (FcPattern* face : m_facesByFamily.value(familyKey(family)))
        if (drawable(face))
            faces.append(face);
    return faces;
}

qint64 SampleFonts::fileBytesFor(const QString& family) const {
    QSet<QByteArray> files;
    for (FcPattern* face : facesFor(family)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QByteArray(reinterpret_cast<const char*>(file)));
    }
    qint64 bytes = 0;
    for (const QByteArray& file : files)
        bytes += QFileInfo(QFile::decodeName(file)).size();
    return bytes;
}

namespace {

// A new configuration whose only set of faces, the application's, is empty: adding a file that is
// not there makes it.
FcConfig* newConfigurationOfNoFaces() {
    FcConfig* configuration = FcConfigCreate();
    FcConfigAppFontAddFile(configuration, reinterpret_cast<const FcChar8*>(""));
    return configuration;
}

// One such configuration for the program, which font maps are left with as they go.
FcConfig* configurationOfNoFaces() {
    static FcConfig* const none = newConfigurationOfNoFaces();
    return none;
}

} // namespace

PangoObject<PangoContext> SampleFonts::contextFor(const QString& family) const {
    const QList<FcPattern*> faces = facesFor(family);
    if (faces.isEmpty())
        return {};
    FcConfig* configuration = newConfigurationOfNoFaces();
    FcFontSet* offered = FcConfigGetFonts(configuration, FcSetApplication);
    for (FcPattern* face : faces) {
        FcPattern* madeUp = withStyleMadeUp(face, m_style);
        // A variable face is left to cairo: it sets the face's instance when it draws, and a
        // shared face would carry one instance over into another's glyphs.
        if (m_collections.contains(fileOf(face)) && !variable(face))
            if (FT_Face shared = collectionFaces().face(fileOf(face), faceIndex(face)))
                FcPatternAddFTFace(madeUp, FC_FT_FACE, shared);
        FcFontSetAdd(offered, madeUp);
    }
    // A font map of its own for each family: Pango's fontconfig thread may still be using the
    // last family's while the next one is laid out.
    const PangoObject<PangoFontMap> fonts(pango_cairo_font_map_new());
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts.get()), configuration);
    FcConfigDestroy(configuration);
    // Pango 1.50 keeps its fonts, their fontconfig patterns and the reference it took on the
    // configuration when its font map goes: about 7 KB a family. Shutting the map down as it is let
    // go of drops the fonts; giving it another configuration has Pango drop its own. That one has
    // no faces: Pango lists the families of a new configuration at once, and fontconfig's own would
    // have it list every installed face for each family of a sheet.
    g_object_weak_ref(
        G_OBJECT(fonts.get()),
        [](gpointer, GObject* map) {
            pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(map));
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), configurationOfNoFaces());
        },
        nullptr);
    PangoObject<PangoContext> context = pdfContext(fonts.get());
    pango_context_set_font_description(context.get(), describeFont(family, m_style).get());
    return context;
}

PangoFontDescriptionHandle describeFont(const QString& family, TFontStyles style) {
    PangoFontDescriptionHandle font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family.toUtf8().constData());
    pango_font_description_set_weight(font.get(), style.testFlag(fsBold) ? PANGO_WEIGHT_BOLD
                                                                         : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), style.testFlag(fsItalic) ? PANGO_STYLE_ITALIC
                                                                          : PANGO_STYLE_NORMAL);
    return font;
}

PangoObject<PangoContext> pdfContext(PangoFontMap* fonts) {
    PangoObject<PangoContext> context(pango_font_map_create_context(fonts));
    const CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    return context;
}
