// Line heights read from font files against QFontMetrics::height(), for the tests' fonts and for
// fonts this test builds to reach each of the rules Qt follows. The built fonts are installed for
// fontconfig before the application starts, so that Qt lists and matches them as it does any
// installed font.
#include "FontFiles.h"
#include "FontTables.h"
#include "FontconfigFaces.h"
#include "Fonts.h"
#include "Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

namespace {

// Big-endian bytes, as font tables are written.
class Bytes {
public:
    Bytes& u8(int value) {
        m_bytes.append(char(value));
        return *this;
    }
    Bytes& u16(int value) { return u8(value >> 8).u8(value); }
    Bytes& u32(quint32 value) { return u16(int(value >> 16)).u16(int(value & 0xffff)); }
    Bytes& tag(const char* name) {
        m_bytes.append(name, 4);
        return *this;
    }
    Bytes& zeros(int count) {
        m_bytes.append(count, '\0');
        return *this;
    }
    Bytes& append(const QByteArray& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// What a built face says about itself.
struct BuiltFace {
    QString family;
    QString style = QStringLiteral("Regular");
    int unitsPerEm = 1000;
    int hheaAscent = 800;
    int hheaDescent = -200;
    // 0 leaves the OS/2 table out; 68 is the first version's short table, 96 the fourth's.
    int os2Length = 96;
    bool useTypoMetrics = false;
    int typoAscent = 700;
    int typoDescent = -300;
    int winAscent = 950;
    int winDescent = 260;
    int weightClass = 400;
    int widthClass = 5;
    bool italic = false;
    bool embeddedBitmaps = false;
};

using Table = std::pair<QByteArray, QByteArray>;

QByteArray headTable(const BuiltFace& face) {
    const int macStyle = (face.weightClass >= 700 ? 1 : 0) | (face.italic ? 2 : 0);
    return Bytes()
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
        .bytes();
}

QByteArray hheaTable(const BuiltFace& face) {
    return Bytes()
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
        .bytes();
}

QByteArray os2Table(const BuiltFace& face) {
    const int selection = (face.italic ? 0x01 : 0) | (face.weightClass >= 700 ? 0x20 : 0) |
                          (!face.italic && face.weightClass < 700 ? 0x40 : 0) |
                          (face.useTypoMetrics ? 0x80 : 0);
    const QByteArray table = Bytes()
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
                                 .tag("GLYF")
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
                                 .bytes();
    return table.left(face.os2Length);
}

// Two glyphs, both a box; every printable ASCII character shows the second.
QByteArray glyph() {
    return Bytes()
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
        .bytes();
}

QByteArray cmapTable() {
    return Bytes()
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
        .bytes();
}

QByteArray nameTable(const BuiltFace& face) {
    const QString postScript = QString(face.family + u'-' + face.style).remove(u' ');
    const QList<std::pair<int, QString>> names{
        {1, face.family}, {2, face.style}, {4, face.family + u' ' + face.style}, {6, postScript}};
    Bytes records;
    Bytes strings;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (QChar c : text)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        records.u16(3)
            .u16(1)
            .u16(0x409)
            .u16(id)
            .u16(int(utf16.size()))
            .u16(int(strings.bytes().size()));
        strings.append(utf16);
    }
    return Bytes()
        .u16(0)
        .u16(int(names.size()))
        .u16(6 + 12 * int(names.size()))
        .append(records.bytes())
        .append(strings.bytes())
        .bytes();
}

QList<Table> tablesOf(const BuiltFace& face) {
    const QByteArray box = glyph();
    QList<Table> tables{
        {"head", headTable(face)},
        {"hhea", hheaTable(face)},
        {"maxp", Bytes().u32(0x00010000).u16(2).u16(4).u16(1).zeros(22).bytes()},
        {"hmtx", Bytes().u16(600).u16(0).u16(600).u16(0).bytes()},
        {"cmap", cmapTable()},
        {"loca", Bytes().u16(0).u16(int(box.size() / 2)).u16(int(box.size())).bytes()},
        {"glyf", box + box},
        {"name", nameTable(face)},
        {"post", Bytes().u32(0x00030000).zeros(28).bytes()},
    };
    if (face.os2Length > 0)
        tables.append({"OS/2", os2Table(face)});
    if (face.embeddedBitmaps)
        tables.append({"EBLC", Bytes().u32(0x00020000).u32(0).bytes()});
    std::sort(tables.begin(), tables.end());
    return tables;
}

QByteArray padded(QByteArray bytes) {
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

// The offset table and directory of one face whose tables start at dataStart.
QByteArray directory(const QList<Table>& tables, quint32 dataStart) {
    Bytes bytes;
    bytes.u32(0x00010000).u16(int(tables.size())).u16(0).u16(0).u16(0);
    quint32 offset = dataStart;
    for (const auto& [tag, data] : tables) {
        bytes.tag(tag.constData()).u32(0).u32(offset).u32(quint32(data.size()));
        offset += quint32(padded(data).size());
    }
    return bytes.bytes();
}

QByteArray tableData(const QList<Table>& tables) {
    QByteArray data;
    for (const auto& table : tables)
        data += padded(table.second);
    return data;
}

QByteArray fontFile(const BuiltFace& face) {
    const QList<Table> tables = tablesOf(face);
    const quint32 start = quint32(12 + 16 * tables.size());
    return directory(tables, start) + tableData(tables);
}

QByteArray collectionFile(const QList<BuiltFace>& faces) {
    const quint32 headerLength = quint32(12 + 4 * faces.size());
    QByteArray directories;
    QByteArray data;
    QList<quint32> offsets;
    QList<QList<Table>> allTables;
    quint32 directoriesLength = 0;
    for (const BuiltFace& face : faces) {
        allTables.append(tablesOf(face));
        directoriesLength += quint32(12 + 16 * allTables.back().size());
    }
    quint32 dataStart = headerLength + directoriesLength;
    for (const QList<Table>& tables : allTables) {
        offsets.append(headerLength + quint32(directories.size()));
        directories += directory(tables, dataStart + quint32(data.size()));
        data += tableData(tables);
    }
    Bytes header;
    header.tag("ttcf").u32(0x00010000).u32(quint32(faces.size()));
    for (quint32 offset : offsets)
        header.u32(offset);
    return header.bytes() + directories + data;
}

// A minimal Type 1 font: the clear text with its bounding box, then the encrypted section FreeType
// needs to accept the font (a private dictionary and one glyph).
QByteArray encrypted(const QByteArray& plain, quint16 key) {
    QByteArray cipher;
    for (char c : plain) {
        const uchar out = uchar(c) ^ uchar(key >> 8);
        cipher.append(char(out));
        key = quint16((out + key) * 52845 + 22719);
    }
    return cipher;
}

QByteArray type1Font(const QString& family, const QByteArray& boundingBox) {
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
    QByteArray text = clear + encrypted(privatePart, 55665).toHex() + '\n';
    for (int line = 0; line < 8; ++line)
        text += QByteArray(64, '0') + '\n';
    return text + "cleartomark\n";
}

// The families this test installs, each to reach one of Qt's rules.
QList<BuiltFace> builtFaces() {
    BuiltFace typo{QStringLiteral("Glyphora Typo")};
    typo.useTypoMetrics = true;
    BuiltFace windows{QStringLiteral("Glyphora Win")};
    windows.unitsPerEm = 2048;
    windows.winAscent = 1900;
    windows.winDescent = 517;
    BuiltFace shortOs2{QStringLiteral("Glyphora Short")};
    shortOs2.os2Length = 68;
    BuiltFace noWindowsPair{QStringLiteral("Glyphora Zero Win")};
    noWindowsPair.winAscent = 0;
    noWindowsPair.winDescent = 0;
    BuiltFace noTypoPair{QStringLiteral("Glyphora Zero Typo")};
    noTypoPair.useTypoMetrics = true;
    noTypoPair.typoAscent = 0;
    noTypoPair.typoDescent = 0;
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
    return {typo,    windows, shortOs2, noWindowsPair, noTypoPair, noOs2,        oddEm,
            bitmaps, regular, bold,     italic,        condensed,  opticalSmall, opticalLarge};
}

QList<BuiltFace> collectionFaces() {
    BuiltFace first{QStringLiteral("Glyphora Collected A")};
    BuiltFace second{QStringLiteral("Glyphora Collected B")};
    second.winAscent = 1300;
    second.winDescent = 100;
    return {first, second};
}

QString fontFolder;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeFileAt(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    writeFile(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("cannot date %s", qPrintable(path));
}

// Writes the built fonts into a folder and a fontconfig file that adds them to the tests' fonts.
void installBuiltFonts(const QString& folder) {
    fontFolder = folder;
    int number = 0;
    for (const BuiltFace& face : builtFaces())
        writeFile(QDir(folder).filePath(QStringLiteral("face-%1.ttf").arg(++number)),
                  fontFile(face));
    writeFile(QDir(folder).filePath(QStringLiteral("collection.ttc")),
              collectionFile(collectionFaces()));
    writeFile(QDir(folder).filePath(QStringLiteral("type-one.pfa")),
              type1Font(QStringLiteral("Glyphora Type One"), "-50 -231 1000 869"));
    const QByteArray testFonts = qgetenv("FONTCONFIG_FILE");
    const QByteArray configuration =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n  <include>" +
        testFonts + "</include>\n  <dir>" + folder.toUtf8() + "</dir>\n  <cachedir>" +
        folder.toUtf8() +
        "/cache</cachedir>\n"
        "  <selectfont><acceptfont><glob>" +
        folder.toUtf8() +
        "/*</glob></acceptfont></selectfont>\n"
        "</fontconfig>\n";
    const QString configurationPath = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    writeFile(configurationPath, configuration);
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configurationPath));
}

const QList<int> sizes{1, 2, 7, 8, 9, 10, 11, 12, 13, 16, 21, 30, 45, 57, 70};

QString described(const QString& face, int size, TFontStyles style) {
    return QStringLiteral("%1 %2 pt style %3").arg(face).arg(size).arg(int(style));
}

std::optional<FontLineMetrics> metricsOf(const QByteArray& bytes, int face = 0) {
    return parseFontMetrics(bytes, face);
}

FontLineMetrics tables(int unitsPerEm, int ascent, int descent) {
    return {FontLineMetrics::Scaling::QtTables, unitsPerEm, ascent, descent};
}

// A font with its table directory pointing a table past the end of the file.
QByteArray withTableOutsideFile(const BuiltFace& face) {
    QByteArray bytes = fontFile(face);
    const int records = qFromBigEndian<quint16>(bytes.constData() + 4);
    for (int i = 0; i < records; ++i) {
        char* record = bytes.data() + 12 + 16 * i;
        if (QByteArray(record, 4) == "hhea")
            qToBigEndian<quint32>(quint32(bytes.size() - 10), record + 8);
    }
    return bytes;
}

// The first record's tag given to the second: two tables under one tag.
QByteArray withDuplicatedTable(const BuiltFace& face) {
    QByteArray bytes = fontFile(face);
    std::copy_n(bytes.constData() + 12, 4, bytes.data() + 28);
    return bytes;
}

// Reads a font file, writes it again with another ascent and a modification time later by the
// given seconds, and reads it once more.
std::optional<FontLineMetrics> metricsAfterRewriting(const QString& fileName, int laterBySeconds) {
    const QString path = QDir(fontFolder).filePath(fileName);
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    BuiltFace face{fileName};
    writeFileAt(path, fontFile(face), time);
    const QByteArray name = QFile::encodeName(path);
    if (fontFileLineMetrics(name, 0) != tables(1000, 950, 260))
        return {};
    face.winAscent = 1500;
    writeFileAt(path, fontFile(face), time.addSecs(laterBySeconds));
    return fontFileLineMetrics(name, 0);
}

// The start of a Type 1 font's clear text with a font matrix of the given scale, then body.
QByteArray type1Text(const char* scale, const char* body) {
    return QByteArray("%!FontType1\n/FontMatrix [") + scale + " 0 0 " + scale + " 0 0] def\n" +
           body;
}

QByteArray asPfb(const QByteArray& type1) {
    const qsizetype clearLength = type1.indexOf("eexec") + 6;
    Bytes header;
    header.u8(0x80).u8(1);
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(clearLength), length.data());
    return header.bytes() + length + type1.left(clearLength);
}

} // namespace

