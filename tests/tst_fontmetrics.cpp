// Line heights read from font files against QFontMetrics::height(), for the tests' fonts and for
// fonts this test builds to reach each of the rules Qt follows. The built fonts are installed for
// fontconfig before the application starts, so that Qt lists and matches them as it does any
// installed font.
#include "FaceFileMatch.h"
#include "FontCatalogue.h"
#include "FontFiles.h"
#include "FontFolderMain.h"
#include "FontTables.h"
#include "Fonts.h"
#include "QtFontFaces.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace {

// What a built face says about itself.
struct BuiltFace {
    // Family name, written to name records 1 and 4 and, with spaces removed and a hyphen before
    // the style, to the PostScript name record 6.
    QString family;
    // Style name, written to name records 2 and 4. For the French family it is also written as
    // that language's record 2.
    QString style = QStringLiteral("Regular");
    // Copied into the head table. The parsing rows use 15 to fall below what FreeType accepts, and
    // 16384 as the largest em.
    int unitsPerEm = 1000;
    // The hhea pair. The descent is negative here, as the table stores it, but the expected
    // metrics carry it positive: -483 is expected as 483.
    int hheaAscent = 800;
    int hheaDescent = -200;
    // 0 leaves the OS/2 table out; 68 is the first version's short table, 96 the fourth's.
    int os2Length = 96;
    // Sets fsSelection bit 0x80, which asks readers to prefer the typographic pair over the
    // Windows pair.
    bool useTypoMetrics = false;
    // The typographic pair. It is used only when useTypoMetrics is set and the OS/2 table is long
    // enough to hold it.
    int typoAscent = 700;
    int typoDescent = -300;
    // The Windows pair, stored positive as OS/2 keeps it. A zero pair sends the reader back to the
    // hhea pair.
    int winAscent = 950;
    int winDescent = 260;
    // A weight of 700 or more sets the bold bits in both head's macStyle and OS/2's fsSelection.
    int weightClass = 400;
    // Width class 5 is the default written to OS/2; the condensed face uses 3.
    int widthClass = 5;
    bool italic = false;
    // Adds a small EBLC table. Faces carrying it are expected to be measured by Qt rather than
    // from the file.
    bool embeddedBitmaps = false;
    // The foundry fontconfig reads from OS/2; four zero bytes name none.
    QByteArray vendor = "GLYF";
    // A typographic family and style (name records 16 and 17) above the family and style.
    QString typographicFamily = {};
    QString typographicStyle = {};
    // The family's name in French as well.
    QString frenchFamily = {};
    // The PostScript table's isFixedPitch, and the table's length: 32 is its whole header, 0
    // leaves it empty, which FreeType takes for a missing table.
    quint32 fixedPitch = 0;
    // The post header is 32 bytes, with isFixedPitch at byte 12. A value of 31 cuts into the
    // header and 0 empties the table.
    int postLength = 32;
};

using Table = std::pair<QByteArray, QByteArray>;

// macStyle bit 1 marks bold and bit 2 marks italic, so a bold italic face writes 3. The face's em
// is the only other value taken from BuiltFace.
QByteArray headTable(const BuiltFace& face) {
    const int macStyle = (face.weightClass >= 700 ? 1 : 0) | (face.italic ? 2 : 0);
    return BigEndianFields()
        .u32(0x00010000)
        .u32(0x00010000)
        .u32(0)
        .u32(0x5F0F3CF5)
        .u16(0x000B)
        .u16(face.unitsPerEm)
        .zeros(16)
        .u16(0)
        .u16(0)
        .u16(500)
        .u16(700)
        .u16(macStyle)
        .u16(8)
        .u16(2)
        .u16(0)
        .u16(0)
        .data();
}

// Only the ascender and descender come from the face. The final 2 is the count of horizontal
// metrics, matching the two advance and bearing pairs written for hmtx.
QByteArray hheaTable(const BuiltFace& face) {
    return BigEndianFields()
        .u32(0x00010000)
        .u16(face.hheaAscent)
        .u16(face.hheaDescent)
        .u16(0)
        .u16(600)
        .u16(0)
        .u16(100)
        .u16(500)
        .u16(1)
        .u16(0)
        .u16(0)
        .zeros(8)
        .u16(0)
        .u16(2)
        .data();
}

// fsSelection is assembled from the OS/2 bits: 0x01 italic, 0x20 bold, 0x40 regular (neither
// italic nor bold) and 0x80 use typographic metrics. For example, a bold face with useTypoMetrics
// set gives 0xA0, and the default face gives 0x40.
QByteArray os2Table(const BuiltFace& face) {
    const int selection = (face.italic ? 0x01 : 0) | (face.weightClass >= 700 ? 0x20 : 0) |
                          (!face.italic && face.weightClass < 700 ? 0x40 : 0) |
                          (face.useTypoMetrics ? 0x80 : 0);
    // The table is written at its full 96 bytes and cut afterwards. Byte 68 ends just after the
    // last character index, before both metric pairs, and bytes 68 to 78 hold the typographic and
    // Windows pairs. The version is 4 only when the whole table is kept and 0 otherwise.
    const QByteArray table = BigEndianFields()
                                 .u16(face.os2Length >= 96 ? 4 : 0)
                                 .u16(500)
                                 .u16(face.weightClass)
                                 .u16(face.widthClass)
                                 .u16(0)
                                 .zeros(20)
                                 .u16(0)
                                 .zeros(10)
                                 .u32(1)
                                 .zeros(12)
                                 .tag(face.vendor.constData())
                                 .u16(selection)
                                 .u16(0x20)
                                 .u16(0x7E)
                                 .u16(face.typoAscent)
                                 .u16(face.typoDescent)
                                 .u16(0)
                                 .u16(face.winAscent)
                                 .u16(face.winDescent)
                                 .u32(1)
                                 .u32(0)
                                 .u16(500)
                                 .u16(700)
                                 .u16(0)
                                 .u16(0x20)
                                 .u16(1)
                                 .data();
    // left() keeps the first os2Length bytes. Any length of 96 or more returns the whole table.
    return table.left(face.os2Length);
}

// Two glyphs, both a box; every printable ASCII character shows the second.
QByteArray glyph() {
    // The glyph is 34 bytes long. The loca table in tablesOf halves its offsets, so the glyph's
    // length must stay even.
    return BigEndianFields()
        .u16(1)
        .u16(0)
        .u16(0)
        .u16(500)
        .u16(700)
        .u16(3)
        .u16(0)
        .u8(1)
        .u8(1)
        .u8(1)
        .u8(1)
        .u16(0)
        .u16(500)
        .u16(0)
        .u16(0xFFFF - 499)
        .u16(0)
        .u16(0)
        .u16(700)
        .u16(0)
        .data();
}

