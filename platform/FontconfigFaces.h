#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A face of a font file as fontconfig lists it: the file and fontconfig's index in it.
struct FontFaceFile {
    QByteArray path;
    int index = 0;
    friend bool operator==(const FontFaceFile&, const FontFaceFile&) = default;
};

// Starts building, on a thread of its own, the index of fontconfig's fonts that the functions
// below look faces up in, so that it is ready by the first lookup (which otherwise builds it).
// Call it once Qt's font database is populated.
void prepareFontFaceIndex();

// The faces Qt 6.4 may load for a family name (as QFontDatabase::families() gives it, "Family
// [Foundry]" included) at a weight (QFont::Weight) and slant, found the way Qt's font database
// finds them: fontconfig's fonts registered by Qt's rules, Qt's scoring of families, foundries and
// styles, and the family's substitutes (QFont::substitutes()) when no family answers to the name.
// Qt decides between equally good faces by the order in which it registered them, which follows
// a listing this does not make; all of them are returned then, and Qt loads one of them. Empty
// when Qt would not load a scalable face of a listed font: bitmap faces, Qt's own generic
// families, names that neither a family nor a substitute answers to.
std::optional<QList<FontFaceFile>> fontFacesQtMayLoad(const QString& family, int weight,
                                                      bool italic);

// The one face Qt loads, found the same way but in Qt's order of registration, which takes a
// listing of the family's fonts from fontconfig: for when the faces above differ.
std::optional<FontFaceFile> fontFaceQtLoads(const QString& family, int weight, bool italic);

// The installed family fontconfig chooses for one of Qt's generic families ("Sans Serif", "Serif",
// "Monospace"), the one Qt draws such a font with; empty for any other name.
std::optional<QString> installedFamilyForGeneric(const QString& family);

// How many faces fontconfig lists: what a table of every installed font's faces should hold.
qsizetype installedFontFaceCount();
