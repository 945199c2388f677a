/*
 * Gathers what a face tells of itself from three sources: fontconfig's pattern (format, languages,
 * the family's other faces), the face's own tables read by the name parser, HarfBuzz and the
 * OpenType reader, or, for Type 1, PCF and BDF faces, FreeType's reading of their headers.
 * readFaceDetails looks the pattern up first, because its format decides which of the two readings
 * follows; an empty or other format takes the table reading. detailFields then turns the result
 * into French key and value pairs in a fixed order, and detailLines prints them one per line.
 */
#include "FaceDetails.h"

#include "FaceOpenType.h"
#include "FontconfigHandles.h"
#include "FreeTypeFace.h"
#include "HarfBuzzHandles.h"
#include "NameTable.h"
#include "OpenedFonts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_TYPE1_TABLES_H
#include <climits>
#include <hb-ot.h>
#include <memory>

namespace {

const QString listSeparator = QStringLiteral(", ");

QString patternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Whether a pattern is of the face, or with `anyInstance` of one of its named instances.
bool isFace(FcPattern* pattern, const FontFaceFile& face, bool anyInstance = false) {
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig keeps a named instance above the low 16 bits of the index: with anyInstance,
    // 0x20001 and 1 both mask to 1 and match, while -1 compares every bit.
    const int mask = anyInstance ? 0xffff : -1;
    return FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch &&
           FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch &&
           (index & mask) == (face.index & mask) &&
           face.path == reinterpret_cast<const char*>(file);
}

// The installed faces, those the program added included.
QList<FcFontSet*> installedFontSets() {
    QList<FcFontSet*> sets;
    for (const FcSetName name : {FcSetSystem, FcSetApplication})
        if (FcFontSet* set = FcConfigGetFonts(nullptr, name))
            sets.append(set);
    return sets;
}

// fontconfig's pattern of the installed face, or of the file when fontconfig does not list it.
PatternHandle facePattern(const FontFaceFile& face) {
    // The set's pattern is duplicated rather than handed out, so the caller gets one of its own.
    for (FcFontSet* set : installedFontSets())
        for (int i = 0; i < set->nfont; ++i)
            if (isFace(set->fonts[i], face))
                return PatternHandle(FcPatternDuplicate(set->fonts[i]));
    // Not listed: the file itself is queried, and the face count that fontconfig reports is not
    // used; a failed query gives a null handle, which readFaceDetails tests.
    int count = 0;
    return PatternHandle(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.constData()),
                                         face.index, nullptr, &count));
}

QStringList patternLanguages(FcPattern* pattern) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) != FcResultMatch)
        return {};
    // The language codes come as a new string set, freed here with its iterator once copied.
    FcStrSet* codes = FcLangSetGetLangs(languages);
    QStringList list;
    FcStrList* iterator = FcStrListCreate(codes);
    while (FcChar8* code = FcStrListNext(iterator))
        list.append(QString::fromUtf8(reinterpret_cast<const char*>(code)));
    FcStrListDone(iterator);
    FcStrSetDestroy(codes);
    list.sort();
    return list;
}

// The family's faces other than this one and its named instances, by fontconfig's first family
// name.
QStringList otherFacesOf(FcPattern* pattern, const FontFaceFile& face) {
    const QString family = patternString(pattern, FC_FAMILY);
    QStringList faces;
    if (family.isEmpty())
        return faces;
    for (FcFontSet* set : installedFontSets())
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* other = set->fonts[i];
            // Skips patterns of another family and those of this face or any of its named
            // instances, so that a variable font's instances are not listed as other faces.
            if (patternString(other, FC_FAMILY) != family || isFace(other, face, true))
                continue;
            faces.append(QStringLiteral("%1 — %2").arg(patternString(other, FC_STYLE),
                                                       patternString(other, FC_FILE)));
        }
    // Sorting gives a stable order; removing duplicates merges patterns that give the same style
    // and file, as several named instances of another face of one file may.
    faces.sort();
    faces.removeDuplicates();
    return faces;
}

// The names of an OpenType or TrueType face.
void readNames(const QByteArray& file, int index, FaceDetails& details) {
    const QList<NameRecord> records = parseNameRecords(file, index);
    const auto name = [&](quint16 id) { return onOneLine(nameText(records, id)); };
    details.style = name(typographicSubfamilyName);
    if (details.style.isEmpty())
        details.style = name(subfamilyName);
    details.version = name(versionName);
    details.designer = name(designerName);
    details.manufacturer = name(manufacturerName);
    details.copyright = name(copyrightName);
    details.licence = name(licenceName);
    details.licenceAddress = name(licenceAddressName);
}

// The glyphs and the characters of the cmap subtable HarfBuzz draws with: the full Unicode one
// (3,10) where there is one, else the BMP one.
void countGlyphsAndCharacters(const QByteArray& file, int index, FaceDetails& details) {
    // The blob reads the caller's bytes without copying them, so those bytes must stay valid while
    // the blob, the face and the set live, here to the function's end.
    const HarfBuzzBlob blob(hb_blob_create(file.constData(), unsigned(file.size()),
                                           HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const HarfBuzzFace face(hb_face_create(blob.get(), index));
    details.glyphCount = int(hb_face_get_glyph_count(face.get()));
    const HarfBuzzSet characters(hb_set_create());
    hb_face_collect_unicodes(face.get(), characters.get());
    details.characterCount = int(hb_set_get_population(characters.get()));
}

void readOpenType(const QByteArray& file, int index, FaceDetails& details) {
    const FaceOpenType openType = readFaceOpenType(file, index);
    for (const OpenTypeFeature& feature : openType.features)
        details.features.append(QString::fromLatin1(feature.tag));
    for (const VariationAxis& axis : openType.axes)
        details.axes.append(QString::asprintf("%s %g:%g:%g", axis.tag.constData(),
                                              double(axis.minimum), double(axis.defaultValue),
                                              double(axis.maximum)));
    for (const NamedInstance& instance : openType.instances)
        details.instances.append(onOneLine(instance.name));
}

QString bdfProperty(FT_Face face, const char* name) {
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, name, &property) != 0 ||
        property.type != BDF_PROPERTY_TYPE_ATOM || !property.u.atom)
        return {};
    return onOneLine(QString::fromLatin1(property.u.atom));
}

