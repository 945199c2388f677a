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
// the first painted screen; then every question is answered from memory.
class FaceFacts {
public:
    // The facts of the fonts installed now (fontconfig's current configuration).
    static std::shared_ptr<const FaceFacts> readInstalled();
    ~FaceFacts();

    // Whether the entry of the font list ("Default" stands for the interface face) passes.
    bool passes(const QString& entry, const FamilyFilter& filter) const;
    // How many characters of the sample, white space aside, the entry's face in `style` lacks.
    int missingCharacters(const QString& entry, const QString& sample, TFontStyles style) const;
    // Whether the entry's face in `style` maps the character (for rows that mark what it lacks).
    bool maps(const QString& entry, TFontStyles style, char32_t character) const;

    // Every language fontconfig knows, sorted by French name.
    static QList<CatalogueLanguage> languages();
    static bool isKnownLanguage(const QString& code);

private:
    FaceFacts();
    struct Data;
    std::unique_ptr<Data> m_data;
};
