#include "RegisteredFeatures.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

// The number of a numbered feature ("ss07", "cv42"): the two digits after its prefix, from 1.
std::optional<int> numberAfter(const QByteArray& tag, std::string_view prefix) {
    if (tag.size() != 4 || !tag.startsWith(QByteArray(prefix.data(), qsizetype(prefix.size()))))
        return std::nullopt;
    const char tens = tag[2];
    const char units = tag[3];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return std::nullopt;
    const int number = (tens - '0') * 10 + (units - '0');
    if (number == 0)
        return std::nullopt;
    return number;
}

std::optional<int> stylisticSet(const QByteArray& tag) {
    const std::optional<int> number = numberAfter(tag, "ss");
    return number && *number <= 20 ? number : std::nullopt;
}

std::optional<int> characterVariant(const QByteArray& tag) {
    return numberAfter(tag, "cv");
}

// The names of the registered features a user meets in Latin, Greek, Cyrillic, CJK and the
// complex scripts, in the words of French typography.
const QHash<QByteArray, QString>& frenchNames() {
    static const QHash<QByteArray, QString> names = {
        {"aalt", QStringLiteral("Toutes les variantes")},
        {"abvf", QStringLiteral("Formes suscrites")},
        {"abvm", QStringLiteral("Placement des signes suscrits")},
        {"abvs", QStringLiteral("Substitutions suscrites")},
        {"afrc", QStringLiteral("Fractions superposées")},
        {"akhn", QStringLiteral("Akhand")},
        {"blwf", QStringLiteral("Formes souscrites")},
        {"blwm", QStringLiteral("Placement des signes souscrits")},
        {"blws", QStringLiteral("Substitutions souscrites")},
        {"c2pc", QStringLiteral("Capitales en petites capitales réduites")},
        {"c2sc", QStringLiteral("Capitales en petites capitales")},
        {"calt", QStringLiteral("Variantes contextuelles")},
        {"case", QStringLiteral("Formes sensibles à la casse")},
        {"ccmp", QStringLiteral("Composition des glyphes")},
        {"cfar", QStringLiteral("Formes conjointes après ro")},
        {"cjct", QStringLiteral("Formes conjointes")},
        {"clig", QStringLiteral("Ligatures contextuelles")},
        {"cpct", QStringLiteral("Ponctuation centrée")},
        {"cpsp", QStringLiteral("Espacement des capitales")},
        {"cswh", QStringLiteral("Lettres ornées contextuelles")},
        {"curs", QStringLiteral("Attache cursive")},
        {"dist", QStringLiteral("Distances")},
        {"dlig", QStringLiteral("Ligatures conditionnelles")},
        {"dnom", QStringLiteral("Dénominateurs")},
        {"dtls", QStringLiteral("Formes sans point")},
        {"expt", QStringLiteral("Formes expertes")},
        {"falt", QStringLiteral("Variantes de fin de ligne")},
        {"fin2", QStringLiteral("Formes finales 2")},
        {"fin3", QStringLiteral("Formes finales 3")},
        {"fina", QStringLiteral("Formes finales")},
        {"flac", QStringLiteral("Accents aplatis")},
        {"frac", QStringLiteral("Fractions")},
        {"fwid", QStringLiteral("Pleine chasse")},
        {"half", QStringLiteral("Demi-formes")},
        {"haln", QStringLiteral("Formes halant")},
        {"halt", QStringLiteral("Demi-chasse alternative")},
        {"hist", QStringLiteral("Formes historiques")},
        {"hkna", QStringLiteral("Kana horizontaux")},
        {"hlig", QStringLiteral("Ligatures historiques")},
        {"hwid", QStringLiteral("Demi-chasse")},
        {"init", QStringLiteral("Formes initiales")},
        {"isol", QStringLiteral("Formes isolées")},
        {"ital", QStringLiteral("Italiques")},
        {"jalt", QStringLiteral("Variantes de justification")},
        {"jp04", QStringLiteral("Formes JIS 2004")},
        {"jp78", QStringLiteral("Formes JIS 78")},
        {"jp83", QStringLiteral("Formes JIS 83")},
        {"jp90", QStringLiteral("Formes JIS 90")},
        {"kern", QStringLiteral("Crénage")},
        {"liga", QStringLiteral("Ligatures standard")},
        {"ljmo", QStringLiteral("Jamos initiaux")},
        {"lnum", QStringLiteral("Chiffres alignés")},
        {"locl", QStringLiteral("Formes locales")},
        {"ltra", QStringLiteral("Variantes de gauche à droite")},
        {"ltrm", QStringLiteral("Formes miroir de gauche à droite")},
        {"mark", QStringLiteral("Placement des diacritiques")},
        {"med2", QStringLiteral("Formes médianes 2")},
        {"medi", QStringLiteral("Formes médianes")},
        {"mgrk", QStringLiteral("Grec mathématique")},
        {"mkmk", QStringLiteral("Placement des diacritiques entre eux")},
        {"mset", QStringLiteral("Placement des diacritiques par substitution")},
        {"nalt", QStringLiteral("Variantes d’annotation")},
        {"nlck", QStringLiteral("Formes NLC")},
        {"nukt", QStringLiteral("Formes nukta")},
        {"numr", QStringLiteral("Numérateurs")},
        {"onum", QStringLiteral("Chiffres elzéviriens")},
        {"opbd", QStringLiteral("Marges optiques")},
        {"ordn", QStringLiteral("Ordinaux")},
        {"ornm", QStringLiteral("Ornements")},
        {"palt", QStringLiteral("Chasse proportionnelle alternative")},
        {"pcap", QStringLiteral("Petites capitales réduites")},
        {"pkna", QStringLiteral("Kana proportionnels")},
        {"pnum", QStringLiteral("Chiffres proportionnels")},
        {"pref", QStringLiteral("Formes préposées")},
        {"pres", QStringLiteral("Substitutions préposées")},
        {"pstf", QStringLiteral("Formes postposées")},
        {"psts", QStringLiteral("Substitutions postposées")},
        {"pwid", QStringLiteral("Chasse proportionnelle")},
        {"qwid", QStringLiteral("Quart de chasse")},
        {"rand", QStringLiteral("Variantes aléatoires")},
        {"rclt", QStringLiteral("Variantes contextuelles obligatoires")},
        {"rkrf", QStringLiteral("Formes rakar")},
        {"rlig", QStringLiteral("Ligatures obligatoires")},
        {"rphf", QStringLiteral("Formes reph")},
        {"rtla", QStringLiteral("Variantes de droite à gauche")},
        {"rtlm", QStringLiteral("Formes miroir de droite à gauche")},
        {"ruby", QStringLiteral("Formes ruby")},
        {"rvrn", QStringLiteral("Variantes de variation obligatoires")},
        {"salt", QStringLiteral("Variantes stylistiques")},
        {"sinf", QStringLiteral("Indices scientifiques")},
        {"size", QStringLiteral("Taille optique")},
        {"smcp", QStringLiteral("Petites capitales")},
        {"smpl", QStringLiteral("Formes simplifiées")},
        {"ssty", QStringLiteral("Styles de script mathématique")},
        {"stch", QStringLiteral("Décomposition pour l’étirement")},
        {"subs", QStringLiteral("Indices")},
        {"sups", QStringLiteral("Exposants")},
        {"swsh", QStringLiteral("Lettres ornées")},
        {"titl", QStringLiteral("Variantes de titrage")},
        {"tjmo", QStringLiteral("Jamos finaux")},
        {"tnam", QStringLiteral("Formes des noms traditionnels")},
        {"tnum", QStringLiteral("Chiffres tabulaires")},
        {"trad", QStringLiteral("Formes traditionnelles")},
        {"twid", QStringLiteral("Tiers de chasse")},
        {"unic", QStringLiteral("Monocasse")},
        {"valt", QStringLiteral("Variantes verticales alternatives")},
        {"vatu", QStringLiteral("Formes vattu")},
        {"vert", QStringLiteral("Formes verticales")},
        {"vhal", QStringLiteral("Demi-chasse verticale alternative")},
        {"vjmo", QStringLiteral("Jamos médians")},
        {"vkna", QStringLiteral("Kana verticaux")},
        {"vkrn", QStringLiteral("Crénage vertical")},
        {"vpal", QStringLiteral("Chasse proportionnelle verticale alternative")},
        {"vrt2", QStringLiteral("Variantes verticales et rotation")},
        {"vrtr", QStringLiteral("Variantes verticales pour la rotation")},
        {"zero", QStringLiteral("Zéro barré")},
    };
    return names;
}

