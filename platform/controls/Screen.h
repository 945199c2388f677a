#pragma once

#include <QStringList>

// The installed font list as the font list shows it: the entry "Default" and every family name,
// sorted ascending ignoring letter case by the user's locale collation. While the list is built, a
// name equal (ignoring case) to the one added just before it is skipped; a name that comes back
// later stays as a second entry. A pure function of the enumerated names.
QStringList buildInstalledFontList(const QStringList& enumeratedFamilies);

// The enumerated names with each family that several foundries provide, which Qt names once per
// foundry as "Family [Foundry]", given once by its plain name, where its first name stood. Qt
// draws the plain name with the foundry it prefers.
QStringList withoutFoundries(const QStringList& enumeratedFamilies);

// The installed families as Qt enumerates them, without fontconfig's generic aliases ("Serif",
// "Sans Serif", "Monospace"), which name no installed family, and without private families.
QStringList enumerateInstalledFamilies();

QStringList installedFontList();

// The screen object: the installed font list, built once when the program starts.
struct TScreen {
    explicit TScreen(QStringList fonts) : Fonts(std::move(fonts)) {}
    const QStringList Fonts;
};

extern TScreen* Screen;
