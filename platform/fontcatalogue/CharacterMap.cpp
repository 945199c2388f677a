/*
 * Builds a face's character map from the code points read from its file, taken as ascending, and
 * splits them into runs of consecutive characters that share an ICU Unicode block. Searches go
 * through indexOf(), a binary search that relies on that order, or through a name match. The names
 * come from ICU, are made on the first name search and are kept in m_names, parallel to
 * m_characters.
 */
#include "CharacterMap.h"

#include "FaceOpenType.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <unicode/uchar.h>

namespace {

QString blockName(UBlockCode block) {
    const char* name = u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME);
    return QString::fromLatin1(name ? name : "").replace(u'_', u' ');
}

// A run ends whenever the block changes, so a block broken by another block's characters gives two
// runs. Example: 'A', 'B', 'é' give Basic Latin {first 0, count 2} and Latin-1 Supplement {first
// 2, count 1}.
QList<CharacterBlock> blocksOf(const QList<char32_t>& characters) {
    QList<CharacterBlock> blocks;
    UBlockCode current = UBLOCK_INVALID_CODE;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const UBlockCode block = ublock_getCode(UChar32(characters[i]));
        // The isEmpty() test opens the first run whatever block `current` starts with.
        if (blocks.isEmpty() || block != current) {
            blocks.append({blockName(block), i, 0});
            current = block;
        }
        ++blocks.last().count;
    }
    return blocks;
}

QByteArray icuName(char32_t character, UCharNameChoice choice) {
    char name[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(character), choice, name, sizeof name, &status);
    // A character with no name of this kind succeeds with length 0 and gives an empty array, which
    // nameOf() takes as the cue for its fallback.
    return U_SUCCESS(status) ? QByteArray(name, qMin<int32_t>(length, sizeof name)) : QByteArray();
}

QByteArray nameOf(char32_t character) {
    const QByteArray name = icuName(character, U_UNICODE_CHAR_NAME);
    // The extended name labels the unnamed characters by kind and code point, so every character
    // gets some name to search.
    return name.isEmpty() ? icuName(character, U_EXTENDED_CHAR_NAME) : name;
}

// A code point written "U+0151", or only with its digits.
const QRegularExpression codePointNotation(QStringLiteral("^U\\+([0-9A-F]{1,6})$"),
                                           QRegularExpression::CaseInsensitiveOption);
const QRegularExpression hexadecimalDigits(QStringLiteral("^[0-9A-F]{4,6}$"),
                                           QRegularExpression::CaseInsensitiveOption);

} // namespace

CharacterMap::CharacterMap(QList<char32_t> characters)
    : m_characters(std::move(characters)), m_blocks(blocksOf(m_characters)) {}

CharacterMap CharacterMap::ofFace(const FontFaceFile& face) {
    return CharacterMap(readFaceCharacters(QFile::decodeName(face.path), face.index));
}

qsizetype CharacterMap::indexOf(char32_t character) const {
    const auto found = std::lower_bound(m_characters.begin(), m_characters.end(), character);
    return found != m_characters.end() && *found == character ? found - m_characters.begin() : -1;
}

QList<qsizetype> CharacterMap::search(const QString& query) const {
    const QString wanted = query.simplified();
    if (wanted.isEmpty())
        return {};
    const QList<uint> codePoints = wanted.toUcs4();
    // The notation is tried first, so "U+0041" finds U+0041 by its digits before any name match.
    if (const QRegularExpressionMatch notation = codePointNotation.match(wanted);
        notation.hasMatch()) {
        const qsizetype index = indexOf(notation.captured(1).toUInt(nullptr, 16));
        return index < 0 ? QList<qsizetype>() : QList<qsizetype>{index};
    }
    // A single code point finds only itself: "A" finds the letter A, never U+000A, since
    // hexadecimalDigits needs four digits.
    if (codePoints.size() == 1) {
        const qsizetype index = indexOf(codePoints.first());
        return index < 0 ? QList<qsizetype>() : QList<qsizetype>{index};
    }
    // Already ascending, because withNameHolding() walks the names in the characters' order.
    QList<qsizetype> found = withNameHolding(wanted);
    if (hexadecimalDigits.match(wanted).hasMatch()) {
        const qsizetype index = indexOf(wanted.toUInt(nullptr, 16));
        // The code point's index goes in at its sorted place, and only when the name search has
        // not found it already, so the result stays ascending with no duplicates. The index >= 0
        // test drops a code point the face does not map.
        const auto place = std::lower_bound(found.begin(), found.end(), index);
        if (index >= 0 && (place == found.end() || *place != index))
            found.insert(place, index);
    }
    return found;
}

QList<qsizetype> CharacterMap::withNameHolding(const QString& part) const {
    // An empty map also comes here on every call, with nothing to fill.
    if (m_names.isEmpty()) {
        m_names.reserve(m_characters.size());
        for (const char32_t character : m_characters)
            m_names.append(nameOf(character));
    }
    // Unicode names are in upper-case ASCII letters, digits, spaces and hyphens.
    const QByteArray wanted = part.toUpper().toLatin1();
    QList<qsizetype> found;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i].contains(wanted))
            found.append(i);
    return found;
}

QString characterName(char32_t character) {
    return QString::fromLatin1(nameOf(character));
}

QString codePointText(char32_t character) {
    // Field width 4, zero-padded, base 16, then upper-cased: 0x41 gives "U+0041", 0x1F600 gives
    // "U+1F600".
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

QString characterDescription(char32_t character) {
    return codePointText(character) + u' ' + characterName(character);
}

QString characterText(char32_t character) {
    return QString::fromUcs4(&character, 1);
}
