/*
 * Reads the naming table of one face of an OpenType or TrueType font, copying each record's text.
 * It then picks the record to show for a name id and decodes its text. readNameRecords finds the
 * table through findFaceTable and reads it from FontBytes; parseNameRecords does the same for a
 * file held in memory. nameText chains chosenNameRecord and decodedNameRecord, so a caller reads
 * the records once and then asks for any number of names.
 */
#include "NameTable.h"

#include <QtEndian>
#include <array>

namespace {

// The table opens with a 6-byte header: its bytes 2–3 hold the record count and bytes 4–5 the
// offset of the text storage. Each record after the header is 12 bytes, six big-endian 16-bit
// fields.
constexpr quint64 nameHeaderLength = 6;
constexpr quint64 nameRecordLength = 12;

constexpr quint16 unicodePlatform = 0;
constexpr quint16 macintoshPlatform = 1;
constexpr quint16 windowsPlatform = 3;
constexpr quint16 macintoshRoman = 0;
constexpr quint16 americanEnglish = 0x409;

// Mac OS Roman's upper half, as Apple maps it to Unicode (its lower half is ASCII). Qt's
// converters know only the UTF and Latin-1 encodings; this short table spares a whole converter
// library for the rare fonts that have only Macintosh names.
constexpr std::array<char16_t, 128> macRomanUpperHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

quint16 u16(const uchar* bytes) {
    return qFromBigEndian<quint16>(bytes);
}

// Each pair of big-endian bytes is one code unit. A high surrogate directly followed by a low one
// is kept as a pair. A surrogate of either kind standing alone becomes U+FFFD. The extra reserved
// slot holds the U+FFFD added for an odd last byte.
QString decodedUtf16(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype units = bytes.size() / 2;
    QString text;
    text.reserve(units + 1);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = u16(data + 2 * i);
        if (QChar::isHighSurrogate(unit) && i + 1 < units &&
            QChar::isLowSurrogate(u16(data + 2 * (i + 1)))) {
            text.append(QChar(unit)).append(QChar(u16(data + 2 * (i + 1))));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            text.append(QChar::ReplacementCharacter);
        } else {
            text.append(QChar(unit));
        }
    }
    // The loop reads only whole code units, so an odd last byte is never read; it still stands for
    // one U+FFFD.
    if (bytes.size() % 2)
        text.append(QChar::ReplacementCharacter);
    return text;
}

// A byte below 0x80 is the same character; any other byte indexes the table at code - 0x80, so
// 0x80 takes the table's first entry.
QString decodedMacRoman(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const uchar code = uchar(byte);
        text.append(code < 0x80 ? QChar(code) : QChar(macRomanUpperHalf[code - 0x80]));
    }
    return text;
}

bool isUnicodeOrWindows(const NameRecord& record) {
    return record.platform == unicodePlatform || record.platform == windowsPlatform;
}

} // namespace

QList<NameRecord> readNameRecords(FontBytes& font, int faceIndex) {
    const std::optional<FontTableRange> table = findFaceTable(font, faceIndex, "name");
    if (!table || table->length < nameHeaderLength)
        return {};
    const uchar* header = font.read(table->offset, nameHeaderLength);
    if (!header)
        return {};
    const quint64 count = u16(header + 2);
    const quint64 storage = u16(header + 4);
    // The count is at most 65535, so count * 12 cannot overflow. The record array must fit after
    // the header: a 30-byte table holds at most two records (6 + 2 × 12).
    if (count * nameRecordLength > table->length - nameHeaderLength || storage > table->length)
        return {};
    // Copied: the reads of the texts below may replace the bytes a read gave.
    const uchar* recordBytes =
        font.read(table->offset + nameHeaderLength, count * nameRecordLength);
    if (!recordBytes)
        return {};
    const QByteArray recordArray(reinterpret_cast<const char*>(recordBytes),
                                 qsizetype(count * nameRecordLength));
    const auto* records = reinterpret_cast<const uchar*>(recordArray.constData());

    QList<NameRecord> names;
    for (quint64 i = 0; i < count; ++i) {
        const uchar* record = records + i * nameRecordLength;
        const quint64 length = u16(record + 8);
        // A text's offset is counted from the start of the storage. The length test subtracts only
        // after offset ≤ table length has been checked, so the subtraction cannot wrap. A record
        // that fails is skipped while the rest are kept.
        const quint64 offset = storage + u16(record + 10);
        if (offset > table->length || length > table->length - offset)
            continue;
        const uchar* text = font.read(table->offset + offset, length);
        if (!text)
            continue;
        // The fields are stored in the order platform, encoding, language, name id, followed by
        // the text's length and offset.
        names.append({u16(record), u16(record + 2), u16(record + 4), u16(record + 6),
                      QByteArray(reinterpret_cast<const char*>(text), qsizetype(length))});
    }
    return names;
}

QList<NameRecord> parseNameRecords(const QByteArray& bytes, int faceIndex) {
    MemoryFontBytes font(bytes);
    return readNameRecords(font, faceIndex);
}

// A Windows record in American English is returned as soon as it is met. The other two candidates
// each keep only their first match. For records [Mac Roman, Unicode, Windows 0x409] the Windows
// one wins; without that last record the Unicode one is taken, even though the Mac record came
// first.
std::optional<NameRecord> chosenNameRecord(const QList<NameRecord>& records, quint16 nameId) {
    const NameRecord* firstUnicodeOrWindows = nullptr;
    const NameRecord* firstMacRoman = nullptr;
    for (const NameRecord& record : records) {
        if (record.nameId != nameId)
            continue;
        if (record.platform == windowsPlatform && record.language == americanEnglish)
            return record;
        if (!firstUnicodeOrWindows && isUnicodeOrWindows(record))
            firstUnicodeOrWindows = &record;
        if (!firstMacRoman && record.platform == macintoshPlatform &&
            record.encoding == macintoshRoman)
            firstMacRoman = &record;
    }
    if (firstUnicodeOrWindows)
        return *firstUnicodeOrWindows;
    if (firstMacRoman)
        return *firstMacRoman;
    return {};
}

QString decodedNameRecord(const NameRecord& record) {
    // Every encoding id of the Unicode and Windows platforms is read as UTF-16. A Macintosh record
    // that is not Roman, or a record of any other platform, decodes to an empty text.
    if (isUnicodeOrWindows(record))
        return decodedUtf16(record.bytes);
    if (record.platform == macintoshPlatform && record.encoding == macintoshRoman)
        return decodedMacRoman(record.bytes);
    return {};
}

QString nameText(const QList<NameRecord>& records, quint16 nameId) {
    const std::optional<NameRecord> record = chosenNameRecord(records, nameId);
    return record ? decodedNameRecord(*record) : QString();
}
