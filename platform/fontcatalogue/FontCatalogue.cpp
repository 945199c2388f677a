/*
 * Turns Qt's enumerated family names into the entries the font list shows. Names that several
 * foundries qualify collapse to one plain name. While the list is built, a name equal, ignoring
 * case, to the one just added is dropped, and the rest is sorted by the locale's case-insensitive
 * collation. The installed list starts from defaultFaceEntry; the opened list keeps only names
 * whose case-folded form is among the opened ones.
 */
#include "FontCatalogue.h"

#include <QCollator>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

QStringList withoutFoundries(const QStringList& enumeratedFamilies) {
    // Qt qualifies a family by foundry only when several foundries provide it, so a name is taken
    // as qualified only if another name shares its plain name.
    static const QRegularExpression qualified(QStringLiteral(R"(^(.*) \[[^\[\]]*\]$)"));
    QHash<QString, int> namesSharing;
    QList<QString> plainNames;
    plainNames.reserve(enumeratedFamilies.size());
    for (const QString& family : enumeratedFamilies) {
        // Most names end otherwise, and need no matching.
        const QRegularExpressionMatch match =
            family.endsWith(u']') ? qualified.match(family) : QRegularExpressionMatch();
        plainNames.append(match.hasMatch() ? match.captured(1) : QString());
        if (match.hasMatch())
            ++namesSharing[plainNames.back()];
    }
    // A plain name enumerated beside a single qualified one also counts. With "Foo" and "Foo [X]",
    // "Foo" reaches 2, and both give the one entry "Foo".
    for (const QString& family : enumeratedFamilies)
        if (namesSharing.contains(family))
            ++namesSharing[family];
    QStringList families;
    QSet<QString> listed;
    // Example: "Noto [A]", "Noto [B]", "Arial" give plain names "Noto", "Noto" and a null one, so
    // "Noto" counts 2 and the result is "Noto", "Arial". A lone "Bar [Y]" counts 1 and stays as it
    // is.
    for (qsizetype i = 0; i < enumeratedFamilies.size(); ++i) {
        // A null plain name marks a family that was not qualified.
        const QString& plain = plainNames[i].isNull() ? enumeratedFamilies[i] : plainNames[i];
        if (namesSharing.value(plain) < 2)
            families.append(enumeratedFamilies[i]);
        else if (!listed.contains(plain)) {
            listed.insert(plain);
            families.append(plain);
        }
    }
    return families;
}

namespace {

// The list of the families after the entries given, each family once, sorted.
QStringList buildFontList(QStringList fonts, const QStringList& families) {
    // Only the last name added is compared, so the skipping depends on the input order. The seeded
    // "Default" entry also drops a first family named "default" in any case.
    for (const QString& family : families)
        if (fonts.isEmpty() || family.compare(fonts.back(), Qt::CaseInsensitive) != 0)
            fonts.append(family);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps names that collate equal in the order they were added.
    std::stable_sort(fonts.begin(), fonts.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return fonts;
}

} // namespace

QStringList buildInstalledFontList(const QStringList& enumeratedFamilies) {
    return buildFontList({defaultFaceEntry}, withoutFoundries(enumeratedFamilies));
}

QStringList buildOpenedFontList(const QStringList& enumeratedFamilies,
                                const QSet<QString>& foldedOpenedNames) {
    QStringList opened;
    for (const QString& family : withoutFoundries(enumeratedFamilies))
        if (foldedOpenedNames.contains(family.toCaseFolded()))
            opened.append(family);
    return buildFontList({}, opened);
}

QStringList enumerateInstalledFamilies() {
    // Matched with exact case, so only these exact spellings are left out.
    static const QStringList genericAliases{QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
                                            QStringLiteral("Monospace")};
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!genericAliases.contains(family) && !QFontDatabase::isPrivateFamily(family))
            families.append(family);
    return families;
}

QStringList installedFontList() {
    return buildInstalledFontList(enumerateInstalledFamilies());
}

std::optional<FontFaceFile> rowFace(const QString& entry, TFontStyles style) {
    return fontFaceFileFor(entry, style);
}
