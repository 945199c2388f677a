#include "QtFontFaces.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QVarLengthArray>
#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>

// No API of Qt tells which font file a QFont ends in without loading the font, and loading every
// installed family costs a fill hundreds of times what reading a few tables of its file does. So
// this reads Qt's own font database, private to each Qt release: Qt's families, aliases, foundries
// and styles in Qt's own order, each style holding the file Qt loads. Only Qt's choice among them
// is done here, by Qt's rules. The build includes this only for the Qt releases it was checked
// against (CMakeLists.txt), and a run uses it only on the very release it was built with.
// Reading the database again is a call of every Qt 6 release's database.
#include <QtGui/private/qfontdatabase_p.h>
#ifdef GLYPHORA_READS_QT_FONT_DATABASE
#include <QtGui/private/qfreetypefontdatabase_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#endif

#ifdef GLYPHORA_READS_QT_FONT_DATABASE

namespace {

// Qt's own families for fontconfig's generic ones, which have no file of their own.
struct GenericFamily {
    QLatin1StringView qtName;
    const char* fontconfigName;
};
constexpr GenericFamily genericFamilies[] = {{QLatin1StringView("Serif"), "serif"},
                                             {QLatin1StringView("Sans Serif"), "sans-serif"},
                                             {QLatin1StringView("Monospace"), "monospace"}};

const GenericFamily* genericFamily(const QString& name) {
    for (const GenericFamily& generic : genericFamilies)
        if (name.compare(generic.qtName, Qt::CaseInsensitive) == 0)
            return &generic;
    return nullptr;
}

// Whether the platform's fonts are FreeType's, whose styles hold the FontFile read by fileOf():
// fontconfig's database is one of them, another platform's might not be.
bool fontsAreFreeTypes() {
    const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration && dynamic_cast<QFreeTypeFontDatabase*>(integration->fontDatabase());
}

// Qt's font database, when this run may read it; says once on standard error when it may not.
QFontDatabasePrivate* readableDatabase() {
    static const bool sameRelease = [] {
        if (std::strcmp(qVersion(), QT_VERSION_STR) == 0)
            return true;
        std::fprintf(stderr,
                     "Glyphora: built with Qt %s but running on Qt %s, whose font database it "
                     "cannot read: rows are measured by loading each font, which is slower\n",
                     QT_VERSION_STR, qVersion());
        return false;
    }();
    if (!sameRelease || !QGuiApplicationPrivate::platformIntegration())
        return nullptr;
    static const bool freeType = [] {
        if (fontsAreFreeTypes())
            return true;
        std::fprintf(stderr, "Glyphora: this platform's fonts are not read through FreeType: "
                             "rows are measured by loading each font, which is slower\n");
        return false;
    }();
    return freeType ? QFontDatabasePrivate::ensureFontDatabase() : nullptr;
}

// A family name compared as Qt compares family names, ignoring case, without a folded copy.
struct CaselessName {
    QString name;
    friend bool operator==(const CaselessName& a, const CaselessName& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
    }
};

size_t qHash(const CaselessName& key, size_t seed = 0) {
    for (QChar c : key.name)
        seed = seed * 31 + c.toCaseFolded().unicode();
    return seed;
}

// Qt's families by every name they answer to (their own and their aliases), each name's families
// in Qt's order. Qt itself compares a request with every family in turn, which a fill of
// thousands of families cannot afford.
class FamilyIndex {
public:
    using Families = QVarLengthArray<int, 1>;

    const Families* answering(const QFontDatabasePrivate& database, const QString& name) {
        if (database.families != m_families || database.count != m_count || m_stale)
            rebuild(database);
        const auto found = m_byName.constFind(CaselessName{name});
        return found == m_byName.constEnd() ? nullptr : &*found;
    }

    // Qt's next database may take the place of the last one, with as many families.
    void forget() { m_stale = true; }

private:
    void rebuild(const QFontDatabasePrivate& database) {
        m_stale = false;
        m_families = database.families;
        m_count = database.count;
        m_byName.clear();
        m_byName.reserve(database.count);
        for (int i = 0; i < database.count; ++i) {
            add(database.families[i]->name, i);
            for (const QString& alias : database.families[i]->aliases)
                add(alias, i);
        }
    }

