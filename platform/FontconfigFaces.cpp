#include "FontconfigFaces.h"

#include <QFont>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Qt 6.4 keeps its own database of the fonts fontconfig lists and matches every QFont request
// against it; no API tells which file a request ends in without loading the font. What of
// that database a request looks at is rebuilt here from fontconfig's fonts, registered by Qt's
// rules, and Qt's matching is run on it.
//
// Qt registers fonts in the order of a listing (FcFontList) whose order comes from hashes inside
// fontconfig. That order only matters when two styles tie or one style is registered twice; such
// families are registered again from the very listing Qt makes, restricted to the family.

namespace {

// What Qt keys a style by. Qt stores the weight in 10 bits and the stretch in 12 signed bits.
struct StyleKey {
    int weight = QFont::Normal;
    QFont::Style style = QFont::StyleNormal;
    int stretch = 0;
};

// Qt compares stretches only when both sides name one.
bool sameStyleKey(const StyleKey& a, const StyleKey& b) {
    return a.weight == b.weight && a.style == b.style &&
           (a.stretch == 0 || b.stretch == 0 || a.stretch == b.stretch);
}

// Qt's distance between a requested style and an installed one: weights in tenths, stretches,
// and a large step between upright and slanted (a small one between italic and oblique).
int styleDistance(const StyleKey& request, const StyleKey& style) {
    int distance = qAbs((request.weight - style.weight) / 10);
    if (request.stretch != 0 && style.stretch != 0)
        distance += qAbs(request.stretch - style.stretch);
    if (request.style != style.style)
        distance += request.style != QFont::StyleNormal && style.style != QFont::StyleNormal
                        ? 0x0001
                        : 0x1000;
    return distance;
}

// Qt's score for a foundry whose best style is not the requested one; an exact style scores 0.
constexpr unsigned styleMismatchScore = 0x2000;
// Qt stops looking at further families once one scores below this.
constexpr unsigned goodEnoughScore = 10;
constexpr quint16 smoothlyScalableSize = 0xffff;

// Qt maps fontconfig's weights piecewise linearly onto its own, so that each named weight of one
// lands on the same named weight of the other.
int qtWeightFromFontconfig(int fcWeight) {
    struct Point {
        int fontconfig;
        int qt;
    };
    static constexpr std::array<Point, 10> points{{{FC_WEIGHT_THIN, QFont::Thin},
                                                   {FC_WEIGHT_ULTRALIGHT, QFont::ExtraLight},
                                                   {FC_WEIGHT_LIGHT, QFont::Light},
                                                   {FC_WEIGHT_NORMAL, QFont::Normal},
                                                   {FC_WEIGHT_MEDIUM, QFont::Medium},
                                                   {FC_WEIGHT_DEMIBOLD, QFont::DemiBold},
                                                   {FC_WEIGHT_BOLD, QFont::Bold},
                                                   {FC_WEIGHT_ULTRABOLD, QFont::ExtraBold},
                                                   {FC_WEIGHT_BLACK, QFont::Black},
                                                   {FC_WEIGHT_ULTRABLACK, 1000}}};
    if (fcWeight <= points.front().fontconfig)
        return points.front().qt;
    for (size_t i = 1; i < points.size(); ++i) {
        const Point low = points[i - 1];
        const Point high = points[i];
        if (fcWeight <= high.fontconfig)
            return low.qt + (fcWeight - low.fontconfig) * (high.qt - low.qt) /
                                (high.fontconfig - low.fontconfig);
    }
    return points.back().qt;
}

QFont::Style qtStyleFromSlant(int slant) {
    if (slant == FC_SLANT_ITALIC)
        return QFont::StyleItalic;
    if (slant == FC_SLANT_OBLIQUE)
        return QFont::StyleOblique;
    return QFont::StyleNormal;
}

// Qt clamps fontconfig's width into [1, 4000] and keeps it in 12 signed bits, where the widest
// values wrap round.
int qtStretchFromWidth(int width) {
    const int clamped = qBound(1, width, 4000);
    return ((clamped + 2048) & 0xfff) - 2048;
}

int integerOr(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

const char* stringAt(FcPattern* pattern, const char* object, int position) {
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, position, &value) == FcResultMatch
               ? reinterpret_cast<const char*>(value)
               : nullptr;
}

bool sameText(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// A family name as Qt compares names, ignoring case: folded, with a hash. ASCII names, nearly all
// of them, are folded in place; others go through QString's case folding.
class FoldedName {
public:
    explicit FoldedName(QByteArrayView utf8) {
        for (char c : utf8) {
            if (uchar(c) >= 0x80) {
                assign(QString::fromUtf8(utf8).toCaseFolded().toUtf8());
                return;
            }
            m_bytes.append(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
        hashBytes();
    }
    explicit FoldedName(const char* utf8) : FoldedName(QByteArrayView(utf8)) {}
    explicit FoldedName(const QString& name) {
        for (QChar c : name) {
            if (c.unicode() >= 0x80) {
                assign(name.toCaseFolded().toUtf8());
                return;
            }
            const char ascii = char(c.unicode());
            m_bytes.append(ascii >= 'A' && ascii <= 'Z' ? char(ascii - 'A' + 'a') : ascii);
        }
        hashBytes();
    }

    quint64 hash() const { return m_hash; }
    // Whether a name folds to this one.
    bool matches(const char* utf8) const {
        qsizetype i = 0;
        for (; utf8[i]; ++i) {
            const uchar c = uchar(utf8[i]);
            if (c >= 0x80)
                return FoldedName(utf8) == *this;
            if (i >= m_bytes.size() || m_bytes[i] != (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c))
                return false;
        }
        return i == m_bytes.size();
    }
    friend bool operator==(const FoldedName& a, const FoldedName& b) {
        return a.m_hash == b.m_hash && a.m_bytes.size() == b.m_bytes.size() &&
               std::memcmp(a.m_bytes.data(), b.m_bytes.data(), size_t(a.m_bytes.size())) == 0;
    }

private:
    void assign(const QByteArray& folded) {
        m_bytes.clear();
        m_bytes.append(folded.constData(), folded.size());
        hashBytes();
    }
    // 64-bit FNV-1a.
    void hashBytes() {
        m_hash = 0xcbf29ce484222325;
        for (char c : m_bytes)
            m_hash = (m_hash ^ uchar(c)) * 0x100000001b3;
    }

    QVarLengthArray<char, 64> m_bytes;
    quint64 m_hash = 0;
};

// ---- Listing: fontconfig's values in the order FcFontList gives them to Qt.

using Names = QVarLengthArray<const char*, 8>;

// The leading string values of an object, found once rather than once for each value.
Names values(FcPattern* pattern, const char* object) {
    Names names;
    FcPatternIter iterator;
    if (!FcPatternFindIter(pattern, &iterator, object))
        return names;
    const int count = FcPatternIterValueCount(pattern, &iterator);
    for (int k = 0; k < count; ++k) {
        FcValue value;
        if (FcPatternIterGetValue(pattern, &iterator, k, &value, nullptr) != FcResultMatch ||
            value.type != FcTypeString)
            break;
        names.append(reinterpret_cast<const char*>(value.u.s));
    }
    return names;
}

bool endsLanguagePart(FcChar8 c) {
    return c == '-' || c == '\0';
}

// How two language tags compare, as fontconfig compares them when it lists fonts; fontconfig does
// not export this. "und" (undetermined) equals nothing until more of a tag follows it.
FcLangResult compareLanguages(const FcChar8* a, const FcChar8* b) {
    const FcChar8* start = a;
    bool undetermined = FcToLower(a[0]) == 'u' && FcToLower(a[1]) == 'n' &&
                        FcToLower(a[2]) == 'd' && endsLanguagePart(a[3]);
    FcLangResult result = FcLangDifferentLang;
    for (;;) {
        const FcChar8 c = FcToLower(*a++);
        const FcChar8 d = FcToLower(*b++);
        if (c != d) {
            if (!undetermined && endsLanguagePart(c) && endsLanguagePart(d))
                result = FcLangDifferentTerritory;
            return result;
        }
        if (!c)
            return undetermined ? result : FcLangEqual;
        if (c == '-' || c == '_') {
            undetermined = false;
            result = FcLangDifferentTerritory;
        }
        if (undetermined && a - start == 4)
            undetermined = false;
    }
}

// Which value of a pattern's family or style names FcFontList puts first: the one in the default
// language, else one in a language of another country, else English.
qsizetype preferredLanguageIndex(const Names& languages, const FcChar8* language) {
    qsizetype otherCountry = -1;
    qsizetype english = -1;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const auto value = reinterpret_cast<const FcChar8*>(languages[i]);
        const FcLangResult result = compareLanguages(value, language);
        if (result == FcLangEqual)
            return i;
        if (result == FcLangDifferentCountry && otherCountry < 0)
            otherCountry = i;
        if (english < 0 &&
            compareLanguages(value, reinterpret_cast<const FcChar8*>("en")) == FcLangEqual)
            english = i;
    }
    return otherCountry > 0 ? otherCountry : english > 0 ? english : 0;
}

void bringToFront(Names& names, qsizetype preferred) {
    if (preferred > 0 && preferred < names.size())
        std::rotate(names.begin(), names.begin() + preferred, names.begin() + preferred + 1);
}

const FcChar8* defaultLanguage() {
    static const FcChar8* language = [] {
        FcStrList* languages = FcStrListCreate(FcGetDefaultLangs());
        const FcChar8* first = languages ? FcStrListNext(languages) : nullptr;
        FcStrListDone(languages);
        return first ? first : reinterpret_cast<const FcChar8*>("en");
    }();
    return language;
}

struct ListedNames {
    Names families;
    Names languages;
    Names styles;
};

ListedNames listedNames(FcPattern* pattern) {
    ListedNames listed{values(pattern, FC_FAMILY), {}, values(pattern, FC_STYLE)};
    // The languages matter only to patterns with several names.
    if (listed.families.size() > 1 || listed.styles.size() > 1) {
        listed.languages = values(pattern, FC_FAMILYLANG);
        const qsizetype family = preferredLanguageIndex(listed.languages, defaultLanguage());
        bringToFront(listed.families, family);
        bringToFront(listed.languages, family);
        bringToFront(listed.styles,
                     preferredLanguageIndex(values(pattern, FC_STYLELANG), defaultLanguage()));
    }
    return listed;
}

// The names Qt registers a pattern under: its first family, the further ones that are
// subfamilies (in the first name's language, with a style of their own), and as aliases of the
// first the others.
// Patterns from fontconfig's font sets have their names reordered first, as FcFontList would;
// patterns FcFontList gave are already in that order.
template <class OnFamily, class OnAlias>
void forEachRegistration(FcPattern* pattern, bool reorder, OnFamily&& onFamily, OnAlias&& onAlias) {
    const ListedNames listed =
        reorder ? listedNames(pattern)
                : ListedNames{values(pattern, FC_FAMILY), values(pattern, FC_FAMILYLANG),
                              values(pattern, FC_STYLE)};
    if (listed.families.isEmpty())
        return;
    const char* style = listed.styles.value(0);
    const char* language = listed.languages.value(0);
    onFamily(listed.families[0], style);
    for (qsizetype k = 1; k < listed.families.size(); ++k) {
        const char* otherStyle = k < listed.styles.size() ? listed.styles[k] : style;
        const char* otherLanguage = k < listed.languages.size() ? listed.languages[k] : language;
        if (sameText(language, otherLanguage) && !sameText(otherStyle, style))
            onFamily(listed.families[k], otherStyle);
        else
            onAlias(listed.families[0], listed.families[k]);
    }
}

// The face a pattern names. Patterns of fontconfig's font sets live as long as the index holds
// the configuration, so their file names need no copy; those of a listing do.
FontFaceFile faceOf(FcPattern* pattern, bool copyName) {
    const char* file = stringAt(pattern, FC_FILE, 0);
    if (!file)
        return {};
    return {copyName ? QByteArray(file)
                     : QByteArray::fromRawData(file, qsizetype(std::strlen(file))),
            integerOr(pattern, FC_INDEX, 0)};
}

StyleKey styleKeyOf(FcPattern* pattern) {
    return {qtWeightFromFontconfig(integerOr(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR)),
            qtStyleFromSlant(integerOr(pattern, FC_SLANT, FC_SLANT_ROMAN)),
            qtStretchFromWidth(integerOr(pattern, FC_WIDTH, FC_WIDTH_NORMAL))};
}

bool isScalable(FcPattern* pattern) {
    FcBool scalable = FcTrue;
    return FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) != FcResultMatch ||
           scalable != FcFalse;
}

// ---- Qt's database, for the families one request looks at.

struct Style {
    StyleKey key;
    QString name;
    bool smoothlyScalable = false;
    // Each size of the style holds the face registered for it last.
    std::vector<std::pair<quint16, FontFaceFile>> sizes;

    bool onlySmoothlyScalable() const {
        return smoothlyScalable && sizes.size() == 1 && sizes.front().first == smoothlyScalableSize;
    }
};

struct Foundry {
    QString name;
    std::vector<Style> styles;
};

struct Family {
    QString name;
    std::vector<Foundry> foundries;
    // Whether registering in another order could have given another family: a style registered
    // twice, or a font without foundry joining another foundry.
    bool orderMatters = false;
};

// Registers a font under a family the way Qt does.
void registerFont(Family& family, FcPattern* pattern, const char* styleName) {
    const bool scalable = isScalable(pattern);
    double pixelSize = 0;
    if (!scalable)
        FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixelSize);
    const StyleKey key = styleKeyOf(pattern);
    const char* foundryName = stringAt(pattern, FC_FOUNDRY, 0);
    const QString foundryText = foundryName ? QString::fromLatin1(foundryName) : QString();
    const QString style = styleName ? QString::fromUtf8(styleName) : QString();
    const FontFaceFile face = faceOf(pattern, true);

    // A font without foundry joins the family's only foundry, whatever its name.
    Foundry* foundry = nullptr;
    if (foundryText.isNull() && family.foundries.size() == 1) {
        foundry = &family.foundries.front();
        family.orderMatters |= !foundry->name.isEmpty();
    }
    for (Foundry& f : family.foundries)
        if (!foundry && f.name.compare(foundryText, Qt::CaseInsensitive) == 0)
            foundry = &f;
    if (!foundry)
        foundry = &family.foundries.emplace_back(Foundry{foundryText, {}});

    // Styles are found by name when both sides have one, by key otherwise; the first font of a
    // style gives its key.
    Style* found = nullptr;
    for (Style& s : foundry->styles) {
        const bool byName = !style.isEmpty() && !s.name.isEmpty();
        if (byName ? s.name == style : sameStyleKey(s.key, key)) {
            found = &s;
            family.orderMatters = true;
            break;
        }
    }
    if (!found)
        found = &foundry->styles.emplace_back(Style{key, style, false, {}});
    found->smoothlyScalable = scalable;

    const quint16 size = scalable ? smoothlyScalableSize : quint16(int(pixelSize));
    auto slot = std::find_if(found->sizes.begin(), found->sizes.end(),
                             [&](const auto& s) { return s.first == size; });
    if (slot == found->sizes.end())
        found->sizes.emplace_back(size, face);
    else
        slot->second = face;
}

// Qt's "Family [Foundry]" notation.
void splitFoundry(const QString& name, QString& foundry, QString& family) {
    qsizetype open = name.indexOf(u'[');
    const qsizetype close = name.lastIndexOf(u']');
    if (open >= 0 && close >= 0 && open < close) {
        foundry = name.mid(open + 1, close - open - 1);
        if (open > 0 && name[open - 1] == u' ')
            --open;
        family = name.left(open);
    } else {
        foundry.clear();
        family = name;
    }
}

// The outcome of Qt's matching on the families a name answers to: the style chosen, and whether
// Qt's order of registration decided between equals.
struct Match {
    const Style* style = nullptr;
    bool tie = false;
    // Bitmap strikes enter Qt's size matching, which is not followed here.
    bool bitmaps = false;
};

// Qt's first style at the least distance.
const Style* nearestStyle(const Foundry& foundry, const StyleKey& request, bool& tie) {
    const Style* nearest = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (const Style& style : foundry.styles) {
        const int d = styleDistance(request, style.key);
        if (d < distance) {
            nearest = &style;
            distance = d;
            tie = false;
        } else if (d == distance) {
            tie = true;
        }
    }
    return nearest;
}

// Qt's first foundry whose nearest style scores below the score to beat.
unsigned bestFoundry(const Family& family, const QString& foundryName, const StyleKey& request,
                     unsigned scoreToBeat, Match& match) {
    unsigned score = scoreToBeat;
    for (const Foundry& foundry : family.foundries) {
        if (!foundryName.isEmpty() && foundry.name.compare(foundryName, Qt::CaseInsensitive) != 0)
            continue;
        bool tie = false;
        const Style* style = nearestStyle(foundry, request, tie);
        if (!style || !style->onlySmoothlyScalable()) {
            match.bitmaps = true;
            return score;
        }
        const unsigned styleScore = sameStyleKey(request, style->key) ? 0 : styleMismatchScore;
        if (styleScore < score) {
            score = styleScore;
            match.style = style;
            match.tie = tie;
        } else if (styleScore == score && match.style) {
            match.tie = true;
        }
    }
    return score;
}

// Qt's match over the families a name answers to, given in Qt's order: sorted by name.
Match matchFamilies(const std::vector<const Family*>& families, const QString& foundryName,
                    const StyleKey& request) {
    unsigned score = std::numeric_limits<unsigned>::max();
    Match best;
    for (const Family* family : families) {
        Match test;
        unsigned familyScore = bestFoundry(*family, foundryName, request, score, test);
        // A foundry that is not there lets any foundry of the family answer.
        if (!test.style && !test.bitmaps && !foundryName.isEmpty())
            familyScore = bestFoundry(*family, QString(), request, score, test);
        if (test.bitmaps)
            return test;
        if (familyScore < score) {
            score = familyScore;
            best = test;
        } else if (familyScore == score && test.style) {
            best.tie = true;
        }
        if (familyScore < goodEnoughScore)
            break;
    }
    return best;
}

// Qt adds these families itself, with no file behind them, for fontconfig's generic families.
struct QtGenericFamily {
    QLatin1StringView qtName;
    const char* fontconfigName;
};
constexpr std::array<QtGenericFamily, 3> qtGenericFamilies{
    {{QLatin1StringView("Serif"), "serif"},
     {QLatin1StringView("Sans Serif"), "sans-serif"},
     {QLatin1StringView("Monospace"), "monospace"}}};

const QtGenericFamily* qtGenericFamily(const QString& name) {
    for (const QtGenericFamily& generic : qtGenericFamilies)
        if (name.size() == generic.qtName.size() &&
            name.compare(generic.qtName, Qt::CaseInsensitive) == 0)
            return &generic;
    return nullptr;
}

bool isQtGenericFamily(const QString& name) {
    return qtGenericFamily(name) != nullptr;
}

// The properties Qt lists fontconfig's fonts with; the same ones give the same order.
FcObjectSet* qtListingProperties() {
    static FcObjectSet* properties =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE, FC_INDEX,
                         FC_LANG, FC_CHARSET, FC_FOUNDRY, FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH,
                         FC_FAMILYLANG, FC_CAPABILITY, static_cast<char*>(nullptr));
    return properties;
}

