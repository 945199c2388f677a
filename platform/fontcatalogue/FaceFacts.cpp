#include "FamilyFilter.h"

#include "CatalogueText.h"
#include "FontCatalogue.h"
#include "FontFiles.h"
#include "FontconfigHandles.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <fontconfig/fontconfig.h>
#include <optional>

namespace {

// What fontconfig knows of a face. The file's name and the character and language sets belong to
// the font set read.
struct FaceRecord {
    const FcCharSet* characters = nullptr;
    const FcLangSet* languages = nullptr;
    const char* file = nullptr;
    int index = 0;
    // fontconfig gives a spacing only to faces it found fixed by their glyphs' widths; for the
    // others the file's PostScript table tells, read when first asked: most faces are never
    // asked, and opening every file would cost ten times fontconfig's listing.
    mutable std::optional<bool> fixedWidth;

    bool isFixedWidth() const {
        if (!fixedWidth)
            fixedWidth = fontFileFixedPitch(QByteArray::fromRawData(file, qstrlen(file)), index)
                             .value_or(false);
        return *fixedWidth;
    }
};

// fontconfig's spacing of a face with every glyph as wide, or each one or two widths.
bool isFixedSpacing(int spacing) {
    return spacing == FC_MONO || spacing == FC_DUAL;
}

bool faceMaps(const FaceRecord& face, const QList<char32_t>& codePoints) {
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [&](char32_t c) { return FcCharSetHasChar(face.characters, c); });
}

bool faceDraws(const FaceRecord& face, const SampleCharacter& character) {
    return faceMaps(face, character.codePoints) ||
           (!character.composed.isEmpty() && faceMaps(face, character.composed));
}

constexpr int styleCount = 4;

// A sample made ready for asking of many faces: its characters of one code point in a set that a
// face's set is compared with at once, the others (letters with marks) each apart.
struct PreparedSample {
    explicit PreparedSample(const QString& sample)
        : sample(sample), characters(sampleCharacters(sample)) {
        for (const SampleCharacter& character : characters)
            if (character.codePoints.size() == 1 && character.composed.isEmpty()) {
                if (!singles)
                    singles.reset(FcCharSetCreate());
                FcCharSetAddChar(singles.get(), character.codePoints.first());
            } else
                clusters.append(character);
    }

    bool asksNothing() const { return characters.isEmpty(); }

    bool drawnBy(const FaceRecord& face) const {
        if (singles && !FcCharSetIsSubset(singles.get(), face.characters))
            return false;
        return std::all_of(clusters.begin(), clusters.end(),
                           [&](const SampleCharacter& c) { return faceDraws(face, c); });
    }

    // The code points of the characters the face does not draw that it lacks, each once, in the
    // order they first come; every code point when no face is known.
    QList<char32_t> lackedBy(const FaceRecord* face) const {
        QList<char32_t> lacked;
        if (face && drawnBy(*face))
            return lacked;
        QSet<char32_t> seen;
        for (const SampleCharacter& character : characters)
            if (!face || !faceDraws(*face, character))
                for (const char32_t codePoint : character.codePoints)
                    if ((!face || !FcCharSetHasChar(face->characters, codePoint)) &&
                        !seen.contains(codePoint)) {
                        seen.insert(codePoint);
                        lacked.append(codePoint);
                    }
        return lacked;
    }

    QString sample;
    QList<SampleCharacter> characters;
    CharSetHandle singles;
    QList<SampleCharacter> clusters;
};

// A filter made ready for asking of many entries: its name part folded, its sample prepared, its
// languages in a set.
struct PreparedFilter {
    explicit PreparedFilter(const FamilyFilter& filter)
        : filter(filter), namePart(withoutCaseAndAccents(filter.namePart)), sample(filter.sample) {
        if (!filter.languages.isEmpty()) {
            languages.reset(FcLangSetCreate());
            for (const QString& code : filter.languages)
                FcLangSetAdd(languages.get(),
                             reinterpret_cast<const FcChar8*>(code.toUtf8().constData()));
        }
    }

    bool needsFace() const { return !sample.asksNothing() || languages || filter.fixedWidthOnly; }

    // The spacing last: it may have to read the face's file.
    bool passes(const FaceRecord& face) const {
        if (languages && !FcLangSetContains(face.languages, languages.get()))
            return false;
        return sample.drawnBy(face) && (!filter.fixedWidthOnly || face.isFixedWidth());
    }

    FamilyFilter filter;
    QString namePart;
    PreparedSample sample;
    LangSetHandle languages;
};

// What is known of an entry of the font list, found when first asked.
struct EntryFacts {
    std::optional<QString> foldedName;
    // By style: not looked up yet, or the face (null when no face of fontconfig's draws it).
    std::array<std::optional<const FaceRecord*>, styleCount> faces;
};

} // namespace

