#pragma once

#include "Fonts.h"
#include "QtFontFaces.h"

#include <QSet>
#include <QStringList>
#include <optional>

// What the program knows of the installed fonts, asked alike by the font list, the specimen sheet
// and the command line: the families, as the list shows them, and the faces they are drawn with.

// The installed font list as the font list shows it: the entry "Default" and every family name,
// sorted ascending ignoring letter case by the user's locale collation. While the list is built, a
// name equal (ignoring case) to the one added just before it is skipped; a name that comes back
// later stays as a second entry. A pure function of the enumerated names.
QStringList buildInstalledFontList(const QStringList& enumeratedFamilies);

// The font list of opened fonts, built as the installed one without the entry "Default": the
// enumerated names (foundries aside) that a name of the opened faces answers to, ignoring case.
QStringList buildOpenedFontList(const QStringList& enumeratedFamilies,
                                const QSet<QString>& foldedOpenedNames);

// The enumerated names with each family that several foundries provide, which Qt names once per
// foundry as "Family [Foundry]", given once by its plain name, where its first name stood. Qt
// draws the plain name with the foundry it prefers.
QStringList withoutFoundries(const QStringList& enumeratedFamilies);

// The installed families as Qt enumerates them, without fontconfig's generic aliases ("Serif",
// "Sans Serif", "Monospace"), which name no installed family, and without private families.
QStringList enumerateInstalledFamilies();

// The installed font list of the fonts installed now.
QStringList installedFontList();

// The face of a file that an entry of the list is drawn with in a style, in its row and in its
// sample on the specimen sheet: "Default" stands for the interface face. Empty when Qt draws it
// with no face of a file it tells (see fontFaceQtLoads()).
std::optional<FontFaceFile> rowFace(const QString& entry, TFontStyles style);