// A pattern registered under a family name, as the index keeps it.
// What a request needs of the pattern is taken along, so that requests are answered without going
// back to fontconfig's data, spread over megabytes of its cache.
constexpr size_t noRegistration = std::numeric_limits<size_t>::max();

struct Registration {
    quint64 hash;
    const char* family;
    const char* style;
    const char* foundry;
    StyleKey key;
    FontFaceFile face;
    bool scalable;
    // The next registration, in fontconfig's order, of a name with the same hash.
    size_t nextSameHash = noRegistration;
};

using Registrations = QVarLengthArray<const Registration*, 4>;
using FamilyNames = QVarLengthArray<const char*, 2>;

// ---- The quick way: Qt's matching on fontconfig's own order, where the order changes nothing.

struct StyleGroup {
    const char* name;
    StyleKey key;
    QVarLengthArray<const Registration*, 2> registrations;
};

struct FoundryGroup {
    const char* name;
    QVarLengthArray<StyleGroup, 8> styles;
};

// What the quick way found: the faces, or that only Qt's order can tell, or that Qt would go
// through bitmap sizes.
struct QuickChoice {
    enum class Outcome { Faces, NeedsQtOrder, Bitmaps };
    Outcome outcome = Outcome::Faces;
    QVarLengthArray<const Registration*, 4> faces;
};

