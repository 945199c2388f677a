#include "FaceOpenType.h"

#include "HarfBuzzHandles.h"
#include "RegisteredFeatures.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <climits>
#include <hb-ot.h>
#include <memory>
#include <vector>

namespace {

QByteArray tagText(hb_tag_t tag) {
    char text[4];
    hb_tag_to_string(tag, text);
    return QByteArray(text, sizeof text);
}

QString nameInLanguage(hb_face_t* face, hb_ot_name_id_t id, hb_language_t language) {
    const unsigned length = hb_ot_name_get_utf16(face, id, language, nullptr, nullptr);
    if (length == 0)
        return {};
    std::vector<uint16_t> text(length + 1);
    unsigned size = unsigned(text.size());
    hb_ot_name_get_utf16(face, id, language, &size, text.data());
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), qsizetype(size));
}

bool isEnglish(hb_language_t language) {
    const char* text = hb_language_to_string(language);
    return text && text[0] == 'e' && text[1] == 'n' && (text[2] == '\0' || text[2] == '-');
}

// A string of the name table in English where the font has it so, else in the first language it
// has it in; empty for a name the font lacks. The languages are HarfBuzz's own ("en", "en-gb"),
// which it matches by prefix only one way, so every English one is looked for.
QString fontName(hb_face_t* face, hb_ot_name_id_t id) {
    if (id == HB_OT_NAME_ID_INVALID)
        return {};
    unsigned count = 0;
    const hb_ot_name_entry_t* entries = hb_ot_name_list_names(face, &count);
    const hb_ot_name_entry_t* const end = entries + count;
    auto isEntry = [id](const hb_ot_name_entry_t& entry) { return entry.name_id == id; };
    const hb_ot_name_entry_t* chosen =
        std::find_if(entries, end, [&](const hb_ot_name_entry_t& entry) {
            return isEntry(entry) && isEnglish(entry.language);
        });
    if (chosen == end)
        chosen = std::find_if(entries, end, isEntry);
    return chosen == end ? QString() : nameInLanguage(face, id, chosen->language);
}

std::vector<hb_tag_t> featureTags(hb_face_t* face, hb_tag_t table) {
    unsigned count = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_ot_layout_table_get_feature_tags(face, table, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

std::vector<unsigned> featureLookups(hb_face_t* face, unsigned featureIndex) {
    unsigned count =
        hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, featureIndex, 0, nullptr, nullptr);
    std::vector<unsigned> lookups(count);
    hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, featureIndex, 0, &count, lookups.data());
    lookups.resize(count);
    return lookups;
}

// The most alternates any glyph has in the substitutions of a GSUB feature: what its number
// picks among. Only the feature's own lookups offer alternates; those that a contextual lookup
// reaches are not counted.
int mostAlternates(hb_face_t* face, unsigned featureIndex) {
    const HarfBuzzSet glyphs(hb_set_create());
    unsigned most = 0;
    for (const unsigned lookup : featureLookups(face, featureIndex)) {
        hb_set_clear(glyphs.get());
        hb_ot_layout_lookup_collect_glyphs(face, HB_OT_TAG_GSUB, lookup, nullptr, glyphs.get(),
                                           nullptr, nullptr);
        for (hb_codepoint_t glyph = HB_SET_VALUE_INVALID; hb_set_next(glyphs.get(), &glyph);)
            most = std::max(most, hb_ot_layout_lookup_get_glyph_alternates(face, lookup, glyph, 0,
                                                                           nullptr, nullptr));
    }
    return int(std::min(most, unsigned(INT_MAX)));
}

// Adds the features of one layout table. A tag comes once for each script and language system
// that uses it, each time with its own parameters and lookups: the first name given is taken, and
// the most alternates of all.
void addFeatures(hb_face_t* face, hb_tag_t table, QMap<QByteArray, OpenTypeFeature>& features) {
    const std::vector<hb_tag_t> tags = featureTags(face, table);
    for (unsigned index = 0; index < tags.size(); ++index) {
        const QByteArray tag = tagText(tags[index]);
        auto found = features.find(tag);
        if (found == features.end())
            found = features.insert(tag, {tag, QString(), appliedByDefault(tag), 0});
        OpenTypeFeature& feature = *found;
        if (feature.name.isEmpty()) {
            hb_ot_name_id_t label = HB_OT_NAME_ID_INVALID;
            if (hb_ot_layout_feature_get_name_ids(face, table, index, &label, nullptr, nullptr,
                                                  nullptr, nullptr))
                feature.name = fontName(face, label);
        }
        if (table == HB_OT_TAG_GSUB && takesAlternateNumber(tag))
            feature.alternates = std::max(feature.alternates, mostAlternates(face, index));
    }
}