// The table has one encoding record (platform 3, encoding 1) whose format 4 subtable starts at
// byte 12 and is 32 bytes long. It holds two segments, 0x20 to 0x7E and the closing 0xFFFF
// segment, with range offsets of zero, so glyph indices come from each segment's delta.
QByteArray cmapTable() {
    return BigEndianFields()
        .u16(0)
        .u16(1)
        .u16(3)
        .u16(1)
        .u32(12)
        .u16(4)
        .u16(32)
        .u16(0)
        .u16(4)
        .u16(4)
        .u16(1)
        .u16(0)
        .u16(0x7E)
        .u16(0xFFFF)
        .u16(0)
        .u16(0x20)
        .u16(0xFFFF)
        .u16((1 - 0x20) & 0xFFFF)
        .u16(1)
        .u16(0)
        .u16(0)
        .data();
}

// Every record is platform 3, encoding 1, so every string is stored as UTF-16 big-endian. For
// example, family "Glyphora Typo" with style "Regular" gives PostScript name
// "GlyphoraTypo-Regular".
QByteArray nameTable(const BuiltFace& face) {
    const QString postScript = QString(face.family + u'-' + face.style).remove(u' ');
    constexpr int english = 0x409, french = 0x40C;
    QList<std::tuple<int, int, QString>> names{{english, 1, face.family},
                                               {english, 2, face.style},
                                               {english, 4, face.family + u' ' + face.style},
                                               {english, 6, postScript}};
    // Records 16 and 17 are added as a pair, and only when a typographic family is set. The style
    // is written even if it is empty.
    if (!face.typographicFamily.isEmpty())
        names += {{english, 16, face.typographicFamily}, {english, 17, face.typographicStyle}};
    if (!face.frenchFamily.isEmpty())
        names += {{french, 1, face.frenchFamily}, {french, 2, face.style}};
    // Records and strings are built side by side. Each record's offset is the storage length taken
    // before its own string is appended, so the offsets are 0, then the length of the first
    // string, and so on.
    BigEndianFields records;
    BigEndianFields strings;
    for (const auto& [language, id, text] : names) {
        QByteArray utf16;
        for (QChar c : text)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        records.u16(3)
            .u16(1)
            .u16(language)
            .u16(id)
            .u16(int(utf16.size()))
            .u16(int(strings.data().size()));
        strings.bytes(utf16);
    }
    // The storage offset is the 6-byte header plus 12 bytes per record. With the four base records
    // that is 54; with all eight (typographic and French) it is 102.
    return BigEndianFields()
        .u16(0)
        .u16(int(names.size()))
        .u16(6 + 12 * int(names.size()))
        .bytes(records.data())
        .bytes(strings.data())
        .data();
}

// A font of one bitmap strike, 13 pixels high, drawing "A" (BDF, which fontconfig reads through
// FreeType; it skips a font with no Unicode character).
QByteArray bitmapFont(const QByteArray& family) {
    // FONT_ASCENT 10 plus FONT_DESCENT 3 equals the 13-pixel strike. The family is spliced into
    // both the XLFD name and FAMILY_NAME, so it must not contain a hyphen or a double quote.
    return "STARTFONT 2.1\n"
           "FONT -glyphora-" +
           family +
           "-medium-r-normal--13-120-75-75-c-80-iso10646-1\n"
           "SIZE 13 75 75\nFONTBOUNDINGBOX 8 13 0 -3\n"
           "STARTPROPERTIES 7\nFAMILY_NAME \"" +
           family +
           "\"\nWEIGHT_NAME \"Medium\"\nPIXEL_SIZE 13\nFONT_ASCENT 10\nFONT_DESCENT 3\n"
           "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
           "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 615 0\nDWIDTH 8 0\nBBX 8 13 0 -3\n"
           "BITMAP\n00\n18\n24\n42\n42\n7E\n42\n42\n42\n00\n00\n00\n00\nENDCHAR\nENDFONT\n";
}

// Builds every table of one face as tag and bytes pairs. OS/2 and EBLC are added only when the
// face asks for them, and the result comes back sorted by tag.
QList<Table> tablesOf(const BuiltFace& face) {
    // loca stores offsets halved: 0, 17 and 34 for the 34-byte glyph. Two copies of the same glyph
    // are therefore glyphs 0 and 1 in glyf.
    const QByteArray box = glyph();
    QList<Table> tables{
        {"head", headTable(face)},
        {"hhea", hheaTable(face)},
        {"maxp", BigEndianFields().u32(0x00010000).u16(2).u16(4).u16(1).zeros(22).data()},
        {"hmtx", BigEndianFields().u16(600).u16(0).u16(600).u16(0).data()},
        {"cmap", cmapTable()},
        {"loca", BigEndianFields().u16(0).u16(int(box.size() / 2)).u16(int(box.size())).data()},
        {"glyf", box + box},
        {"name", nameTable(face)},
        {"post", BigEndianFields()
                     .u32(0x00030000)
                     .zeros(8)
                     .u32(face.fixedPitch)
                     .zeros(16)
                     .data()
                     .left(face.postLength)},
    };
    if (face.os2Length > 0)
        tables.append({"OS/2", os2Table(face)});
    if (face.embeddedBitmaps)
        tables.append({"EBLC", BigEndianFields().u32(0x00020000).u32(0).data()});
    // std::pair compares the tag first, so the directory is ordered bytewise by tag. Upper-case
    // tags such as "OS/2" and "EBLC" sort before the lower-case ones, which puts OS/2 first and
    // cmap second for a default face.
    std::sort(tables.begin(), tables.end());
    return tables;
}

