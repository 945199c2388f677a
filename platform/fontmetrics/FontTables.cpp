#include "FontTables.h"

#include "Type1Metrics.h"

#include <QList>
#include <QtEndian>
#include <limits>

namespace {

constexpr quint32 tableTag(const char (&name)[5]) {
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 |
           quint32(uchar(name[2])) << 8 | quint32(uchar(name[3]));
}

constexpr quint32 collectionTag = tableTag("ttcf");
constexpr quint32 trueTypeVersion = 0x00010000;
constexpr quint32 appleTrueTypeTag = tableTag("true");
constexpr quint32 postScriptOutlinesTag = tableTag("OTTO");

// FreeType refuses em sizes outside this range, so Qt never measures such a face from its tables.
constexpr int smallestUnitsPerEm = 16;
constexpr int largestUnitsPerEm = 16384;

constexpr quint64 headTableLength = 54;
constexpr quint64 headUnitsPerEm = 18;
// Qt reads the horizontal header only when it holds the ascender and descender...
constexpr quint64 hheaMinimumLength = 10;
constexpr quint64 hheaAscender = 4;
constexpr quint64 hheaDescender = 6;
// ...and the OS/2 table only when it reaches the Windows pair.
constexpr quint64 os2MinimumLength = 78;
constexpr quint64 os2Selection = 62;
constexpr quint64 os2TypoAscender = 68;
constexpr quint64 os2TypoDescender = 70;
constexpr quint64 os2WinAscent = 74;
constexpr quint64 os2WinDescent = 76;
constexpr quint16 useTypoMetricsFlag = 0x80;
// FreeType reads the whole header of the PostScript table, or takes the table for a missing one.
constexpr quint64 postHeaderLength = 32;
constexpr quint64 postIsFixedPitch = 12;

constexpr quint64 tableRecordsStart = 12;
constexpr quint64 tableRecordLength = 16;

quint16 u16(const uchar* bytes) {
    return qFromBigEndian<quint16>(bytes);
}

qint16 i16(const uchar* bytes) {
    return qFromBigEndian<qint16>(bytes);
}

quint32 u32(const uchar* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

using TableRange = FontTableRange;

// The tables of one face that decide its line metrics, and its PostScript table.
struct FaceTables {
    std::optional<TableRange> head;
    std::optional<TableRange> hhea;
    std::optional<TableRange> os2;
    std::optional<TableRange> post;
    bool embeddedBitmaps = false;
};

std::optional<quint64> faceDirectoryOffset(FontBytes& font, quint32 firstWord, int faceIndex) {
    // The upper half of fontconfig's index names an instance of a variable font; the tables read
    // here are the same for every instance.
    const quint32 face = quint32(faceIndex) & 0xffff;
    if (firstWord != collectionTag)
        return face == 0 ? std::optional<quint64>(0) : std::nullopt;
    const uchar* header = font.read(8, 4);
    if (!header || face >= u32(header))
        return {};
    const uchar* offset = font.read(12 + quint64(face) * 4, 4);
    if (!offset)
        return {};
    return u32(offset);
}

bool isScalableFontVersion(quint32 version) {
    return version == trueTypeVersion || version == appleTrueTypeTag ||
           version == postScriptOutlinesTag;
}

// Records a table found in the directory. A second entry under the same tag makes the face one
// that FreeType may read otherwise than we would.
bool noteTable(std::optional<TableRange>& slot, const TableRange& range) {
    if (slot)
        return false;
    slot = range;
    return true;
}

// The table records of the face whose directory starts at `directory`, and how many they are.
struct TableRecords {
    const uchar* records = nullptr;
    quint64 count = 0;
};

std::optional<TableRecords> readTableRecords(FontBytes& font, quint64 directory) {
    const uchar* header = font.read(directory, tableRecordsStart);
    if (!header || !isScalableFontVersion(u32(header)))
        return {};
    const quint64 tableCount = u16(header + 4);
    const uchar* records = font.read(directory + tableRecordsStart, tableCount * tableRecordLength);
    if (!records)
        return {};
    return TableRecords{records, tableCount};
}

std::optional<FaceTables> readFaceTables(FontBytes& font, quint64 directory) {
    const std::optional<TableRecords> directoryRecords = readTableRecords(font, directory);
    if (!directoryRecords)
        return {};
    const auto [records, tableCount] = *directoryRecords;

    FaceTables tables;
    for (quint64 i = 0; i < tableCount; ++i) {
        const uchar* record = records + i * tableRecordLength;
        const quint32 tag = u32(record);
        const TableRange range{u32(record + 8), u32(record + 12)};
        // FreeType takes an empty table for a missing one.
        if (range.length == 0)
            continue;
        // A table outside the file is one FreeType drops; the face is then not what it seems.
        if (!font.contains(range.offset, range.length))
            return {};
        bool recorded = true;
        if (tag == tableTag("head"))
            recorded = noteTable(tables.head, range);
        else if (tag == tableTag("hhea"))
            recorded = noteTable(tables.hhea, range);
        else if (tag == tableTag("OS/2"))
            recorded = noteTable(tables.os2, range);
        else if (tag == tableTag("post"))
            recorded = noteTable(tables.post, range);
        else if (tag == tableTag("EBLC") || tag == tableTag("CBLC") || tag == tableTag("bdat"))
            tables.embeddedBitmaps = true;
        if (!recorded)
            return {};
    }
    return tables;
}

std::optional<int> unitsPerEm(FontBytes& font, const std::optional<TableRange>& head) {
    if (!head || head->length < headTableLength)
        return {};
    const uchar* bytes = font.read(head->offset + headUnitsPerEm, 2);
    if (!bytes)
        return {};
    const int units = u16(bytes);
    if (units < smallestUnitsPerEm || units > largestUnitsPerEm)
        return {};
    return units;
}

struct LinePair {
    int ascent;
    int descent;
};

// Qt ignores a pair that is zero on both sides.
std::optional<LinePair> nonZeroPair(int ascent, int descent) {
    if (ascent == 0 && descent == 0)
        return {};
    return LinePair{ascent, descent};
}

// The start of a table, when it is there and long enough for what Qt reads of it.
const uchar* tableStart(FontBytes& font, const std::optional<TableRange>& table,
                        quint64 minimumLength) {
    if (!table || table->length < minimumLength)
        return nullptr;
    return font.read(table->offset, minimumLength);
}

std::optional<LinePair> os2Pair(FontBytes& font, const std::optional<TableRange>& os2) {
    const uchar* table = tableStart(font, os2, os2MinimumLength);
    if (!table)
        return {};
    if (u16(table + os2Selection) & useTypoMetricsFlag)
        return nonZeroPair(i16(table + os2TypoAscender), -i16(table + os2TypoDescender));
    return nonZeroPair(u16(table + os2WinAscent), u16(table + os2WinDescent));
}

std::optional<LinePair> hheaPair(FontBytes& font, const std::optional<TableRange>& hhea) {
    const uchar* table = tableStart(font, hhea, hheaMinimumLength);
    if (!table)
        return {};
    return nonZeroPair(i16(table + hheaAscender), -i16(table + hheaDescender));
}

std::optional<FaceTables> readSfntTables(FontBytes& font, quint32 firstWord, int faceIndex) {
    const std::optional<quint64> directory = faceDirectoryOffset(font, firstWord, faceIndex);
    if (!directory)
        return {};
    return readFaceTables(font, *directory);
}

std::optional<FontLineMetrics> readSfntMetrics(FontBytes& font, quint32 firstWord, int faceIndex) {
    const std::optional<FaceTables> tables = readSfntTables(font, firstWord, faceIndex);
    // With embedded bitmaps, Qt keeps FreeType's own size metrics.
    if (!tables || tables->embeddedBitmaps)
        return {};
    const std::optional<int> emSize = unitsPerEm(font, tables->head);
    if (!emSize)
        return {};
    // The OS/2 table overrides the horizontal header when it has a usable pair.
    std::optional<LinePair> pair = os2Pair(font, tables->os2);
    if (!pair)
        pair = hheaPair(font, tables->hhea);
    if (!pair)
        return {};
    return FontLineMetrics{FontLineMetrics::Scaling::QtTables, *emSize, pair->ascent,
                           pair->descent};
}

// Qt's 26.6 fixed-point value of units * pixelSize / unitsPerEm: the product is truncated to a
// 64th of a pixel in an int, then divided with halves rounded away from zero.
std::optional<qint64> qtScaled(int units, int pixelSize, int unitsPerEm) {
    const qint64 product = qint64(units) * pixelSize * 64;
    if (product > std::numeric_limits<int>::max() || product < std::numeric_limits<int>::min())
        return {};
    const qint64 divisor = qint64(unitsPerEm) * 64;
    const qint64 magnitude = ((qAbs(product) << 6) + (divisor >> 1)) / divisor;
    return product < 0 ? -magnitude : magnitude;
}

int qtRounded(qint64 fixed) {
    return int((fixed + 32) >> 6);
}

std::optional<int> qtTablesHeight(const FontLineMetrics& metrics, int pixelSize) {
    const std::optional<qint64> ascent = qtScaled(metrics.ascent, pixelSize, metrics.unitsPerEm);
    const std::optional<qint64> descent = qtScaled(metrics.descent, pixelSize, metrics.unitsPerEm);
    if (!ascent || !descent)
        return {};
    return qtRounded(*ascent) + qtRounded(*descent);
}

// FreeType's 16.16 multiplication and division, rounding halves away from zero.
qint64 freeTypeMultiply(qint64 a, qint64 b) {
    const qint64 magnitude = (qAbs(a) * qAbs(b) + 0x8000) >> 16;
    return (a < 0) != (b < 0) ? -magnitude : magnitude;
}

qint64 freeTypeDivide(qint64 a, qint64 b) {
    return ((qAbs(a) << 16) + (qAbs(b) >> 1)) / qAbs(b);
}

// FreeType scales the ascender up and the descender down to whole pixels, and Qt adds them.
std::optional<int> freeTypeGridHeight(const FontLineMetrics& metrics, int pixelSize) {
    constexpr int largestPixelSize = 1 << 15;
    if (pixelSize > largestPixelSize)
        return {};
    // FreeType never sets a character size below one pixel.
    const qint64 height = qMax<qint64>(qint64(pixelSize) * 64, 64);
    const qint64 scale = freeTypeDivide(height, metrics.unitsPerEm);
    const qint64 ascender = (freeTypeMultiply(metrics.ascent, scale) + 63) & -64;
    const qint64 descender = freeTypeMultiply(-metrics.descent, scale) & -64;
    return int(ascender / 64 - descender / 64);
}

// Where the table directory of each face starts: a single font's at the start, a collection's
// where its list of faces says. Empty when the list reaches past the end of the bytes.
std::optional<QList<quint64>> faceDirectories(FontBytes& font, quint32 firstWord) {
    if (firstWord != collectionTag)
        return QList<quint64>{0};
    const uchar* header = font.read(8, 4);
    if (!header)
        return {};
    // Read as a whole, once the file is known to hold it: the count is the file's word.
    const quint64 count = u32(header);
    const uchar* offsets = font.read(12, count * 4);
    if (!offsets)
        return {};
    QList<quint64> directories;
    directories.reserve(qsizetype(count));
    for (quint64 face = 0; face < count; ++face)
        directories.append(u32(offsets + face * 4));
    return directories;
}

bool tablesLieInside(FontBytes& font, quint64 directory) {
    const std::optional<TableRecords> records = readTableRecords(font, directory);
    if (!records)
        return false;
    for (quint64 i = 0; i < records->count; ++i) {
        const uchar* record = records->records + i * tableRecordLength;
        if (!font.contains(u32(record + 8), u32(record + 12)))
            return false;
    }
    return true;
}

} // namespace

std::optional<FontTableRange> findFaceTable(FontBytes& font, int faceIndex, const char (&tag)[5]) {
    const uchar* start = font.read(0, 4);
    if (!start)
        return {};
    const std::optional<quint64> directory = faceDirectoryOffset(font, u32(start), faceIndex);
    if (!directory)
        return {};
    const std::optional<TableRecords> records = readTableRecords(font, *directory);
    if (!records)
        return {};
    for (quint64 i = 0; i < records->count; ++i) {
        const uchar* record = records->records + i * tableRecordLength;
        if (u32(record) != tableTag(tag))
            continue;
        const FontTableRange range{u32(record + 8), u32(record + 12)};
        if (!font.contains(range.offset, range.length))
            return {};
        return range;
    }
    return {};
}

SfntLayout sfntLayout(FontBytes& font) {
    const uchar* start = font.read(0, 4);
    if (!start)
        return SfntLayout::NotSfnt;
    const quint32 firstWord = u32(start);
    if (firstWord != collectionTag && !isScalableFontVersion(firstWord))
        return SfntLayout::NotSfnt;
    const std::optional<QList<quint64>> directories = faceDirectories(font, firstWord);
    if (!directories)
        return SfntLayout::CutShort;
    for (const quint64 directory : *directories)
        if (!tablesLieInside(font, directory))
            return SfntLayout::CutShort;
    return SfntLayout::Whole;
}

std::optional<FontLineMetrics> readFontMetrics(FontBytes& font, int faceIndex) {
    const uchar* start = font.read(0, 4);
    if (!start)
        return {};
    if (isType1Start(start))
        return faceIndex & 0xffff ? std::nullopt : readType1Metrics(font);
    return readSfntMetrics(font, u32(start), faceIndex);
}

std::optional<FontLineMetrics> parseFontMetrics(const QByteArray& bytes, int faceIndex) {
    MemoryFontBytes font(bytes);
    return readFontMetrics(font, faceIndex);
}

std::optional<bool> readFixedPitch(FontBytes& font, int faceIndex) {
    const uchar* start = font.read(0, 4);
    if (!start || isType1Start(start))
        return {};
    const std::optional<FaceTables> tables = readSfntTables(font, u32(start), faceIndex);
    if (!tables)
        return {};
    const uchar* post = tableStart(font, tables->post, postHeaderLength);
    if (!post)
        return {};
    return u32(post + postIsFixedPitch) != 0;
}

std::optional<bool> parseFixedPitch(const QByteArray& bytes, int faceIndex) {
    MemoryFontBytes font(bytes);
    return readFixedPitch(font, faceIndex);
}

std::optional<int> lineHeightAt(const FontLineMetrics& metrics, int pixelSize) {
    if (pixelSize < 0 || metrics.unitsPerEm <= 0)
        return {};
    if (metrics.scaling == FontLineMetrics::Scaling::FreeTypeGrid)
        return freeTypeGridHeight(metrics, pixelSize);
    return qtTablesHeight(metrics, pixelSize);
}
