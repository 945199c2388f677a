#include "WebFontUnpacking.h"

#include "Exceptions.h"
#include "FreeTypeFace.h"
#include "RegularFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <string>
#include <woff2/decode.h>

// A WOFF 2 file is unpacked by Google's WOFF 2 library (Debian's libwoff-dev): its glyphs are
// stored transformed, and FreeType rebuilds them for itself only (the table directory of what it
// rebuilds does not match its 'loca'). A WOFF file holds the tables as they are, each compressed:
// FreeType unpacks them, and they are written as an sfnt here, since no library of Debian's
// writes one from its tables in C or C++ (fontTools does, in Python): its table directory as every
// OpenType font lays it out, checksums included.

namespace {

struct Table {
    FT_ULong tag = 0;
    QByteArray data;
};

// The most an unpacked web font may hold: several times the largest web fonts (CJK ones unpack to
// some 20 MB), less than a mistake costs.
constexpr qint64 largestUnpackedFont = 100ll * 1024 * 1024;
constexpr quint32 headTag = 0x68656164;         // 'head'
constexpr int headChecksumAdjustmentOffset = 8; // in the 'head' table
constexpr quint32 checksumMagic = 0xB1B0AFBA;

QByteArray paddedToFourBytes(QByteArray data) {
    data.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    return data;
}

quint32 checksumOf(const QByteArray& padded) {
    quint32 sum = 0;
    for (qsizetype i = 0; i + 4 <= padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

void appendBigEndian16(QByteArray& out, quint16 value) {
    const quint16 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 2);
}

void appendBigEndian32(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// The face's tables as FreeType unpacked them, by tag; nothing when any cannot be read.
std::optional<QList<Table>> tablesOf(FT_Face face) {
    FT_ULong count = 0;
    if (FT_Sfnt_Table_Info(face, 0, nullptr, &count) != 0 || count == 0 || count > 0xffff)
        return std::nullopt;
    QList<Table> tables;
    qint64 total = 0;
    for (FT_UInt i = 0; i < count; ++i) {
        Table table;
        FT_ULong length = 0;
        if (FT_Sfnt_Table_Info(face, i, &table.tag, &length) != 0)
            return std::nullopt;
        total += qint64(length);
        if (total > largestUnpackedFont)
            return std::nullopt;
        table.data.resize(qsizetype(length));
        if (length > 0 &&
            FT_Load_Sfnt_Table(face, table.tag, 0, reinterpret_cast<FT_Byte*>(table.data.data()),
                               &length) != 0)
            return std::nullopt;
        tables.append(std::move(table));
    }
    std::sort(tables.begin(), tables.end(),
              [](const Table& a, const Table& b) { return a.tag < b.tag; });
    return tables;
}

bool hasTable(const QList<Table>& tables, const char* tag) {
    const FT_ULong wanted = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    return std::any_of(tables.begin(), tables.end(),
                       [&](const Table& table) { return table.tag == wanted; });
}

// The sfnt of the tables: its directory, then each table on four bytes, and the whole file's
// checksum adjusted in 'head'.
QByteArray sfntOf(QList<Table> tables) {
    const bool cff = hasTable(tables, "CFF ") || hasTable(tables, "CFF2");
    const auto count = quint16(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    appendBigEndian32(file, cff ? 0x4F54544F /* 'OTTO' */ : 0x00010000);
    appendBigEndian16(file, count);
    appendBigEndian16(file, quint16(power * 16));
    appendBigEndian16(file, log2);
    appendBigEndian16(file, quint16(count * 16 - power * 16));
    qint64 offset = 12 + 16 * qint64(count);
    qsizetype headOffset = -1;
    QByteArray data;
    for (Table& table : tables) {
        QByteArray padded = paddedToFourBytes(table.data);
        if (table.tag == headTag && padded.size() >= headChecksumAdjustmentOffset + 4) {
            std::fill_n(padded.data() + headChecksumAdjustmentOffset, 4, '\0');
            headOffset = qsizetype(offset) + headChecksumAdjustmentOffset;
        }
        appendBigEndian32(file, quint32(table.tag));
        appendBigEndian32(file, checksumOf(padded));
        appendBigEndian32(file, quint32(offset));
        appendBigEndian32(file, quint32(table.data.size()));
        offset += padded.size();
        data.append(padded);
    }
    file.append(data);
    if (headOffset >= 0)
        qToBigEndian(quint32(checksumMagic - checksumOf(file)), file.data() + headOffset);
    return file;
}

// The versions an sfnt starts with: TrueType outlines, CFF ones, Apple's TrueType, a collection.
bool isSfntVersion(const QByteArray& start) {
    return start == QByteArray("\0\1\0\0", 4) || start == "OTTO" || start == "true" ||
           start == "ttcf";
}

// The sfnt a WOFF 2 file holds; nothing when it is none, or larger than any real font.
std::optional<QByteArray> unpackedWoff2(const QByteArray& path) {
    QFile file;
    quint64 size = 0;
    try {
        size = openRegularFile(QFile::decodeName(path), file);
    } catch (const EFOpenError&) {
        return std::nullopt;
    }
    if (size > quint64(largestUnpackedFont))
        return std::nullopt;
    const QByteArray packed = file.read(qint64(size));
    if (packed.size() != qsizetype(size))
        return std::nullopt;
    std::string unpacked;
    woff2::WOFF2StringOut out(&unpacked);
    out.SetMaxSize(largestUnpackedFont);
    if (!woff2::ConvertWOFF2ToTTF(reinterpret_cast<const uint8_t*>(packed.constData()),
                                  size_t(packed.size()), &out))
        return std::nullopt;
    const QByteArray sfnt(unpacked.data(), qsizetype(out.Size()));
    // The library writes whatever the file gives as the sfnt's version.
    if (!isSfntVersion(sfnt.left(4)))
        return std::nullopt;
    return sfnt;
}

// The sfnt of the single face of a WOFF file, from the tables FreeType unpacked.
std::optional<QByteArray> unpackedWoff(const QByteArray& path) {
    const FreeTypeFace face(path, 0);
    if (!face.get() || face.get()->num_faces != 1 || !FT_IS_SFNT(face.get()))
        return std::nullopt;
    std::optional<QList<Table>> tables = tablesOf(face.get());
    if (!tables)
        return std::nullopt;
    return sfntOf(std::move(*tables));
}

} // namespace

std::optional<WebFont> webFontOf(const uchar* firstFourBytes) {
    if (std::memcmp(firstFourBytes, "wOFF", 4) == 0)
        return WebFont::Woff;
    if (std::memcmp(firstFourBytes, "wOF2", 4) == 0)
        return WebFont::Woff2;
    return std::nullopt;
}

bool unpackWebFont(WebFont kind, const QByteArray& path, const QByteArray& unpackedPath) {
    const std::optional<QByteArray> sfnt =
        kind == WebFont::Woff2 ? unpackedWoff2(path) : unpackedWoff(path);
    if (!sfnt)
        return false;
    // Unbuffered: a buffered write that fails when the buffer is flushed goes unseen by commit().
    QSaveFile unpacked(QFile::decodeName(unpackedPath));
    return unpacked.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           unpacked.write(*sfnt) == sfnt->size() && unpacked.commit();
}