QList<OpenTypeFeature> features(hb_face_t* face) {
    QMap<QByteArray, OpenTypeFeature> features;
    addFeatures(face, HB_OT_TAG_GSUB, features);
    addFeatures(face, HB_OT_TAG_GPOS, features);
    QList<OpenTypeFeature> sorted = features.values();
    for (OpenTypeFeature& feature : sorted)
        if (feature.name.isEmpty())
            feature.name = registeredFeatureName(feature.tag);
    return sorted;
}

QList<VariationAxis> axes(hb_face_t* face) {
    unsigned count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> infos(count);
    hb_ot_var_get_axis_infos(face, 0, &count, infos.data());
    QList<VariationAxis> axes;
    for (unsigned index = 0; index < count; ++index) {
        const hb_ot_var_axis_info_t& info = infos[index];
        axes.append({tagText(info.tag), fontName(face, info.name_id), info.min_value,
                     info.default_value, info.max_value});
    }
    return axes;
}

QList<NamedInstance> instances(hb_face_t* face) {
    const unsigned axisCount = hb_ot_var_get_axis_count(face);
    const unsigned count = hb_ot_var_get_named_instance_count(face);
    QList<NamedInstance> instances;
    for (unsigned index = 0; index < count; ++index) {
        QList<float> coordinates(axisCount);
        unsigned coordinateCount = axisCount;
        hb_ot_var_named_instance_get_design_coords(face, index, &coordinateCount,
                                                   coordinates.data());
        coordinates.resize(coordinateCount);
        instances.append(
            {fontName(face, hb_ot_var_named_instance_get_subfamily_name_id(face, index)),
             coordinates});
    }
    return instances;
}

// The face at fontconfig's index of a font file's blob; none past the file's faces.
HarfBuzzFace faceOf(hb_blob_t* blob, int index) {
    const unsigned faceIndex = unsigned(index) & 0xFFFF;
    if (faceIndex >= hb_face_count(blob))
        return nullptr;
    return HarfBuzzFace(hb_face_create(blob, faceIndex));
}

// The blob of a whole font file as HarfBuzz maps it; none for anything but a readable file.
HarfBuzzBlob fileBlob(const QString& file) {
    // HarfBuzz opens the file as it is: a pipe with no writer would block it.
    if (!QFileInfo(file).isFile())
        return nullptr;
    return HarfBuzzBlob(hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData()));
}

// The blob of a font file held in memory; none for one larger than HarfBuzz takes.
HarfBuzzBlob memoryBlob(const QByteArray& fontFile) {
    if (quint64(fontFile.size()) > UINT_MAX)
        return nullptr;
    return HarfBuzzBlob(hb_blob_create(fontFile.constData(), unsigned(fontFile.size()),
                                       HB_MEMORY_MODE_READONLY, nullptr, nullptr));
}

FaceOpenType readBlob(hb_blob_t* blob, int index) {
    const HarfBuzzFace face = blob ? faceOf(blob, index) : nullptr;
    if (!face)
        return {};
    return {features(face.get()), axes(face.get()), instances(face.get())};
}

QList<char32_t> charactersOfBlob(hb_blob_t* blob, int index) {
    const HarfBuzzFace face = blob ? faceOf(blob, index) : nullptr;
    if (!face)
        return {};
    const HarfBuzzSet mapped(hb_set_create());
    hb_face_collect_unicodes(face.get(), mapped.get());
    QList<char32_t> characters;
    characters.reserve(qsizetype(hb_set_get_population(mapped.get())));
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(mapped.get(), &c);)
        characters.append(char32_t(c));
    return characters;
}

} // namespace

FaceOpenType readFaceOpenType(const QString& file, int index) {
    return readBlob(fileBlob(file).get(), index);
}

FaceOpenType readFaceOpenType(const QByteArray& fontFile, int index) {
    return readBlob(memoryBlob(fontFile).get(), index);
}

QList<char32_t> readFaceCharacters(const QString& file, int index) {
    return charactersOfBlob(fileBlob(file).get(), index);
}

QList<char32_t> readFaceCharacters(const QByteArray& fontFile, int index) {
    return charactersOfBlob(memoryBlob(fontFile).get(), index);
}

QString featureCaption(const OpenTypeFeature& feature) {
    const QString tag = QString::fromLatin1(feature.tag);
    return feature.name.isEmpty() ? tag : tag + QStringLiteral(" — ") + feature.name;
}
