#pragma once

#include "QtFontFaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What a face of a font file tells of itself: who made it, under which licence, which version,
// what it covers and offers. Free of widgets: the details window and the command line show it.
struct FaceDetails {
    QString family; // the font list's name
    QString style;
    QString file;
    int index = 0;  // in its file, without fontconfig's named-instance bits
    QString format; // fontconfig's: "TrueType", "CFF", "Type 1", "PCF"...
    QString version;
    QString designer;
    QString manufacturer;
    QString copyright;
    QString licence;
    QString licenceAddress;
    std::optional<int> glyphCount;
    std::optional<int> characterCount; // of its Unicode cmap subtable, the full one where there
    QStringList languages;             // fontconfig's codes, sorted
    QStringList features;              // GSUB and GPOS tags, each once, sorted
    QStringList axes;                  // "wght 100:400:900"
    QStringList instances;             // the named instances' names
    QStringList otherFaces;            // the family's other faces: "Bold — /path/file.ttf"
};

// The details of a face, the list's family name given. A name record comes as the font gives
// it in English (chosenNameRecord()); Type 1, PCF and BDF faces give what their own headers hold;
// each text is on one line (each run of line breaks becomes a space). A field the face does not
// give, or a file that cannot be read, leaves it empty.
FaceDetails readFaceDetails(const FontFaceFile& face, const QString& family);

// One line of the details: its French key ("Version") and its value.
struct DetailField {
    QString key;
    QString value;
};

// The fields in the order they are shown and printed: Famille, Style, Fichier, Index, Format,
// Version, Concepteur, Fabricant, Copyright, Licence, Adresse de la licence, Glyphes,
// Caractères, Langues, Fonctionnalités, Axes. Lists are comma-separated.
QList<DetailField> detailFields(const FaceDetails& details);

// The fields as lines "Clé : valeur", each ended by a line break: what glyphora --info prints.
QString detailLines(const FaceDetails& details);

// A text on one line: each run of line breaks becomes one space.
QString onOneLine(const QString& text);