// What a Type 1, PCF or BDF face's own header holds, read by FreeType, and its glyphs and the
// characters of its Unicode charmap.
void readOwnHeaders(const QString& path, int index, FaceDetails& details) {
    const FreeTypeFace opened(QFile::encodeName(path), index);
    FT_Face face = opened.get();
    if (!face)
        return;
    if (face->style_name)
        details.style = onOneLine(QString::fromLatin1(face->style_name));
    details.glyphCount = int(face->num_glyphs);
    // Without a Unicode charmap, characterCount stays unset and is shown empty, not as 0.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        int characters = 0;
        FT_UInt glyph = 0;
        // FreeType ends the walk by giving glyph 0, so each code mapped to a glyph adds one.
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0;
             code = FT_Get_Next_Char(face, code, &glyph))
            ++characters;
        details.characterCount = characters;
    }
    PS_FontInfoRec info;
    // Only a Type 1 face has this information; it returns here, so BDF properties are read only
    // for the others.
    if (FT_Get_PS_Font_Info(face, &info) == 0) {
        // A missing version or notice gives an empty text.
        details.version = onOneLine(QString::fromLatin1(info.version ? info.version : ""));
        details.copyright = onOneLine(QString::fromLatin1(info.notice ? info.notice : ""));
        return;
    }
    details.copyright = bdfProperty(face, "COPYRIGHT");
    details.manufacturer = bdfProperty(face, "FOUNDRY");
    details.version = bdfProperty(face, "FONT_VERSION");
}

bool hasOwnHeaders(const QString& format) {
    return format == u"Type 1" || format == u"PCF" || format == u"BDF";
}

QString countText(const std::optional<int>& count) {
    // An unset count shows empty, while a count of 0 shows "0".
    return count ? QString::number(*count) : QString();
}

} // namespace

QString onOneLine(const QString& text) {
    // Compiled once for every call; "a\r\n\nb" becomes "a b", since a whole run of breaks becomes
    // one space.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return QString(text).replace(lineBreaks, QStringLiteral(" "));
}

FaceDetails readFaceDetails(const FontFaceFile& face, const QString& family) {
    FaceDetails details;
    details.family = family;
    // The face is read from its file; the user is told of the file opened (a web font, for the
    // sfnt unpacked from it).
    const QString read = QFile::decodeName(face.path);
    details.file = openedFileOf(read);
    // Drops the named-instance bits: 0x30002 gives 2.
    details.index = face.index & 0xffff;
    // A file that is not a regular one is not opened: a pipe would block the opening.
    if (!QFileInfo(read).isFile())
        return details;
    // Without a pattern, the format stays empty and the table reading follows.
    if (const PatternHandle pattern = facePattern(face)) {
        details.format = patternString(pattern.get(), FC_FONTFORMAT);
        details.languages = patternLanguages(pattern.get());
        details.otherFaces = otherFacesOf(pattern.get(), face);
    }
    if (hasOwnHeaders(details.format)) {
        readOwnHeaders(read, details.index, details);
        return details;
    }
    // Mapped once for every reading: a collection of Asian faces is tens of megabytes, of which
    // only the tables read are brought in. A file too large for HarfBuzz is not read.
    QFile file(read);
    // hb_blob_create takes an unsigned length, so a larger file is skipped; its size is read
    // before opening, and an empty file leaves nothing to map.
    if (file.size() > qint64(UINT_MAX) || !file.open(QIODevice::ReadOnly) || file.size() == 0)
        return details;
    // The mapping lives as long as the QFile, and the QByteArray wraps it without a copy, so all
    // three readings must happen before returning.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return details;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()));
    readNames(bytes, details.index, details);
    countGlyphsAndCharacters(bytes, details.index, details);
    readOpenType(bytes, details.index, details);
    return details;
}

QList<DetailField> detailFields(const FaceDetails& details) {
    // Instances and other faces are gathered but not among these fields.
    return {
        {QStringLiteral("Famille"), details.family},
        {QStringLiteral("Style"), details.style},
        {QStringLiteral("Fichier"), details.file},
        {QStringLiteral("Index"), QString::number(details.index)},
        {QStringLiteral("Format"), details.format},
        {QStringLiteral("Version"), details.version},
        {QStringLiteral("Concepteur"), details.designer},
        {QStringLiteral("Fabricant"), details.manufacturer},
        {QStringLiteral("Copyright"), details.copyright},
        {QStringLiteral("Licence"), details.licence},
        {QStringLiteral("Adresse de la licence"), details.licenceAddress},
        {QStringLiteral("Glyphes"), countText(details.glyphCount)},
        {QStringLiteral("Caractères"), countText(details.characterCount)},
        {QStringLiteral("Langues"), details.languages.join(listSeparator)},
        {QStringLiteral("Fonctionnalités"), details.features.join(listSeparator)},
        {QStringLiteral("Axes"), details.axes.join(listSeparator)},
    };
}

QString detailLines(const FaceDetails& details) {
    QString lines;
    for (const DetailField& field : detailFields(details))
        lines += QStringLiteral("%1 : %2\n").arg(field.key, field.value);
    return lines;
}