    void add(const QString& name, int family) {
        Families& families = m_byName[CaselessName{name}];
        if (families.isEmpty() || families.back() != family)
            families.append(family);
    }

    QtFontFamily** m_families = nullptr;
    int m_count = -1;
    bool m_stale = false;
    QHash<CaselessName, Families> m_byName;
};

FamilyIndex& familyIndex() {
    static FamilyIndex index;
    return index;
}

// The families a request's name answers to, or else those of its first substitute that has any;
// and the foundry it names.
struct Answer {
    const FamilyIndex::Families* families = nullptr;
    QString foundry;
};

Answer answering(const QFontDatabasePrivate& database, const QString& name) {
    Answer answer;
    QString family;
    QFontDatabasePrivate::parseFontName(name, answer.foundry, family);
    answer.families = familyIndex().answering(database, family);
    if (answer.families)
        return answer;
    answer.foundry.clear();
    for (const QString& substitute : QFont::substitutes(family))
        if ((answer.families = familyIndex().answering(database, substitute)))
            break;
    return answer;
}

// Qt's distance from a requested style to an installed one: weights in tenths, stretches, and a
// large step between upright and slanted (a small one between italic and oblique).
int styleDistance(const QtFontStyle::Key& request, const QtFontStyle::Key& style) {
    int distance = qAbs((int(request.weight) - int(style.weight)) / 10);
    if (request.stretch != 0 && style.stretch != 0)
        distance += qAbs(request.stretch - style.stretch);
    if (request.style != style.style)
        distance += request.style != QFont::StyleNormal && style.style != QFont::StyleNormal
                        ? 0x0001
                        : 0x1000;
    return distance;
}

// Qt's first style of a foundry at the least distance.
const QtFontStyle* nearestStyle(const QtFontFoundry& foundry, const QtFontStyle::Key& request) {
    const QtFontStyle* nearest = nullptr;
    int distance = 0;
    for (int i = 0; i < foundry.count; ++i) {
        const int d = styleDistance(request, foundry.styles[i]->key);
        if (!nearest || d < distance) {
            nearest = foundry.styles[i];
            distance = d;
        }
    }
    return nearest;
}

// Qt's size of a smoothly scalable style.
constexpr unsigned short smoothlyScalableSize = 0xffff;

// A style of bitmap strikes makes Qt choose among sizes, which is not followed here.
bool onlySmoothlyScalable(const QtFontStyle& style) {
    return style.smoothScalable && style.count == 1 &&
           style.pixelSizes[0].pixelSize == smoothlyScalableSize;
}

// The best style so far, by Qt's score: 0 for the requested style, Qt's style mismatch for any
// other; a later one replaces it only when it scores lower.
struct Choice {
    const QtFontStyle* style = nullptr;
    unsigned score = ~0u;
    bool bitmaps = false;
};
constexpr unsigned styleMismatchScore = 0x2000;
// Qt looks at no further family once one scores below this.
constexpr unsigned goodEnoughScore = 10;

// Qt's pass over a family's foundries (the named one only, when a name is given).
bool improvedByFoundries(const QtFontFamily& family, const QString& foundryName,
                         const QtFontStyle::Key& request, Choice& choice) {
    bool improved = false;
    for (int i = 0; i < family.count && !choice.bitmaps; ++i) {
        const QtFontFoundry& foundry = *family.foundries[i];
        if (!foundryName.isEmpty() && foundry.name.compare(foundryName, Qt::CaseInsensitive) != 0)
            continue;
        const QtFontStyle* style = nearestStyle(foundry, request);
        if (!style)
            continue;
        choice.bitmaps = !onlySmoothlyScalable(*style);
        const unsigned score = style->key == request ? 0 : styleMismatchScore;
        if (!choice.bitmaps && score < choice.score) {
            choice = {style, score, false};
            improved = true;
        }
    }
    return improved;
}

const QtFontStyle* chosenStyle(QFontDatabasePrivate& database, const Answer& answer,
                               const QtFontStyle::Key& request) {
    Choice choice;
    for (int index : *answer.families) {
        QtFontFamily& family = *database.families[index];
        family.ensurePopulated();
        // A named foundry that gives nothing better lets any foundry of the family answer.
        if (!improvedByFoundries(family, answer.foundry, request, choice) &&
            !answer.foundry.isEmpty())
            improvedByFoundries(family, QString(), request, choice);
        if (choice.bitmaps)
            return nullptr;
        if (choice.score < goodEnoughScore)
            break;
    }
    return choice.style;
}

std::optional<FontFaceFile> fileOf(const QtFontStyle& style) {
    const auto* file = static_cast<const FontFile*>(style.pixelSizes[0].handle);
    // Qt's generic families have no file, fonts added from memory no name.
    if (!file || file->fileName.isEmpty())
        return {};
    return FontFaceFile{QFile::encodeName(file->fileName), file->indexValue};
}

} // namespace