class TestFontMetrics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installInterfaceFonts(); }

    void heightsMatchQt_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<TFontStyles>("style");
        for (int size : sizes)
            for (TFontStyles style : {TFontStyles(), TFontStyles(fsBold), TFontStyles(fsItalic),
                                      TFontStyles(fsBold | fsItalic)})
                QTest::addRow("%d pt, style %d", size, int(style)) << size << style;
    }
    void heightsMatchQt() {
        QFETCH(int, size);
        QFETCH(TFontStyles, style);
        QStringList differences;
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

    // Every family is measured from its file but the one whose metrics Qt takes from FreeType.
    void heightsComeFromFiles() {
        QStringList fromQtOnly;
        for (const QString& face : installedFontList())
            if (!fontFileLineHeight(face, 30, {}))
                fromQtOnly << face;
        QCOMPARE(fromQtOnly, QStringList{QStringLiteral("Glyphora Bitmaps")});
    }

    void builtFontsAreInstalled() {
        const QStringList installed = installedFontList();
        for (const QString family : {"Glyphora Typo", "Glyphora Styles", "Glyphora Optical",
                                     "Glyphora Collected B", "Glyphora Type One"})
            QVERIFY2(installed.contains(family), qPrintable(family));
    }

    // Nimbus Sans comes from three foundries, which Qt names "Nimbus Sans [UKWN]" and so on; the
    // list holds it once, by the name Qt draws it with (heightsMatchQt measures it).
    void familyOfSeveralFoundriesIsListedOnce() {
        const QStringList installed = installedFontList();
        QCOMPARE(installed.count(QStringLiteral("Nimbus Sans")), 1);
        for (const QString& family : installed)
            QVERIFY2(!family.startsWith(QStringLiteral("Nimbus Sans [")), qPrintable(family));
        // Qt draws the plain name with one of the family's foundries, not with a substitute.
        const QString drawn = QFontInfo(makeFont(QStringLiteral("Nimbus Sans"), 30, {})).family();
        QVERIFY2(drawn.startsWith(QStringLiteral("Nimbus Sans [")), qPrintable(drawn));
    }

    // Equally near styles leave the choice to Qt's order of registration.
    void tiedStylesAskForQtOrder() {
        const auto faces =
            fontFacesQtMayLoad(QStringLiteral("Glyphora Optical"), QFont::Normal, false);
        QVERIFY(faces);
        QCOMPARE(faces->size(), 2);
        const std::optional<FontFaceFile> loaded =
            fontFaceQtLoads(QStringLiteral("Glyphora Optical"), QFont::Normal, false);
        QVERIFY(loaded);
        QVERIFY(faces->contains(*loaded));
    }

    void parsesTables_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("face");
        QTest::addColumn<std::optional<FontLineMetrics>>("expected");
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
        QTest::newRow("instance of a variable font")
            << fontFile(face) << 0x30000 << std::optional(tables(2048, 1854, 434));
        QTest::newRow("second face of a single font")
            << fontFile(face) << 1 << std::optional<FontLineMetrics>();
        const QByteArray collection = collectionFile({face, typo});
        QTest::newRow("collection, first face")
            << collection << 0 << std::optional(tables(2048, 1854, 434));
        QTest::newRow("collection, second face")
            << collection << 1 << std::optional(tables(2048, 1556, 492));
        QTest::newRow("collection, face past its count")
            << collection << 2 << std::optional<FontLineMetrics>();
        QTest::newRow("collection cut short")
            << collection.left(40) << 1 << std::optional<FontLineMetrics>();
        QTest::newRow("table past the end of the file")
            << withTableOutsideFile(face) << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("one tag twice")
            << withDuplicatedTable(face) << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("directory cut short")
            << fontFile(face).left(60) << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("no bytes") << QByteArray() << 0 << std::optional<FontLineMetrics>();
        QTest::newRow("not a font")
            << QByteArray("GIF89a, say") << 0 << std::optional<FontLineMetrics>();

        const FontLineMetrics boxMetrics{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 869, 231};
        const QByteArray type1 = type1Font(QStringLiteral("Parsed One"), "-50 -231 1000 869");
        QTest::newRow("Type 1 text") << type1 << 0 << std::optional(boxMetrics);
        QTest::newRow("Type 1 segments") << asPfb(type1) << 0 << std::optional(boxMetrics);
        QTest::newRow("Type 1, second face") << type1 << 1 << std::optional<FontLineMetrics>();
        QTest::newRow("Type 1, later box wins")
            << type1Text("0.001", "/FontBBox [0 -100 500 700] def\n/FontBBox{0 -150 500 750}def\n")
            << 0
            << std::optional(
                   FontLineMetrics{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 750, 150});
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
        QTEST(metricsOf(bytes, face), "expected");
    }

    void lineHeights_data() {
        QTest::addColumn<FontLineMetrics>("metrics");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<std::optional<int>>("expected");
        // 750 and 250 thousandths of 2 pixels are 1.5 and 0.5 pixels; Qt's division truncates
        // them to 96 and 32 64ths before rounding each half up.
        QTest::newRow("halves round up each") << tables(1000, 750, 250) << 2 << std::optional(3);
        QTest::newRow("zero pixels") << tables(1000, 750, 250) << 0 << std::optional(0);
        QTest::newRow("beyond Qt's fixed point")
            << tables(16, 32767, 0) << 2000 << std::optional<int>();
        QTest::newRow("negative size") << tables(1000, 750, 250) << -1 << std::optional<int>();
        const FontLineMetrics box{FontLineMetrics::Scaling::FreeTypeGrid, 1000, 900, 250};
        // FreeType scales 900 and 250 units to 576 and 160 64ths at 10 pixels, then rounds the
        // ascender up and the descender down to 9 and 3 pixels.
        QTest::newRow("FreeType rounds outwards") << box << 10 << std::optional(12);
        QTest::newRow("FreeType's smallest size is one pixel") << box << 0 << std::optional(2);
    }
    void lineHeights() {
        QFETCH(FontLineMetrics, metrics);
        QFETCH(int, pixelSize);
        QTEST(lineHeightAt(metrics, pixelSize), "expected");
    }

    void rereadsFileWhenItChanges() {
        QCOMPARE(metricsAfterRewriting(QStringLiteral("changing.ttf"), 1),
                 std::optional(tables(1000, 1500, 260)));
    }

    // A file whose size and time stay the same is not read again.
    void keepsMetricsOfUnchangedFile() {
        QCOMPARE(metricsAfterRewriting(QStringLiteral("kept.ttf"), 0),
                 std::optional(tables(1000, 950, 260)));
    }

    void unreadableFileGivesNothing() {
        QCOMPARE(
            fontFileLineMetrics(
                QFile::encodeName(QDir(fontFolder).filePath(QStringLiteral("missing.ttf"))), 0),
            std::optional<FontLineMetrics>());
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    installBuiltFonts(folder.path());
    QApplication application(argc, argv);
    TestFontMetrics test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontmetrics.moc"