bool sameFoundry(const char* a, const char* b) {
    return QLatin1StringView(a).compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

// Groups a family's fonts into foundries and styles as Qt does. Empty when the grouping depends
// on the order of registration: fonts without foundry or style name, or one style name with two
// keys.
std::optional<QVarLengthArray<FoundryGroup, 2>> groupFamily(const Registrations& registrations,
                                                            bool& bitmaps) {
    QVarLengthArray<FoundryGroup, 2> foundries;
    for (const Registration* registration : registrations) {
        const char* foundryName = registration->foundry;
        if (!foundryName || !registration->style || !*registration->style)
            return {};
        bitmaps |= !registration->scalable;
        auto foundry = std::find_if(foundries.begin(), foundries.end(), [&](const FoundryGroup& f) {
            return sameFoundry(f.name, foundryName);
        });
        if (foundry == foundries.end()) {
            foundries.append({foundryName, {}});
            foundry = foundries.end() - 1;
        }
        const StyleKey key = registration->key;
        auto style =
            std::find_if(foundry->styles.begin(), foundry->styles.end(), [&](const StyleGroup& s) {
                return std::strcmp(s.name, registration->style) == 0;
            });
        if (style == foundry->styles.end()) {
            foundry->styles.append({registration->style, key, {registration}});
        } else if (style->key.weight == key.weight && style->key.style == key.style &&
                   style->key.stretch == key.stretch) {
            style->registrations.append(registration);
        } else {
            return {};
        }
    }
    return foundries;
}

struct FoundryScore {
    unsigned score;
    QVarLengthArray<const Registration*, 4> faces;
};

// The styles of a foundry at the least distance, and their score. Empty when they score
// differently: then Qt's order picks the score too.
std::optional<FoundryScore> nearestStyles(const FoundryGroup& foundry, const StyleKey& request) {
    int nearest = std::numeric_limits<int>::max();
    for (const StyleGroup& style : foundry.styles)
        nearest = qMin(nearest, styleDistance(request, style.key));
    std::optional<FoundryScore> result;
    for (const StyleGroup& style : foundry.styles) {
        if (styleDistance(request, style.key) != nearest)
            continue;
        const unsigned score = sameStyleKey(request, style.key) ? 0 : styleMismatchScore;
        if (result && result->score != score)
            return {};
        if (!result)
            result = FoundryScore{score, {}};
        result->faces.append(style.registrations.constData(), style.registrations.size());
    }
    return result;
}

QuickChoice quickChoice(const Registrations& registrations, const QString& foundryName,
                        const StyleKey& request) {
    // A family of one font offers Qt nothing else to choose.
    if (registrations.size() == 1 && foundryName.isEmpty()) {
        if (!registrations.front()->scalable)
            return {QuickChoice::Outcome::Bitmaps, {}};
        return {QuickChoice::Outcome::Faces, {registrations.front()}};
    }
    bool bitmaps = false;
    const auto foundries = groupFamily(registrations, bitmaps);
    if (!foundries)
        return {QuickChoice::Outcome::NeedsQtOrder, {}};
    if (bitmaps)
        return {QuickChoice::Outcome::Bitmaps, {}};
    const bool named =
        std::any_of(foundries->begin(), foundries->end(), [&](const FoundryGroup& f) {
            return foundryName.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0;
        });
    std::optional<FoundryScore> best;
    for (const FoundryGroup& foundry : *foundries) {
        // A foundry that is not there lets any foundry of the family answer.
        if (named && foundryName.compare(QLatin1StringView(foundry.name), Qt::CaseInsensitive))
            continue;
        const std::optional<FoundryScore> choice = nearestStyles(foundry, request);
        if (!choice)
            return {QuickChoice::Outcome::NeedsQtOrder, {}};
        if (!best || choice->score < best->score)
            best = choice;
        else if (choice->score == best->score)
            best->faces.append(choice->faces.constData(), choice->faces.size());
    }
    QuickChoice quick;
    if (best)
        quick.faces = best->faces;
    return quick;
}

// ---- Qt's order: the family registered again from Qt's listing, restricted to the family.

// A request as the cache of Qt's order keeps it: the name, and the weight and slant in one.
using RequestKey = QPair<QString, int>;

RequestKey requestKeyOf(const QString& name, const StyleKey& request) {
    return {name, request.weight * 4 + int(request.style)};
}

// Every font fontconfig lists, by the family names Qt registers it under, in fontconfig's order.
class FontconfigIndex {
public:
    FontconfigIndex();
    ~FontconfigIndex() { FcConfigDestroy(m_config); }
    FontconfigIndex(const FontconfigIndex&) = delete;
    FontconfigIndex& operator=(const FontconfigIndex&) = delete;

    // The index, waiting for its build, which starts here unless prepare() started it.
    static FontconfigIndex& instance();
    // Starts building the index on a thread of its own, once.
    static void prepare();

    std::optional<QList<FontFaceFile>> facesMayLoad(const QString& name, const StyleKey& request);
    std::optional<FontFaceFile> faceLoaded(const QString& name, const StyleKey& request);

private:
    static std::future<std::unique_ptr<FontconfigIndex>>& build() {
        static std::future<std::unique_ptr<FontconfigIndex>> pending;
        return pending;
    }

    // A request resolved: the family name that answers (after substitution), its foundry, and
    // what answers to it.
    struct Target {
        QString family;
        QString foundry;
        Registrations registrations;
        FamilyNames aliasOwners;
    };
    std::optional<Target> answeringTarget(const QString& name) const;
    Registrations registrations(const FoldedName& name) const;
    FamilyNames aliasOwners(const FoldedName& name) const;
    std::optional<QList<FontFaceFile>> quickFaces(const Target& target,
                                                  const StyleKey& request) const;
    std::optional<FontFaceFile> faceInQtOrder(const Target& target, const StyleKey& request) const;
    Family familyInQtOrder(const QString& familyName) const;

    // Held so that the patterns stay valid even if fontconfig loads a new configuration.
    FcConfig* m_config;
    // In fontconfig's order, chained by hash from the first of each hash: one probe finds a
    // family.
    std::vector<Registration> m_registrations;
    QHash<quint64, size_t> m_firstRegistration;
    // For each alias, the family it is an alias of; sorted by the alias's hash.
    std::vector<std::pair<quint64, const char*>> m_aliases;
    QHash<RequestKey, std::optional<FontFaceFile>> m_loaded;
};

FontconfigIndex::FontconfigIndex() : m_config(FcConfigReference(nullptr)) {
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* fonts = FcConfigGetFonts(m_config, set);
        if (fonts)
            m_registrations.reserve(m_registrations.size() + size_t(fonts->nfont) * 2);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcPattern* pattern = fonts->fonts[i];
            forEachRegistration(
                pattern, true,
                [&](const char* family, const char* style) {
                    m_registrations.push_back(
                        {FoldedName(family).hash(), family, style, stringAt(pattern, FC_FOUNDRY, 0),
                         styleKeyOf(pattern), faceOf(pattern, false), isScalable(pattern)});
                },
                [&](const char* owner, const char* alias) {
                    const FoldedName aliasName(alias);
                    if (!(aliasName == FoldedName(owner)))
                        m_aliases.emplace_back(aliasName.hash(), owner);
                });
        }
    }
    m_firstRegistration.reserve(qsizetype(m_registrations.size()));
    for (size_t i = m_registrations.size(); i-- > 0;) {
        auto first = m_firstRegistration.find(m_registrations[i].hash);
        if (first == m_firstRegistration.end())
            first = m_firstRegistration.insert(m_registrations[i].hash, noRegistration);
        m_registrations[i].nextSameHash = std::exchange(*first, i);
    }
    std::stable_sort(m_aliases.begin(), m_aliases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void FontconfigIndex::prepare() {
    static std::once_flag started;
    std::call_once(started, [] {
        build() =
            std::async(std::launch::async, [] { return std::make_unique<FontconfigIndex>(); });
    });
}

FontconfigIndex& FontconfigIndex::instance() {
    static const std::unique_ptr<FontconfigIndex> index = [] {
        prepare();
        return build().get();
    }();
    return *index;
}

Registrations FontconfigIndex::registrations(const FoldedName& name) const {
    Registrations found;
    const auto first = m_firstRegistration.constFind(name.hash());
    if (first == m_firstRegistration.constEnd())
        return found;
    for (size_t i = *first; i != noRegistration; i = m_registrations[i].nextSameHash)
        if (name.matches(m_registrations[i].family))
            found.append(&m_registrations[i]);
    return found;
}

FamilyNames FontconfigIndex::aliasOwners(const FoldedName& name) const {
    FamilyNames owners;
    auto at = std::lower_bound(m_aliases.begin(), m_aliases.end(), name.hash(),
                               [](const auto& alias, quint64 hash) { return alias.first < hash; });
    for (; at != m_aliases.end() && at->first == name.hash(); ++at)
        owners.append(at->second);
    return owners;
}

// Qt reads "Family [Foundry]"; when no family answers to the name, Qt goes through the name's
// substitutes in order and takes the first that one answers to.
std::optional<FontconfigIndex::Target> FontconfigIndex::answeringTarget(const QString& name) const {
    Target target;
    splitFoundry(name, target.foundry, target.family);
    if (isQtGenericFamily(target.family))
        return {};
    const auto answers = [&](Target& candidate) {
        const FoldedName folded(candidate.family);
        candidate.registrations = registrations(folded);
        candidate.aliasOwners = aliasOwners(folded);
        return !candidate.registrations.empty() || !candidate.aliasOwners.empty();
    };
    if (answers(target))
        return target;
    for (const QString& substitute : QFont::substitutes(target.family)) {
        Target substituted{substitute, QString(), {}, {}};
        if (!isQtGenericFamily(substitute) && answers(substituted))
            return substituted;
    }
    return {};
}

std::optional<QList<FontFaceFile>> FontconfigIndex::quickFaces(const Target& target,
                                                               const StyleKey& request) const {
    // A family answering to the name as an alias joins the match: only in Qt's order.
    if (!target.aliasOwners.empty())
        return QList<FontFaceFile>{};
    const QuickChoice quick = quickChoice(target.registrations, target.foundry, request);
    if (quick.outcome == QuickChoice::Outcome::Bitmaps)
        return {};
    QList<FontFaceFile> faces;
    if (quick.outcome == QuickChoice::Outcome::Faces)
        for (const Registration* registration : quick.faces)
            if (!faces.contains(registration->face))
                faces.append(registration->face);
    return faces;
}

Family FontconfigIndex::familyInQtOrder(const QString& familyName) const {
    Family family{familyName, {}, false};
    const QByteArray name = familyName.toUtf8();
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcFontSet* listed = FcFontList(m_config, query, qtListingProperties());
    FcPatternDestroy(query);
    const FoldedName folded(familyName);
    bool first = true;
    for (int i = 0; listed && i < listed->nfont; ++i)
        forEachRegistration(
            listed->fonts[i], false,
            [&](const char* registered, const char* style) {
                if (!(FoldedName(registered) == folded))
                    return;
                // Qt keeps the spelling the family was first registered under.
                if (std::exchange(first, false))
                    family.name = QString::fromUtf8(registered);
                registerFont(family, listed->fonts[i], style);
            },
            [](const char*, const char*) {});
    if (listed)
        FcFontSetDestroy(listed);
    return family;
}

std::optional<FontFaceFile> FontconfigIndex::faceInQtOrder(const Target& target,
                                                           const StyleKey& request) const {
    std::vector<Family> families;
    if (!target.registrations.empty())
        families.push_back(familyInQtOrder(target.family));
    for (const char* owner : target.aliasOwners)
        if (std::none_of(families.begin(), families.end(), [&](const Family& family) {
                return FoldedName(family.name) == FoldedName(owner);
            }))
            families.push_back(familyInQtOrder(QString::fromUtf8(owner)));
    std::sort(families.begin(), families.end(), [](const Family& a, const Family& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    std::vector<const Family*> order;
    for (const Family& family : families)
        order.push_back(&family);
    const Match match = matchFamilies(order, target.foundry, request);
    if (match.bitmaps || !match.style || match.style->sizes.front().second.path.isEmpty())
        return {};
    return match.style->sizes.front().second;
}

std::optional<QList<FontFaceFile>> FontconfigIndex::facesMayLoad(const QString& name,
                                                                 const StyleKey& request) {
    const std::optional<Target> target = answeringTarget(name);
    if (!target)
        return {};
    const std::optional<QList<FontFaceFile>> faces = quickFaces(*target, request);
    if (!faces || !faces->isEmpty())
        return faces;
    const std::optional<FontFaceFile> face = faceLoaded(name, request);
    return face ? std::optional(QList<FontFaceFile>{*face}) : std::nullopt;
}

std::optional<FontFaceFile> FontconfigIndex::faceLoaded(const QString& name,
                                                        const StyleKey& request) {
    const RequestKey key = requestKeyOf(name, request);
    if (const auto known = m_loaded.constFind(key); known != m_loaded.constEnd())
        return *known;
    const std::optional<Target> target = answeringTarget(name);
    const std::optional<FontFaceFile> face =
        target ? faceInQtOrder(*target, request) : std::nullopt;
    m_loaded.insert(key, face);
    return face;
}

StyleKey requestKey(int weight, bool italic) {
    // Qt prefers the normal width when a request names none.
    return {weight, italic ? QFont::StyleItalic : QFont::StyleNormal, QFont::Unstretched};
}

} // namespace

std::optional<QList<FontFaceFile>> fontFacesQtMayLoad(const QString& family, int weight,
                                                      bool italic) {
    return FontconfigIndex::instance().facesMayLoad(family, requestKey(weight, italic));
}

std::optional<FontFaceFile> fontFaceQtLoads(const QString& family, int weight, bool italic) {
    return FontconfigIndex::instance().faceLoaded(family, requestKey(weight, italic));
}

std::optional<QString> installedFamilyForGeneric(const QString& family) {
    const QtGenericFamily* generic = qtGenericFamily(family);
    if (!generic)
        return {};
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
    const char* name = listedNames(match).families.value(0);
    std::optional<QString> chosen;
    if (name)
        chosen = QString::fromUtf8(name);
    FcPatternDestroy(match);
    return chosen;
}

qsizetype installedFontFaceCount() {
    qsizetype count = 0;
    for (FcSetName set : {FcSetSystem, FcSetApplication})
        if (const FcFontSet* fonts = FcConfigGetFonts(nullptr, set))
            count += fonts->nfont;
    return count;
}

void prepareFontFaceIndex() {
    FontconfigIndex::prepare();
}