std::optional<FontFaceFile> fontFaceQtLoads(const QString& family, int weight, bool italic) {
    QFontDatabasePrivate* database = readableDatabase();
    if (!database)
        return {};
    const Answer answer = answering(*database, family);
    if (!answer.families)
        return {};
    QtFontStyle::Key request;
    request.weight = uint(weight);
    request.style = italic ? QFont::StyleItalic : QFont::StyleNormal;
    // Qt prefers the normal width when a request names none.
    request.stretch = QFont::Unstretched;
    const QtFontStyle* style = chosenStyle(*database, answer, request);
    return style ? fileOf(*style) : std::nullopt;
}

qsizetype installedFontFaceCount() {
    const QFontDatabasePrivate* database = readableDatabase();
    qsizetype count = 0;
    for (int i = 0; database && i < database->count; ++i)
        for (int j = 0; j < database->families[i]->count; ++j)
            count += database->families[i]->foundries[j]->count;
    return count;
}

namespace {

// The name of the family of Qt's that a face is registered under, among the family names given.
std::optional<QString> familyHolding(const QFontDatabasePrivate& database,
                                     const QList<QString>& names, const FontFaceFile& face) {
    for (const QString& name : names) {
        const FamilyIndex::Families* families = familyIndex().answering(database, name);
        for (int index : families ? *families : FamilyIndex::Families()) {
            const QtFontFamily& family = *database.families[index];
            for (int i = 0; i < family.count; ++i)
                for (int j = 0; j < family.foundries[i]->count; ++j) {
                    const QtFontStyle& style = *family.foundries[i]->styles[j];
                    if (style.count > 0 && fileOf(style) == face)
                        return family.name;
                }
        }
    }
    return {};
}

} // namespace

std::optional<QString> installedFamilyForGeneric(const QString& family) {
    const GenericFamily* generic = genericFamily(family);
    const QFontDatabasePrivate* database = readableDatabase();
    if (!generic || !database)
        return {};
    // What fontconfig draws the generic family with, as Qt asks it.
    FcPattern* request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(generic->fontconfigName));
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    if (!match)
        return {};
    FcChar8* file = nullptr;
    int index = 0;
    QList<QString> names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
    std::optional<QString> chosen;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        chosen = familyHolding(*database, names,
                               {QByteArray(reinterpret_cast<const char*>(file)), index});
    }
    FcPatternDestroy(match);
    return chosen;
}

#else // A Qt whose font database this was not checked against: Qt is always asked.

std::optional<FontFaceFile> fontFaceQtLoads(const QString&, int, bool) {
    static const bool told = [] {
        std::fprintf(stderr,
                     "Glyphora: built with Qt %s, whose font database it does not read: rows are "
                     "measured by loading each font, which is slower\n",
                     QT_VERSION_STR);
        return true;
    }();
    Q_UNUSED(told);
    return {};
}

qsizetype installedFontFaceCount() {
    return 0;
}

std::optional<QString> installedFamilyForGeneric(const QString&) {
    return {};
}

#endif

void readQtFontDatabaseAgain() {
#ifdef GLYPHORA_READS_QT_FONT_DATABASE
    familyIndex().forget();
#endif
    QFontDatabasePrivate::instance()->invalidate();
}