// Pads to a multiple of four. For example, a 54-byte table becomes 56 bytes, and a 32-byte table
// is left as it is.
QByteArray padded(QByteArray bytes) {
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

// The offset table and directory of one face whose tables start at dataStart.
QByteArray directory(const QList<Table>& tables, quint32 dataStart) {
    BigEndianFields bytes;
    // Only the table count is set. The three binary-search fields and, below, every checksum are
    // left zero.
    bytes.u32(0x00010000).u16(int(tables.size())).u16(0).u16(0).u16(0);
    quint32 offset = dataStart;
    for (const auto& [tag, data] : tables) {
        // The record holds the table's real length while the running offset advances by its padded
        // length. tableData pads in the same order, so each offset lands on the start of its
        // table.
        bytes.tag(tag.constData()).u32(0).u32(offset).u32(quint32(data.size()));
        // padded() copies the table just to measure it. A 54-byte name table moves the next offset
        // on by 56.
        offset += quint32(padded(data).size());
    }
    return bytes.data();
}

QByteArray tableData(const QList<Table>& tables) {
    QByteArray data;
    for (const auto& table : tables)
        data += padded(table.second);
    return data;
}

// The first table follows the 12-byte offset table and one 16-byte record per table. A default
// face has ten tables, so its data starts at byte 172.
QByteArray fontFile(const BuiltFace& face) {
    const QList<Table> tables = tablesOf(face);
    const quint32 start = quint32(12 + 16 * tables.size());
    return directory(tables, start) + tableData(tables);
}

// Lays out a TrueType collection as the ttcf header with one offset per face, then every face's
// directory, then every face's table data. Each directory's offsets are absolute file positions
// into that shared data area.
QByteArray collectionFile(const QList<BuiltFace>& faces) {
    // For example, two faces give a 20-byte header. Two default faces of 172-byte directories then
    // put the table data at byte 364.
    const quint32 headerLength = quint32(12 + 4 * faces.size());
    QByteArray directories;
    QByteArray data;
    QList<quint32> offsets;
    QList<QList<Table>> allTables;
    quint32 directoriesLength = 0;
    for (const BuiltFace& face : faces) {
        allTables.append(tablesOf(face));
        // The first pass only sums the directory lengths, because the table offsets inside each
        // directory depend on where the data area begins.
        directoriesLength += quint32(12 + 16 * allTables.back().size());
    }
    quint32 dataStart = headerLength + directoriesLength;
    for (const QList<Table>& tables : allTables) {
        // Each face's offset in the header points at its own directory, which follows the header
        // and the directories of the faces before it.
        offsets.append(headerLength + quint32(directories.size()));
        directories += directory(tables, dataStart + quint32(data.size()));
        data += tableData(tables);
    }
    BigEndianFields header;
    header.tag("ttcf").u32(0x00010000).u32(quint32(faces.size()));
    for (quint32 offset : offsets)
        header.u32(offset);
    return header.data() + directories + data;
}

// A minimal Type 1 font: the clear text with its bounding box, then the encrypted section FreeType
// needs to accept the font (a private dictionary and one glyph).
QByteArray encrypted(const QByteArray& plain, quint16 key) {
    QByteArray cipher;
    for (char c : plain) {
        // This is the Type 1 encryption: each output byte is the plain byte XORed with the key's
        // high byte, and the key is then updated with the cipher byte using 52845 and 22719. The
        // same routine serves eexec (key 55665) and charstrings (key 4330).
        const uchar out = uchar(c) ^ uchar(key >> 8);
        cipher.append(char(out));
        key = quint16((out + key) * 52845 + 22719);
    }
    return cipher;
}

QByteArray type1Font(const QString& family, const QByteArray& boundingBox) {
    // toLatin1 is used because the family goes into PostScript text. The PostScript name is the
    // family with its spaces removed, for example "Glyphora Type One" becomes "GlyphoraTypeOne".
    const QByteArray name = family.toLatin1();
    const QByteArray postScript = QByteArray(name).replace(' ', "");
    const QByteArray clear = "%!PS-AdobeFont-1.0: " + postScript +
                             " 001.000\n"
                             "11 dict begin\n"
                             "/FontInfo 4 dict dup begin\n"
                             "/FullName (" +
                             name +
                             ") readonly def\n"
                             "/FamilyName (" +
                             name +
                             ") readonly def\n"
                             "/Weight (Regular) readonly def\n"
                             "/ItalicAngle 0 def\n"
                             "end readonly def\n"
                             "/FontName /" +
                             postScript +
                             " def\n"
                             "/Encoding StandardEncoding def\n"
                             "/PaintType 0 def\n"
                             "/FontType 1 def\n"
                             "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
                             "/FontBBox {" +
                             boundingBox +
                             "} readonly def\n"
                             "currentfile eexec\n";
    // "0 500 hsbw endchar", behind the four bytes every charstring starts with.
    const QByteArray glyph = encrypted(QByteArray("\0\0\0\0", 4) + "\x8b\xf8\x88\x0d\x0e", 4330);
    // The four leading zero bytes stand before the eexec plain text, as four bytes stand before
    // each charstring. The charstring is encrypted first, so its byte count after RD is the count
    // of encrypted bytes.
    const QByteArray privatePart = QByteArray("\0\0\0\0", 4) +
                                   "dup /Private 8 dict dup begin\n"
                                   "/RD{string currentfile exch readstring pop}executeonly def\n"
                                   "/ND{noaccess def}executeonly def\n"
                                   "/NP{noaccess put}executeonly def\n"
                                   "/BlueValues [] ND\n"
                                   "/MinFeature {16 16} ND\n"
                                   "/password 5839 def\n"
                                   "2 index /CharStrings 1 dict dup begin\n"
                                   "/.notdef " +
                                   QByteArray::number(glyph.size()) + " RD " + glyph +
                                   " ND\n"
                                   "end\n"
                                   "end\n"
                                   "readonly put\n"
                                   "noaccess put\n"
                                   "dup /FontName get exch definefont pop\n"
                                   "mark currentfile closefile\n";
    // The private part is eexec-encrypted and written as hex. Eight lines of 64 zeros then give
    // the 512 zeros that precede cleartomark.
    QByteArray text = clear + encrypted(privatePart, 55665).toHex() + '\n';
    for (int line = 0; line < 8; ++line)
        text += QByteArray(64, '0') + '\n';
    return text + "cleartomark\n";
}

// The families this test installs, each to reach one of Qt's rules.
QList<BuiltFace> builtFaces() {
    // Each face below changes only the fields its rule needs. Every other field keeps BuiltFace's
    // defaults, including the Windows pair of 950 and 260.
    BuiltFace typo{QStringLiteral("Glyphora Typo")};
    typo.useTypoMetrics = true;
    // At a 2048 em, 1900 plus 517 makes 2417 units from ascent to descent.
    BuiltFace windows{QStringLiteral("Glyphora Win")};
    windows.unitsPerEm = 2048;
    windows.winAscent = 1900;
    windows.winDescent = 517;
    // 68 bytes stop before both OS/2 pairs, so only hhea's 800 and -200 remain.
    BuiltFace shortOs2{QStringLiteral("Glyphora Short")};
    shortOs2.os2Length = 68;
    // Zero Windows metrics with useTypoMetrics unset leave hhea as the only pair.
    BuiltFace noWindowsPair{QStringLiteral("Glyphora Zero Win")};
    noWindowsPair.winAscent = 0;
    noWindowsPair.winDescent = 0;
    // Asks for typographic metrics but gives zero, so the reader must look past that pair.
    BuiltFace noTypoPair{QStringLiteral("Glyphora Zero Typo")};
    noTypoPair.useTypoMetrics = true;
    noTypoPair.typoAscent = 0;
    noTypoPair.typoDescent = 0;
    // With no OS/2 table, hhea's 917 and -233 are the only vertical metrics.
    BuiltFace noOs2{QStringLiteral("Glyphora Header Only")};
    noOs2.os2Length = 0;
    noOs2.hheaAscent = 917;
    noOs2.hheaDescent = -233;
    // Values that land on halves of a pixel at some sizes.
    BuiltFace oddEm{QStringLiteral("Glyphora Odd Em")};
    oddEm.unitsPerEm = 1234;
    oddEm.winAscent = 1111;
    oddEm.winDescent = 617;
    BuiltFace bitmaps{QStringLiteral("Glyphora Bitmaps")};
    bitmaps.embeddedBitmaps = true;

    // One family whose styles differ: Qt's choice of style decides the height.
    BuiltFace regular{QStringLiteral("Glyphora Styles")};
    // Bold, italic and condensed are copies of regular that change one metric each. The height
    // measured then shows which style Qt picked.
    BuiltFace bold = regular;
    bold.style = QStringLiteral("Bold");
    bold.weightClass = 700;
    bold.winAscent = 1010;
    BuiltFace italic = regular;
    italic.style = QStringLiteral("Italic");
    italic.italic = true;
    italic.winDescent = 333;
    BuiltFace condensed = regular;
    condensed.style = QStringLiteral("Condensed");
    condensed.widthClass = 3;
    condensed.winAscent = 1200;

    // Two styles equally near any request: Qt's order of registration picks.
    BuiltFace opticalSmall{QStringLiteral("Glyphora Optical"), QStringLiteral("10 Regular")};
    opticalSmall.winAscent = 1000;
    BuiltFace opticalLarge{QStringLiteral("Glyphora Optical"), QStringLiteral("12 Regular")};
    opticalLarge.winAscent = 880;

    // Names and foundries Qt registers in its own ways.
    BuiltFace bilingual{QStringLiteral("Glyphora First")};
    bilingual.frenchFamily = QStringLiteral("Glyphora Seconde");
    bilingual.winAscent = 1020;
    // Family "Glyphora Sub Light", with typographic family "Glyphora Sub" and style "Light", at
    // weight 300.
    BuiltFace subfamily{QStringLiteral("Glyphora Sub Light")};
    subfamily.typographicFamily = QStringLiteral("Glyphora Sub");
    subfamily.typographicStyle = QStringLiteral("Light");
    subfamily.weightClass = 300;
    subfamily.winAscent = 1130;
    // The same family from two vendors, AAAA and BBBB. Only BBBB's winAscent differs, at 1400.
    BuiltFace firstFoundry{QStringLiteral("Glyphora Twin")};
    firstFoundry.vendor = "AAAA";
    BuiltFace secondFoundry = firstFoundry;
    secondFoundry.vendor = "BBBB";
    secondFoundry.winAscent = 1400;
    // Four zero bytes as the vendor, with winDescent 410.
    BuiltFace noVendor{QStringLiteral("Glyphora No Vendor")};
    noVendor.vendor = QByteArray(4, '\0');
    noVendor.winDescent = 410;
    // One face installed twice, in two files that differ.
    BuiltFace once{QStringLiteral("Glyphora Twice")};
    BuiltFace twice = once;
    twice.winAscent = 1333;
    // There are 21 faces, written by installBuiltFonts as face-1.ttf through face-21.ttf in this
    // order.
    return {typo,         windows,      shortOs2,  noWindowsPair, noTypoPair,   noOs2,
            oddEm,        bitmaps,      regular,   bold,          italic,       condensed,
            opticalSmall, opticalLarge, bilingual, subfamily,     firstFoundry, secondFoundry,
            noVendor,     once,         twice};
}

// Both faces go into collection.ttc. The second has its own Windows pair, 1300 and 100, so a wrong
// face index shows in its height.
QList<BuiltFace> collectionFaces() {
    BuiltFace first{QStringLiteral("Glyphora Collected A")};
    BuiltFace second{QStringLiteral("Glyphora Collected B")};
    second.winAscent = 1300;
    second.winDescent = 100;
    return {first, second};
}

// Set by installBuiltFonts, and used afterwards by metricsAfterRewriting and
// unreadableFileGivesNothing to write into the same installed folder.
QString fontFolder;

// Writes the bytes, then sets their modification time. Any failure to open or date the file stops
// the test run through qFatal.
void writeFileAt(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    writeFile(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("cannot date %s", qPrintable(path));
}

// Writes the built fonts into the folder and adds them to the tests' fonts.
QString installBuiltFonts(const QTemporaryDir& dir) {
    // Kept in a global because the temporary directory's path is needed later by tests that
    // rewrite files there.
    fontFolder = dir.path();
    const QString& folder = fontFolder;
    int number = 0;
    for (const BuiltFace& face : builtFaces())
        writeFile(QDir(folder).filePath(QStringLiteral("face-%1.ttf").arg(++number)),
                  fontFile(face));
    writeFile(QDir(folder).filePath(QStringLiteral("collection.ttc")),
              collectionFile(collectionFaces()));
    writeFile(QDir(folder).filePath(QStringLiteral("type-one.pfa")),
              type1Font(QStringLiteral("Glyphora Type One"), "-50 -231 1000 869"));
    writeFile(QDir(folder).filePath(QStringLiteral("strike.bdf")), bitmapFont("Glyphora Strike"));
    // Returns a fontconfig configuration fragment. It includes the file named by FONTCONFIG_FILE,
    // adds the folder as a font directory, and accepts every file in it. Both paths are escaped
    // for XML.
    return QStringLiteral("<include>%1</include>\n<dir>%2</dir>\n"
                          "<selectfont><acceptfont><glob>%2/*</glob></acceptfont></selectfont>\n")
        .arg(QFile::decodeName(qgetenv("FONTCONFIG_FILE")).toHtmlEscaped(), folder.toHtmlEscaped());
}

// Point sizes from 1 to 70, including the smallest sizes and 8 to 13 one by one, where rounding is
// most likely to differ.
const QList<int> sizes{1, 2, 7, 8, 9, 10, 11, 12, 13, 16, 21, 30, 45, 57, 70};

// The style is printed as its integer flags, for example "Glyphora Typo 12 pt style 1".
QString described(const QString& face, int size, TFontStyles style) {
    return QStringLiteral("%1 %2 pt style %3").arg(face).arg(size).arg(int(style));
}

std::optional<FontLineMetrics> metricsOf(const QByteArray& bytes, int face = 0) {
    return parseFontMetrics(bytes, face);
}

// Expected metrics with Qt's table scaling. The descent is passed positive.
FontLineMetrics tables(int unitsPerEm, int ascent, int descent) {
    return {FontLineMetrics::Scaling::QtTables, unitsPerEm, ascent, descent};
}

// A font with its table directory pointing a table past the end of the file.
QByteArray withTableOutsideFile(const BuiltFace& face, const QByteArray& tag = "hhea") {
    // Moves the offset of every record with the given tag to 10 bytes before the end of the file.
    // The table then overruns the file whenever it is longer than 10 bytes, as hhea's 36 and
    // post's 32 are.
    QByteArray bytes = fontFile(face);
    // The table count sits at byte 4 of the offset table. Records start at byte 12 and are 16
    // bytes each, with the offset field 8 bytes into a record.
    const int records = qFromBigEndian<quint16>(bytes.constData() + 4);
    for (int i = 0; i < records; ++i) {
        char* record = bytes.data() + 12 + 16 * i;
        if (QByteArray(record, 4) == tag)
            qToBigEndian<quint32>(quint32(bytes.size() - 10), record + 8);
    }
    return bytes;
}

// The first record's tag given to the second: two tables under one tag.
QByteArray withDuplicatedTable(const BuiltFace& face) {
    QByteArray bytes = fontFile(face);
    // Bytes 12 to 15 are the first record's tag and 28 to 31 the second's. In a default face this
    // makes the cmap record a second OS/2 record.
    std::copy_n(bytes.constData() + 12, 4, bytes.data() + 28);
    return bytes;
}

// Reads a font file, writes it again with another ascent and a modification time later by the
// given seconds, and reads it once more.
std::optional<FontLineMetrics> metricsAfterRewriting(const QString& fileName, int laterBySeconds) {
    // The file is named after the family, so each call writes a face of its own into the installed
    // folder.
    const QString path = QDir(fontFolder).filePath(fileName);
    // Starts a minute in the past, so that adding laterBySeconds still yields a time no later than
    // now.
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    BuiltFace face{fileName};
    writeFileAt(path, fontFile(face), time);
    const QByteArray name = QFile::encodeName(path);
    // The first read must give the defaults, 950 and 260 at a 1000 em. Otherwise an empty result
    // is returned and the caller's comparison fails.
    if (fontFileLineMetrics(name, 0) != tables(1000, 950, 260))
        return {};
    face.winAscent = 1500;
    // Only winAscent changes, so the file keeps its size. With zero extra seconds it also keeps
    // its time, and only a reader that checks the bytes again would see 1500.
    writeFileAt(path, fontFile(face), time.addSecs(laterBySeconds));
    return fontFileLineMetrics(name, 0);
}

// The start of a Type 1 font's clear text with a font matrix of the given scale, then body.
QByteArray type1Text(const char* scale, const char* body) {
    // For example, scale "0.001" gives the matrix [0.001 0 0 0.001 0 0], which corresponds to a
    // 1000-unit em.
    return QByteArray("%!FontType1\n/FontMatrix [") + scale + " 0 0 " + scale + " 0 0] def\n" +
           body;
}

QByteArray asPfb(const QByteArray& type1) {
    // The clear part runs to "eexec" plus the one character after it: the 5 letters of the word
    // and its newline.
    const qsizetype clearLength = type1.indexOf("eexec") + 6;
    BigEndianFields header;
    // Writes one PFB segment: marker 0x80, type 1 (ASCII), then its length as four little-endian
    // bytes. A file cut with left() keeps this length while losing bytes, which gives the "segment
    // longer than the file" row.
    header.u8(0x80).u8(1);
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(clearLength), length.data());
    return header.data() + length + type1.left(clearLength);
}

// A pattern as Qt makes one when it loads a face: the family asked for, the face's file and
// index and the pixel size, with fontconfig's substitutions applied.
FcPattern* facePattern(const char* family, const char* file, int index, double pixelSize) {
    // The caller owns the returned pattern and destroys it with FcPatternDestroy. The file and
    // index are added only when a file is given.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (file) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file));
        FcPatternAddInteger(pattern, FC_INDEX, index);
    }
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    // Configuration substitutions use the current configuration (nullptr) and run before
    // FcDefaultSubstitute fills the remaining defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Renders a pattern as fontconfig's text form for failure messages. A null pattern reads "(none)".
QString unparsed(FcPattern* pattern) {
    if (!pattern)
        return QStringLiteral("(none)");
    // FcNameUnparse allocates the string, so it is converted to a QString before FcStrFree
    // releases it.
    FcChar8* text = FcNameUnparse(pattern);
    const QString unparsedText = QString::fromUtf8(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return unparsedText;
}

} // namespace

class TestFontMetrics : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test. The fonts built here are already installed for fontconfig by
    // the time the application starts.
    void initTestCase() { installInterfaceFonts(); }

    void heightsMatchQt_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<TFontStyles>("style");
        // Fifteen sizes times four styles make sixty rows.
        for (int size : sizes)
            for (TFontStyles style : {TFontStyles(), TFontStyles(fsBold), TFontStyles(fsItalic),
                                      TFontStyles(fsBold | fsItalic)})
                QTest::addRow("%d pt, style %d", size, int(style)) << size << style;
    }
    void heightsMatchQt() {
        QFETCH(int, size);
        QFETCH(TFontStyles, style);
        QStringList differences;
        // Collects every mismatching face instead of stopping at the first, so one failure lists
        // them all. A missing file height is only reported when the program's own height differs
        // from Qt's.
        for (const QString& face : installedFontList()) {
            const int qt = QFontMetrics(makeFont(face, size, style)).height();
            const int program = fontLineHeight(face, size, style);
            const std::optional<int> fromFile = fontFileLineHeight(face, size, style);
            if (program != qt || (fromFile && *fromFile != qt))
                differences << QStringLiteral("%1: program %2, file %3, Qt %4")
                                   .arg(described(face, size, style))
                                   .arg(program)
                                   .arg(fromFile ? QString::number(*fromFile) : QStringLiteral("-"))
                                   .arg(qt);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    }

    // Every family is measured from its file but those whose metrics Qt takes from FreeType or
    // from bitmap strikes.
    void heightsComeFromFiles() {
        QStringList fromQtOnly;
        for (const QString& face : installedFontList())
            if (!fontFileLineHeight(face, 30, {}))
                fromQtOnly << face;
        // The expected list is exactly the embedded-bitmap face and the BDF strike. Any other face
        // missing from the file reader fails this comparison.
        QCOMPARE(fromQtOnly, QStringList({"Glyphora Bitmaps", "Glyphora Strike"}));
    }

    // The names Qt answers in each of its ways: the face it loads is the one measured, or, where
    // Qt would not load a face of a file, Qt measures.
    void facesQtLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<bool>("fromFile");
        const TFontStyles regular;
        QTest::newRow("the family's name in its second language")
            << "Glyphora Seconde" << regular << true;
        QTest::newRow("a subfamily") << "Glyphora Sub Light" << regular << true;
        QTest::newRow("the family a subfamily belongs to") << "Glyphora Sub" << regular << true;
        QTest::newRow("two foundries: the plain name") << "Glyphora Twin" << regular << true;
        QTest::newRow("two foundries: the second named")
            << "Glyphora Twin [BBBB]" << regular << true;
        QTest::newRow("a foundry the family lacks") << "Glyphora Twin [CCCC]" << regular << true;
        QTest::newRow("one face in two files") << "Glyphora Twice" << regular << true;
        QTest::newRow("no vendor") << "Glyphora No Vendor" << TFontStyles(fsBold) << true;
        QTest::newRow("a style chosen among four")
            << "Glyphora Styles" << TFontStyles(fsItalic) << true;
        QTest::newRow("bitmap strikes only") << "Glyphora Strike" << regular << false;
        QTest::newRow("a name only a substitute answers")
            << "Glyphora Elsewhere" << regular << true;
        QTest::newRow("a name nothing answers") << "Glyphora Nowhere" << regular << false;
        QTest::newRow("Qt's generic family") << "Sans Serif" << regular << false;
        QTest::newRow("a font added from memory") << "Glyphora Memory" << regular << false;
    }
    void facesQtLoads() {
        QFETCH(QString, name);
        QFETCH(TFontStyles, style);
        QFETCH(bool, fromFile);
        // Substitution makes "Glyphora Elsewhere" resolve to "Glyphora Typo", a built face with a
        // file. That is why that row expects a file height.
        QFont::insertSubstitution(QStringLiteral("Glyphora Elsewhere"),
                                  QStringLiteral("Glyphora Typo"));
        // Added while the program runs, as a font of its own would be: Qt's database grows.
        static const int memoryFont =
            QFontDatabase::addApplicationFontFromData(fontFile(BuiltFace{"Glyphora Memory"}));
        QVERIFY(memoryFont >= 0);
        // Three sizes per name. The program's height must equal Qt's at each one, whether or not
        // the file gives it.
        for (int size : {8, 30, 70}) {
            const int qt = QFontMetrics(makeFont(name, size, style)).height();
            QCOMPARE(fontFileLineHeight(name, size, style).has_value(), fromFile);
            QCOMPARE(fontLineHeight(name, size, style), qt);
        }
    }

    // The faces of a family that two foundries provide differ, so the foundry decides.
    void foundriesDiffer() {
        // The BBBB face's winAscent of 1400 against AAAA's default 950 makes the heights differ
        // only if the bracketed foundry picks the face.
        QVERIFY(fontFileLineHeight(QStringLiteral("Glyphora Twin [AAAA]"), 30, {}) !=
                fontFileLineHeight(QStringLiteral("Glyphora Twin [BBBB]"), 30, {}));
    }

    void builtFontsAreInstalled() {
        const QStringList installed = installedFontList();
        // One family is checked for each kind of built file: plain TrueType, a multi-style family,
        // the optical pair, a collection's second face and the Type 1 font.
        for (const QString family : {"Glyphora Typo", "Glyphora Styles", "Glyphora Optical",
                                     "Glyphora Collected B", "Glyphora Type One"})
            QVERIFY2(installed.contains(family), qPrintable(family));
    }

    // Nimbus Sans comes from three foundries, which Qt names "Nimbus Sans [UKWN]" and so on; the
    // list holds it once, by the name Qt draws it with (heightsMatchQt measures it).
    void familyOfSeveralFoundriesIsListedOnce() {
        // The check passes only if both hold: the plain name appears once and no bracketed foundry
        // name appears anywhere in the list.
        const QStringList installed = installedFontList();
        QCOMPARE(installed.count(QStringLiteral("Nimbus Sans")), 1);
        for (const QString& family : installed)
            QVERIFY2(!family.startsWith(QStringLiteral("Nimbus Sans [")), qPrintable(family));
        // Qt draws the plain name with one of the family's foundries, not with a substitute.
        const QString drawn = QFontInfo(makeFont(QStringLiteral("Nimbus Sans"), 30, {})).family();
        QVERIFY2(drawn.startsWith(QStringLiteral("Nimbus Sans [")), qPrintable(drawn));
    }

    void parsesTables_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("face");
        QTest::addColumn<std::optional<FontLineMetrics>>("expected");
        // These values are chosen so that the three pairs differ: hhea 1901/483, typographic
        // 1556/492 and Windows 1854/434.
        BuiltFace face{QStringLiteral("Parsed")};
        face.unitsPerEm = 2048;
        face.hheaAscent = 1901;
        face.hheaDescent = -483;
        face.typoAscent = 1556;
        face.typoDescent = -492;
        face.winAscent = 1854;
        face.winDescent = 434;
        QTest::newRow("Windows pair")
            << fontFile(face) << 0 << std::optional(tables(2048, 1854, 434));
        BuiltFace typo = face;
        typo.useTypoMetrics = true;
        QTest::newRow("typographic pair when asked for")
            << fontFile(typo) << 0 << std::optional(tables(2048, 1556, 492));
        BuiltFace shortOs2 = face;
        shortOs2.os2Length = 68;
        QTest::newRow("short OS/2 table: header pair")
            << fontFile(shortOs2) << 0 << std::optional(tables(2048, 1901, 483));
        BuiltFace zeroWin = face;
        zeroWin.winAscent = zeroWin.winDescent = 0;
        QTest::newRow("zero Windows pair: header pair")
            << fontFile(zeroWin) << 0 << std::optional(tables(2048, 1901, 483));
        BuiltFace zeroTypo = typo;
        zeroTypo.typoAscent = zeroTypo.typoDescent = 0;
        QTest::newRow("zero typographic pair: header pair")
            << fontFile(zeroTypo) << 0 << std::optional(tables(2048, 1901, 483));
        BuiltFace nothing = shortOs2;
        nothing.hheaAscent = nothing.hheaDescent = 0;
        QTest::newRow("no usable pair")
            << fontFile(nothing) << 0 << std::optional<FontLineMetrics>();
        BuiltFace bitmaps = face;
        bitmaps.embeddedBitmaps = true;
        QTest::newRow("embedded bitmaps")
            << fontFile(bitmaps) << 0 << std::optional<FontLineMetrics>();
        BuiltFace tinyEm = face;
        tinyEm.unitsPerEm = 15;
        QTest::newRow("em too small for FreeType")
            << fontFile(tinyEm) << 0 << std::optional<FontLineMetrics>();
        BuiltFace largestEm = face;
        largestEm.unitsPerEm = 16384;
        QTest::newRow("largest em")
            << fontFile(largestEm) << 0 << std::optional(tables(16384, 1854, 434));
        // 0x30000 puts named instance 3 in the high bits over face 0. The reader is expected to
        // use only the face number and give the static metrics.
        QTest::newRow("instance of a variable font")
            << fontFile(face) << 0x30000 << std::optional(tables(2048, 1854, 434));
        QTest::newRow("second face of a single font")
            << fontFile(face) << 1 << std::optional<FontLineMetrics>();
        // The second face of the collection asks for typographic metrics, so it reads as 1556 and
        // 492.
        const QByteArray collection = collectionFile({face, typo});
        QTest::newRow("collection, first face")
            << collection << 0 << std::optional(tables(2048, 1854, 434));
        QTest::newRow("collection, second face")
            << collection << 1 << std::optional(tables(2048, 1556, 492));
        QTest::newRow("collection, face past its count")
            << collection << 2 << std::optional<FontLineMetrics>();
        // Forty bytes hold the 20-byte header and only part of the first directory.
        QTest::newRow("collection cut short")
            << collection.left(40) << 1 << std::optional<FontLineMetrics>();
        QTest::newRow("table past the end of the file")
            << withTableOutsideFile(face) << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("one tag twice")
            << withDuplicatedTable(face) << 0 << std::optional<FontLineMetrics>();
        // Sixty bytes are the 12-byte offset table and three 16-byte records, with no table data
        // at all.
        QTest::newRow("directory cut short")
            << fontFile(face).left(60) << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("no bytes") << QByteArray() << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("not a font")
            << QByteArray("GIF89a, say") << 0 << std::optional<FontLineMetrics>();

        // A box of -50 -231 1000 869 at a 0.001 matrix gives a 1000-unit em, ascent 869 and
        // descent 231.
        const FontLineMetrics boxMetrics{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 869, 231};
        const QByteArray type1 = type1Font(QStringLiteral("Parsed One"), "-50 -231 1000 869");
        QTest::newRow("Type 1 text") << type1 << 0 << std::optional(boxMetrics);
        // The same font wrapped as a single PFB segment of its clear part must give the same box.
        QTest::newRow("Type 1 segments") << asPfb(type1) << 0 << std::optional(boxMetrics);
        QTest::newRow("Type 1, second face") << type1 << 1 << std::optional<FontLineMetrics>();
        // Two FontBBox entries, in brackets and in braces. The second, 750 and -150, is expected.
        QTest::newRow("Type 1, later box wins")
            << type1Text("0.001", "/FontBBox [0 -100 500 700] def\n/FontBBox{0 -150 500 750}def\n")
            << 0
            << std::optional(
                   FontLineMetrics{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 750, 150});
        // FontBBox appears only inside a PostScript string and a comment, and neither counts.
        QTest::newRow("Type 1, box only in a string and a comment")
            << type1Text("0.001",
                         "(/FontBBox {0 -100 500 700}) pop\n% /FontBBox {0 -100 500 700}\n")
            << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("Type 1, box after the private dictionary")
            << type1Text("0.001", "/Private 8 dict\n/FontBBox {0 -100 500 700} def\n") << 0
            << std::optional<FontLineMetrics>();
        QTest::newRow("Type 1, fractional box")
            << type1Text("0.001", "/FontBBox {0 -100.5 500 700} def\n") << 0
            << std::optional<FontLineMetrics>();
        // A 0.002 scale is not the usual 1000-unit matrix, and the expected result is nothing.
        QTest::newRow("Type 1, unusual matrix")
            << type1Text("0.002", "/FontBBox {0 -100 500 700} def\n") << 0
            << std::optional<FontLineMetrics>();
        QTest::newRow("Type 1, unfinished box")
            << type1Text("0.001", "/FontBBox {0 -100") << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("PostScript that is no font")
            << QByteArray("%!PS-Adobe-3.0\n/FontBBox {0 -100 500 700} def\n") << 0
            << std::optional<FontLineMetrics>();
        QTest::newRow("segment longer than the file")
            << asPfb(type1).left(100) << 0 << std::optional<FontLineMetrics>();
    }
    void parsesTables() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, face);
        // QTEST compares against the "expected" column, including empty against empty.
        QTEST(metricsOf(bytes, face), "expected");
    }

    // The PostScript table's flag that every glyph is as wide, which the font catalogue reads
    // where fontconfig tells no spacing; nothing where FreeType would read none.
    void readsFixedPitch_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("face");
        QTest::addColumn<std::optional<bool>>("expected");
        const BuiltFace proportional{QStringLiteral("Proportional")};
        BuiltFace fixed = proportional;
        // isFixedPitch is a 32-bit field, and any non-zero value, including just the top bit,
        // counts as fixed.
        fixed.fixedPitch = 1;
        BuiltFace anyNonZero = proportional;
        anyNonZero.fixedPitch = 0x80000000;
        QTest::newRow("flag set") << fontFile(fixed) << 0 << std::optional(true);
        QTest::newRow("flag clear") << fontFile(proportional) << 0 << std::optional(false);
        QTest::newRow("any value but zero") << fontFile(anyNonZero) << 0 << std::optional(true);
        // 0x20000 is named instance 2 of face 0, which reads face 0's post table.
        QTest::newRow("instance of a variable font")
            << fontFile(fixed) << 0x20000 << std::optional(true);
        BuiltFace shortPost = fixed;
        shortPost.postLength = 31;
        QTest::newRow("table shorter than its header")
            << fontFile(shortPost) << 0 << std::optional<bool>();
        BuiltFace emptyPost = fixed;
        emptyPost.postLength = 0;
        QTest::newRow("empty table") << fontFile(emptyPost) << 0 << std::optional<bool>();
        QTest::newRow("table past the end of the file")
            << withTableOutsideFile(fixed, "post") << 0 << std::optional<bool>();
        QTest::newRow("one tag twice") << withDuplicatedTable(fixed) << 0 << std::optional<bool>();
        const QByteArray collection = collectionFile({proportional, fixed});
        QTest::newRow("collection, first face") << collection << 0 << std::optional(false);
        QTest::newRow("collection, second face") << collection << 1 << std::optional(true);
        QTest::newRow("collection, face past its count")
            << collection << 2 << std::optional<bool>();
        QTest::newRow("collection cut short") << collection.left(40) << 1 << std::optional<bool>();
        // A Type 1 font has no post table, so no answer is expected.
        QTest::newRow("Type 1") << type1Font(QStringLiteral("Fixed One"), "0 -200 600 800") << 0
                                << std::optional<bool>();
        QTest::newRow("no bytes") << QByteArray() << 0 << std::optional<bool>();
        QTest::newRow("not a font") << QByteArray("GIF89a, say") << 0 << std::optional<bool>();
    }
    void readsFixedPitch() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, face);
        QTEST(parseFixedPitch(bytes, face), "expected");
    }

    void lineHeights_data() {
        QTest::addColumn<FontLineMetrics>("metrics");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<std::optional<int>>("expected");
        // 750 and 250 thousandths of 2 pixels are 1.5 and 0.5 pixels; Qt's division truncates
        // them to 96 and 32 64ths before rounding each half up.
        QTest::newRow("halves round up each") << tables(1000, 750, 250) << 2 << std::optional(3);
        QTest::newRow("zero pixels") << tables(1000, 750, 250) << 0 << std::optional(0);
        // 32767 units at a 16-unit em come to 2047 em at 2000 pixels, about 4.1 million pixels.
        QTest::newRow("beyond Qt's fixed point")
            << tables(16, 32767, 0) << 2000 << std::optional<int>();
        QTest::newRow("negative size") << tables(1000, 750, 250) << -1 << std::optional<int>();
        const FontLineMetrics box{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 900, 250};
        // FreeType scales 900 and 250 units to 576 and 160 64ths at 10 pixels, then rounds the
        // ascender up and the descender down to 9 and 3 pixels.
        QTest::newRow("FreeType rounds outwards") << box << 10 << std::optional(12);
        // A zero size is measured as one pixel. Ascent 0.9 rounds up to 1 and descent 0.25 rounds
        // down to -1, making 2.
        QTest::newRow("FreeType's smallest size is one pixel") << box << 0 << std::optional(2);
    }
    void lineHeights() {
        QFETCH(FontLineMetrics, metrics);
        QFETCH(int, pixelSize);
        QTEST(lineHeightAt(metrics, pixelSize), "expected");
    }

    void rereadsFileWhenItChanges() {
        // One second later on the time, with the same size, must be enough to make the file be
        // read again and give 1500.
        QCOMPARE(metricsAfterRewriting(QStringLiteral("changing.ttf"), 1),
                 std::optional(tables(1000, 1500, 260)));
    }

    // A file whose size and time stay the same is not read again.
    void keepsMetricsOfUnchangedFile() {
        // The same size and time keep the first read's 950, even though the file now says 1500.
        QCOMPARE(metricsAfterRewriting(QStringLiteral("kept.ttf"), 0),
                 std::optional(tables(1000, 950, 260)));
    }

    // For every installed face and every face added from memory, asked for by each of its family
    // names (a collection's faces share a file) at small and large sizes, the match among the
    // fonts of its file is the pattern fontconfig's own match gives.
    void faceFileMatchIsFontconfigs() {
        // Adds a face from memory, so the application font set also has entries to compare.
        QVERIFY(QFontDatabase::addApplicationFontFromData(
                    fontFile(BuiltFace{QStringLiteral("Glyphora Matched In Memory")})) >= 0);
        int compared = 0;
        int faces = 0;
        // Walks both of fontconfig's font sets, and counts every face so the end can check that
        // comparisons actually ran.
        for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
            FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
            QVERIFY(fonts);
            faces += fonts->nfont;
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* file = nullptr;
                int index = 0;
                // Faces that lack a file or an index are skipped, because a file match needs both.
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                    continue;
                FcChar8* family = nullptr;
                // Loops over every family name the face has, so the French name and typographic
                // names each become their own request.
                for (int name = 0;
                     FcPatternGetString(fonts->fonts[i], FC_FAMILY, name, &family) == FcResultMatch;
                     ++name)
                    for (const double pixelSize : {7.0, 13.0, 93.0}) {
                        FcPattern* pattern =
                            facePattern(reinterpret_cast<const char*>(family),
                                        reinterpret_cast<const char*>(file), index, pixelSize);
                        FcResult ours = FcResultNoMatch;
                        FcResult theirs = FcResultNoMatch;
                        FcPattern* ourMatch = matchAmongFontsOfFile(nullptr, pattern, &ours);
                        FcPattern* theirMatch = fontconfigFontMatch(nullptr, pattern, &theirs);
                        const QString ourText = unparsed(ourMatch);
                        const QString theirText = unparsed(theirMatch);
                        const bool same =
                            ourMatch && theirMatch && FcPatternEqual(ourMatch, theirMatch);
                        // Every pattern is destroyed before QVERIFY2, which returns on failure.
                        // The unparsed texts are taken first so the message survives.
                        FcPatternDestroy(pattern);
                        if (ourMatch)
                            FcPatternDestroy(ourMatch);
                        if (theirMatch)
                            FcPatternDestroy(theirMatch);
                        QVERIFY2(same,
                                 qPrintable(ourText + QStringLiteral("\n  against\n") + theirText));
                        // The result codes must agree too, not just the patterns.
                        QCOMPARE(ours, theirs);
                        ++compared;
                    }
            }
        }
        // Each face that is not skipped gives at least three comparisons, one per size, so
        // comparisons should outnumber faces. This fails if most faces were skipped.
        QVERIFY(compared > faces);
    }

    // Patterns that name no installed file are fontconfig's own to match.
    void faceFileMatchLeavesOtherPatterns_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("a file no font has") << QByteArray("/nonexistent/font.ttf");
    }
    void faceFileMatchLeavesOtherPatterns() {
        QFETCH(QByteArray, file);
        // A pattern with no file, or with a file that no installed font has, must get no match
        // from the file-based matcher.
        FcPattern* pattern =
            facePattern("DejaVu Sans", file.isEmpty() ? nullptr : file.constData(), 0, 13);
        FcResult result = FcResultNoMatch;
        FcPattern* match = matchAmongFontsOfFile(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        QVERIFY(!match);
    }

    // Qt's calls reach this library's FcFontMatch, in this test as in the built program: there the
    // dynamic linker says where it binds Qt's call.
    void qtCallsThisLibrarysFontMatch() {
        QVERIFY(faceFileMatchAnswers());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LD_BIND_NOW makes the dynamic linker bind every symbol at start, so FcFontMatch's
        // binding shows even though --version draws nothing. LD_DEBUG=bindings writes each binding
        // to standard error.
        environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("bindings"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(GLYPHORA_BINARY), {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(60000));
        const QString bindings = QString::fromLocal8Bit(program.readAllStandardError());
        // Captures the object that Qt Gui's FcFontMatch was bound to.
        const QRegularExpression qtToProgram(
            QStringLiteral("binding file \\S*libQt6Gui\\S* \\[0\\] to (\\S+) \\[0\\]: normal "
                           "symbol `FcFontMatch'"));
        const QRegularExpressionMatch binding = qtToProgram.match(bindings);
        QVERIFY2(binding.hasMatch(), "Qt's FcFontMatch is bound nowhere");
        // Both paths are made canonical, so a symlink to the program still compares equal.
        QCOMPARE(QFileInfo(binding.captured(1)).canonicalFilePath(),
                 QFileInfo(QStringLiteral(GLYPHORA_BINARY)).canonicalFilePath());
        // The program's standard error must not contain "Glyphora: " anywhere.
        QVERIFY(!bindings.contains(QStringLiteral("Glyphora: ")));
    }

    void unreadableFileGivesNothing() {
        // A path in the built folder that was never written must give no metrics.
        QCOMPARE(
            fontFileLineMetrics(
                QFile::encodeName(QDir(fontFolder).filePath(QStringLiteral("missing.ttf"))), 0),
            std::optional<FontLineMetrics>());
    }
};

// installBuiltFonts is handed to the main macro together with the test class. fontFolder is set
// only once it has run, and the rewriting tests depend on that.
GLYPHORA_TEST_MAIN_WITH_FONTS(TestFontMetrics, installBuiltFonts)
#include "tst_fontmetrics.moc"