struct FaceFacts::Data {
    FontSetHandle fonts;
    QHash<FontFaceFile, FaceRecord> faces;
    mutable QHash<QString, EntryFacts> entries;
    mutable std::unique_ptr<PreparedFilter> lastFilter;
    mutable std::unique_ptr<PreparedSample> lastSample;

    const QString& foldedName(const QString& entry) const {
        std::optional<QString>& name = entries[entry].foldedName;
        if (!name)
            name = withoutCaseAndAccents(entry);
        return *name;
    }

    const FaceRecord* face(const QString& entry, TFontStyles style) const {
        std::optional<const FaceRecord*>& face = entries[entry].faces[style.toInt() % styleCount];
        if (!face) {
            const std::optional<FontFaceFile> file = rowFace(entry, style);
            const auto found = file ? faces.constFind(*file) : faces.constEnd();
            face = found == faces.constEnd() ? nullptr : &*found;
        }
        return *face;
    }

    bool passes(const QString& entry, const PreparedFilter& filter) const {
        if (!filter.namePart.isEmpty() && !foldedName(entry).contains(filter.namePart))
            return false;
        if (!filter.needsFace())
            return true;
        const FaceRecord* record = face(entry, filter.filter.style);
        return record && filter.passes(*record);
    }

    // The last filter and sample asked for, prepared once for the many entries asked of next.
    const PreparedFilter& prepared(const FamilyFilter& filter) const {
        if (!lastFilter || !(lastFilter->filter == filter))
            lastFilter = std::make_unique<PreparedFilter>(filter);
        return *lastFilter;
    }

    const PreparedSample& prepared(const QString& sample) const {
        if (!lastSample || lastSample->sample != sample)
            lastSample = std::make_unique<PreparedSample>(sample);
        return *lastSample;
    }
};

FaceFacts::FaceFacts() : m_data(std::make_unique<Data>()) {}

FaceFacts::~FaceFacts() = default;

std::shared_ptr<const FaceFacts> FaceFacts::readInstalled() {
    std::shared_ptr<FaceFacts> facts(new FaceFacts);
    FcPattern* any = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, FC_LANG, FC_SPACING, nullptr);
    facts->m_data->fonts.reset(FcFontList(nullptr, any, objects));
    FcObjectSetDestroy(objects);
    FcPatternDestroy(any);
    const FcFontSet* fonts = facts->m_data->fonts.get();
    if (!fonts)
        return facts;
    QHash<FontFaceFile, FaceRecord>& faces = facts->m_data->faces;
    faces.reserve(fonts->nfont);
    for (int i = 0; i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FaceRecord record;
        FcCharSet* characters = nullptr;
        FcLangSet* languages = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
            FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        record.characters = characters;
        record.languages = languages;
        record.file = reinterpret_cast<const char*>(file);
        record.index = index;
        int spacing = 0;
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch)
            record.fixedWidth = isFixedSpacing(spacing);
        // The key shares the font set's copy of the name, which lives as long as the facts.
        faces.insert(
            FontFaceFile{QByteArray::fromRawData(record.file, qstrlen(record.file)), index},
            record);
    }
    return facts;
}

bool FaceFacts::passes(const QString& entry, const FamilyFilter& filter) const {
    return m_data->passes(entry, m_data->prepared(filter));
}

QList<bool> FaceFacts::passing(const QStringList& entries, const FamilyFilter& filter) const {
    const PreparedFilter& prepared = m_data->prepared(filter);
    QList<bool> passing;
    passing.reserve(entries.size());
    for (const QString& entry : entries)
        passing.append(m_data->passes(entry, prepared));
    return passing;
}

QList<char32_t> FaceFacts::lackedCharacters(const QString& entry, const QString& sample,
                                            TFontStyles style) const {
    return m_data->prepared(sample).lackedBy(m_data->face(entry, style));
}

int FaceFacts::missingCharacters(const QString& entry, const QString& sample,
                                 TFontStyles style) const {
    return int(lackedCharacters(entry, sample, style).size());
}

QList<int> FaceFacts::missingCounts(const QStringList& entries, const QString& sample,
                                    TFontStyles style) const {
    const PreparedSample& prepared = m_data->prepared(sample);
    QList<int> counts;
    counts.reserve(entries.size());
    for (const QString& entry : entries)
        counts.append(int(prepared.lackedBy(m_data->face(entry, style)).size()));
    return counts;
}

qsizetype FaceFacts::faceCount() const {
    return m_data->faces.size();
}

bool FaceFacts::maps(const QString& entry, TFontStyles style, char32_t character) const {
    const FaceRecord* face = m_data->face(entry, style);
    return face && FcCharSetHasChar(face->characters, character);
}
