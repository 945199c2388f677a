#pragma once

#include "QtFontFaces.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Every character a face maps, grouped by Unicode block, with the characters' Unicode names and a
// search among them: what the map of a face shows. Free of widgets.

// A run of characters of one Unicode block, as they follow one another in the map.
struct CharacterBlock {
    QString name;    // ICU's long name, with spaces: "Latin Extended-A"
    qsizetype first; // the index of its first character in CharacterMap::characters()
    qsizetype count;
    friend bool operator==(const CharacterBlock&, const CharacterBlock&) = default;
};

class CharacterMap {
public:
    CharacterMap() = default;
    // The characters, in ascending order, grouped into their blocks.
    explicit CharacterMap(QList<char32_t> characters);
    // Every character the face's Unicode character map maps; empty for a face that cannot be read.
    static CharacterMap ofFace(const FontFaceFile& face);

    const QList<char32_t>& characters() const { return m_characters; }
    const QList<CharacterBlock>& blocks() const { return m_blocks; }
    // The index of a character in characters(); -1 when the face does not map it.
    qsizetype indexOf(char32_t character) const;

    // The characters a search finds, as indices in characters(), ascending: "U+0151" finds that
    // code point; the character itself finds itself; any other text finds the characters whose
    // Unicode name holds it, ignoring letter case ("double acute"), and four to six hexadecimal
    // digits ("0151") also find that code point.
    QList<qsizetype> search(const QString& query) const;

private:
    QList<qsizetype> withNameHolding(const QString& part) const;

    QList<char32_t> m_characters;
    QList<CharacterBlock> m_blocks;
    // Every character's name, made the first time a name is looked for: names for 65,000
    // characters take a while, and most maps are never searched by name.
    mutable QList<QByteArray> m_names;
};

// The character's Unicode name ("LATIN SMALL LETTER O WITH DOUBLE ACUTE"), else ICU's label of
// its kind and code point ("<control-0009>").
QString characterName(char32_t character);

// "U+0151": the code point in hexadecimal, four digits at least.
QString codePointText(char32_t character);

// "U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"
QString characterDescription(char32_t character);

// The character as text: "ő".
QString characterText(char32_t character);
