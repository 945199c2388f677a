#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <optional>

// A face of a font file: the file and the index Qt loads it with.
struct FontFaceFile {
    QByteArray path;
    int index = 0;
    friend bool operator==(const FontFaceFile&, const FontFaceFile&) = default;
    friend size_t qHash(const FontFaceFile& face, size_t seed = 0) {
        return qHashMulti(seed, face.path, face.index);
    }
};

// The face of a font file that Qt loads for a family name (as QFontDatabase::families() gives it,
// "Family [Foundry]" included) at a weight (QFont::Weight) and slant, found in Qt's own font
// database by Qt's own rules: the families answering to the name or, when none does, to its first
// substitute that one answers to, and among them the first best foundry and style. Empty when Qt
// would load no face of a file for it (bitmap strikes, Qt's generic families, names nothing
// answers to, fonts added from memory), and on a Qt release this lookup was not checked against:
// Qt must then be asked itself.
std::optional<FontFaceFile> fontFaceQtLoads(const QString& family, int weight, bool italic);

// The installed family that fontconfig chooses for one of Qt's generic families ("Sans Serif",
// "Serif", "Monospace"), the one Qt draws such a font with; empty for any other name.
std::optional<QString> installedFamilyForGeneric(const QString& family);

// How many styles Qt's font database holds: what a table of every installed face should hold.
qsizetype installedFontFaceCount();

// Has Qt read its font database again from fontconfig's current configuration, which has become
// another, and forgets what was found in the one before. No other thread may load a font
// meanwhile: Qt reads the database again when it is next asked.
void readQtFontDatabaseAgain();