// The features HarfBuzz's shapers apply unless told otherwise. Every script: rvrn (first, for a
// variable font's instance), ccmp, locl, rlig, the marks' placement (abvm, blwm, mark, mkmk) and,
// in horizontal text, calt, clig, curs, dist, kern, liga and rclt; ltra and ltrm in left-to-right
// text, rtla and rtlm in right-to-left text. The scripts' own shapers add the joining forms of
// Arabic, Syriac and Mongolian (isol, init, medi, fina, med2, fin2, fin3, stch, mset), the basic
// and presentation forms of the Indic, Khmer, Myanmar and Universal shapers (nukt, akhn, rphf,
// rkrf, pref, blwf, abvf, half, pstf, vatu, cjct, cfar, pres, abvs, blws, psts, haln) and Hangul's
// jamo forms (ljmo, vjmo, tjmo). Features HarfBuzz applies only to some characters of their own
// accord (frac, numr and dnom around a fraction slash; vert in vertical text) are left out: a
// horizontal sample without them shows them off.
constexpr std::string_view defaultFeatures[] = {
    "abvf", "abvm", "abvs", "akhn", "blwf", "blwm", "blws", "calt", "ccmp", "cfar", "cjct", "clig",
    "curs", "dist", "fin2", "fin3", "fina", "half", "haln", "init", "isol", "kern", "liga", "ljmo",
    "locl", "ltra", "ltrm", "mark", "med2", "medi", "mkmk", "mset", "nukt", "pref", "pres", "pstf",
    "psts", "rclt", "rkrf", "rlig", "rphf", "rtla", "rtlm", "rvrn", "stch", "vatu",
};
// Looked up by binary search.
static_assert(std::is_sorted(std::begin(defaultFeatures), std::end(defaultFeatures)));

} // namespace

QString registeredFeatureName(const QByteArray& tag) {
    if (const std::optional<int> set = stylisticSet(tag))
        return QStringLiteral("Jeu stylistique %1").arg(*set);
    if (const std::optional<int> variant = characterVariant(tag))
        return QStringLiteral("Variante de caractère %1").arg(*variant);
    return frenchNames().value(tag);
}

bool appliedByDefault(const QByteArray& tag) {
    const std::string_view wanted(tag.constData(), size_t(tag.size()));
    return std::binary_search(std::begin(defaultFeatures), std::end(defaultFeatures), wanted);
}

bool takesAlternateNumber(const QByteArray& tag) {
    return tag == "salt" || tag == "aalt" || characterVariant(tag).has_value();
}
