/*
 * Lists installed families for the font list: Qt's families without its generic aliases and
 * private families, plus "Default". The result is sorted without case by the locale's collation.
 */
#include "Screen.h"

#include "Fonts.h"

#include <QCollator>
#include <QFontDatabase>
#include <algorithm>

TScreen* Screen = nullptr;

QStringList buildInstalledFontList(const QStringList& enumeratedFamilies) {
    QStringList fonts{defaultFaceEntry};
    // A name is dropped only when it equals the one just before it. Only adjacent duplicates go,
    // including a "default" family right after the entry.
    for (const QString& family : enumeratedFamilies)
        if (family.compare(fonts.back(), Qt::CaseInsensitive) != 0)
            fonts.append(family);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names the collator counts equal keep their order.
    std::stable_sort(fonts.begin(), fonts.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return fonts;
}

QStringList enumerateInstalledFamilies() {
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
