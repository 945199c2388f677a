#include "FaceOpenType.h"
#include "FontTables.h"
#include "NameTable.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// A face's features each once and sorted, every named instance placed on every axis.
void checkOpenType(const FaceOpenType& face) {
    for (qsizetype i = 1; i < face.features.size(); ++i)
        if (!(face.features[i - 1].tag < face.features[i].tag))
            __builtin_trap();
    for (const OpenTypeFeature& feature : face.features)
        if (feature.alternates < 0)
            __builtin_trap();
    for (const NamedInstance& instance : face.instances)
        if (instance.coordinates.size() != face.axes.size())
            __builtin_trap();
}

// A record is chosen for a name id exactly when one of the platforms and encodings the choice
// takes holds it, and the chosen record is one of the table's records of that id; every chosen
// record is decoded.
bool isChoosable(const NameRecord& record) {
    return record.platform == 0 || record.platform == 3 ||
           (record.platform == 1 && record.encoding == 0);
}

void checkNames(const QList<NameRecord>& records) {
    for (const NameRecord& record : records) {
        const std::optional<NameRecord> chosen = chosenNameRecord(records, record.nameId);
        const bool choosable = std::any_of(records.begin(), records.end(), [&](const auto& other) {
            return other.nameId == record.nameId && isChoosable(other);
        });
        if (chosen.has_value() != choosable)
            __builtin_trap();
        if (!chosen)
            continue;
        if (chosen->nameId != record.nameId || !records.contains(*chosen))
            __builtin_trap();
        decodedNameRecord(*chosen);
    }
}

// A face's characters in ascending order, each once, every one a code point.
void checkCharacters(const QList<char32_t>& characters) {
    for (qsizetype i = 1; i < characters.size(); ++i)
        if (!(characters[i - 1] < characters[i]))
            __builtin_trap();
    if (!characters.isEmpty() && characters.last() > 0x10FFFF)
        __builtin_trap();
}

// A font whose faces all lie inside its bytes still does with more bytes after them.
void checkSfntLayout(const QByteArray& bytes) {
    MemoryFontBytes font(bytes);
    if (sfntLayout(font) != SfntLayout::Whole)
        return;
    const QByteArray longer = bytes + QByteArray(16, '\0');
    MemoryFontBytes longerFont(longer);
    if (sfntLayout(longerFont) != SfntLayout::Whole)
        __builtin_trap();
}

} // namespace

// The font-table reader returns nothing for a file it cannot use, so any crash, sanitizer report
// or broken promise about its result is a finding. Each input is read as a single font, as the
// second face of a collection and as an instance of a variable font, then measured at sizes from
// none to the largest; its PostScript table's fixed-pitch flag and its OpenType features and axes
// are read too, with the characters it maps and its naming table's records, and whether its faces
// lie inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkSfntLayout(bytes);
    for (const int faceIndex : {0, 1, 0x10000}) {
        parseFixedPitch(bytes, faceIndex);
        checkNames(parseNameRecords(bytes, faceIndex));
        checkOpenType(readFaceOpenType(bytes, faceIndex));
        checkCharacters(readFaceCharacters(bytes, faceIndex));
        const std::optional<FontLineMetrics> metrics = parseFontMetrics(bytes, faceIndex);
        if (!metrics)
            continue;
        if (metrics->unitsPerEm < 16 || metrics->unitsPerEm > 16384)
            __builtin_trap();
        for (const int pixelSize : {0, 1, 13, 96, 4096, INT_MAX})
            lineHeightAt(*metrics, pixelSize);
    }
    return 0;
}
