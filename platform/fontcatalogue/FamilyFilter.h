#pragma once

#include "Fonts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// What a family must have to be shown: every condition set must hold at once.
struct FamilyFilter {
    // A part of the family's name, ignoring letter case and accents; empty: any name.
    QString namePart;
    // Every character of this text, white space aside, must be mapped by the face the row is
    // drawn with in `style`, with no other face's help; empty: any face.
    QString sample;
    // fontconfig's language codes ("pl", "zh-tw"), every one covered by that face; empty: any.
    QStringList languages;
    // Only fixed-width families: fontconfig's spacing mono or dual, else the font's `post` flag.
    bool fixedWidthOnly = false;
    // The style of the face the row is drawn with (bold and italic as the check boxes set them).
    TFontStyles style;

    bool isEmpty() const {
        return namePart.isEmpty() && sample.isEmpty() && languages.isEmpty() && !fixedWidthOnly;
    }
    friend bool operator==(const FamilyFilter&, const FamilyFilter&) = default;
};

// A language fontconfig knows the orthography of.
struct CatalogueLanguage {
    QString code;       // fontconfig's code: "pl", "zh-tw"
    QString frenchName; // ICU's name of it in French: "polonais"
    QString ownName;    // ICU's name of it in itself: "polski"
    // "polonais — polski (pl)": as the filter window lists it.
    QString caption() const;
};

// What fontconfig knows of every installed face (the characters it maps, the languages it covers,
// its spacing), read once, and the filters asked of the font list's entries. Built off the way to
// the first painted screen (readInstalled() may run on any thread); then every question is
// answered from memory.
//
// The questions are asked on one thread, the user-interface thread (or the command line's): the
// face an entry is drawn with is Qt's answer (rowFace()), from Qt's font database, and is kept
// for the entry's next questions. An entry that no face of fontconfig's draws (a family not
// installed, one Qt draws with no face of a file) passes a filter only by its name, and lacks
// every character of a sample.
//
// A sample's characters are counted as sampleCharacters() (CatalogueText.h) reads them: white
// space aside; a letter with the combining marks after it is one character, drawn when the face
// maps all its code points or the precomposed character (e + U+0301 by é), as the row's shaping
// draws it. What a face lacks is told in code points, each once.
class FaceFacts {
public:
    // The facts of the fonts installed now (fontconfig's current configuration): one FcFontList
    // of every face's file, index, characters, languages and spacing; for a face fontconfig gives
    // no spacing, its PostScript table's isFixedPitch, read when a filter first asks for it.
    static std::shared_ptr<const FaceFacts> readInstalled();
    ~FaceFacts();

    // Whether the entry of the font list ("Default" stands for the interface face) passes.
    bool passes(const QString& entry, const FamilyFilter& filter) const;
    // passes() for each entry, the filter prepared once.
    QList<bool> passing(const QStringList& entries, const FamilyFilter& filter) const;
    // How many characters of the sample, white space aside, the entry's face in `style` lacks.
    int missingCharacters(const QString& entry, const QString& sample, TFontStyles style) const;
    // missingCharacters() for each entry, the sample prepared once.
    QList<int> missingCounts(const QStringList& entries, const QString& sample,
                             TFontStyles style) const;
    // The code points of the sample that the entry's face in `style` lacks, each once, in the
    // order they first come: those missingCharacters() counts.
    QList<char32_t> lackedCharacters(const QString& entry, const QString& sample,
                                     TFontStyles style) const;
    // Whether the entry's face in `style` maps the character (for rows that mark what it lacks).
    bool maps(const QString& entry, TFontStyles style, char32_t character) const;

    // How many faces fontconfig lists.
    qsizetype faceCount() const;

    // Every language fontconfig knows, sorted by French name.
    static QList<CatalogueLanguage> languages();
    static bool isKnownLanguage(const QString& code);

private:
    FaceFacts();
    struct Data;
    std::unique_ptr<Data> m_data;
};

// The installed faces' facts, read once for the whole program and shared by the font list, the
// filter window, the specimen sheet and the command line.
// Starts reading them on a thread of their own, unless they are read or being read already.
void startReadingInstalledFaceFacts();
// Whether they are read: installedFaceFacts() then answers at once.
bool installedFaceFactsAreRead();
// The facts: waits for the reading started, or reads them now on the calling thread.
std::shared_ptr<const FaceFacts> installedFaceFacts();
// Has the next installedFaceFacts() read the faces of fontconfig's current configuration again,
// once it has become another.
void forgetInstalledFaceFacts();
