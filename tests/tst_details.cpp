/*
 * Runs the details reader three ways: the naming-table functions on records built in memory,
 * glyphora --info as a child process with no display, and the details window shown in this
 * process. The expected values come from outside tools. fc-query and fc-list supply the format,
 * the languages and the other faces. A Python fontTools script supplies the names and the counts.
 * Both are merged into one map, keyed by the French labels that --info prints. addTestFonts is
 * handed to GLYPHORA_TEST_MAIN_WITH_FONTS: it builds two fonts and returns the fontconfig elements
 * that accept only the chosen files. The window tests share the global FormDetails, which each
 * test closes and cleanupTestCase deletes.
 */
#include "Details.h"
#include "FaceDetails.h"
#include "FaceOpenType.h"
#include "FontFolderMain.h"
#include "Fonts.h"
#include "NameTable.h"
#include "RunProgram.h"
#include "Shell.h"
#include "TestFiles.h"

#include <QClipboard>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// A face's details, read by the program and printed by glyphora --info, compared with what
// fontTools and fontconfig's fc-query read of the same file, over the tests' fonts, a collection,
// a variable font, Type 1 fonts and fonts built here: one without a licence record, one whose
// names hold broken UTF-16. The naming table's reader is checked on records laid out by hand.

namespace {

// Family name given to the first built font, passed to the Python script as its second argument
// and later asked for by name.
const QString withoutLicence = QStringLiteral("Glyphora Sans Licence");
// Family name of the second built font, the one whose name records hold broken UTF-16; it is the
// script's third argument.
const QString brokenNames = QStringLiteral("Glyphora Surrogat");

// Built from DejaVu Sans with fontTools: without the licence records; with a lone high
// surrogate, a lone low one and an odd last byte in Windows English records, and a
// copyright that is only in a Macintosh Roman record.
const QString testFontsScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._n_a_m_e import NameRecord
def named(family):
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    font["name"].names = [n for n in font["name"].names if n.nameID not in (1, 4, 6, 16)]
    for name_id, value in ((1, family), (4, family), (6, family.replace(" ", ""))):
        font["name"].setName(value, name_id, 3, 1, 0x409)
    return font
def raw(name_id, platform, encoding, language, data):
    record = NameRecord()
    record.nameID, record.platformID, record.platEncID, record.langID = (
        name_id, platform, encoding, language)
    record.string = data
    return record
font = named(sys.argv[2])
font["name"].names = [n for n in font["name"].names if n.nameID not in (13, 14)]
font.save(sys.argv[1] + "/sans-licence.ttf")
font = named(sys.argv[3])
font["name"].names = [n for n in font["name"].names if n.nameID not in (0, 5, 8, 9)]
font["name"].names += [
    raw(5, 3, 1, 0x409, "Version ".encode("utf-16-be") + b"\xd8\x00" + "1".encode("utf-16-be")),
    raw(8, 3, 1, 0x409, b"\xdc\x01" + "Fonderie".encode("utf-16-be") + b"\x00"),
    raw(9, 0, 3, 0, "Premier\r\n\r\nUnicode".encode("utf-16-be")),
    raw(9, 3, 1, 0x40c, "Concepteur".encode("utf-16-be")),
    raw(0, 1, 0, 0, "\u00a9 caf\u00e9".encode("mac_roman")),
]
font.save(sys.argv[1] + "/surrogat.ttf")
)");

// What fontTools reads of a face, by the naming rule the details follow, as JSON.
const QString fontToolsScript = QStringLiteral(R"(
import json, re, sys
from fontTools import agl
from fontTools.t1Lib import T1Font
from fontTools.ttLib import TTFont
def one_line(text):
    return re.sub("[\r\n\u2028\u2029]+", " ", text)
def decoded(record):
    if record.platformID in (0, 3):
        return record.string.decode("utf-16-be", "replace")
    if record.platformID == 1 and record.platEncID == 0:
        return record.string.decode("mac_roman")
    return ""
def name(font, name_id):
    records = [r for r in font["name"].names if r.nameID == name_id]
    for rule in (lambda r: r.platformID == 3 and r.langID == 0x409,
                 lambda r: r.platformID in (0, 3),
                 lambda r: r.platformID == 1 and r.platEncID == 0):
        for record in records:
            if rule(record):
                return one_line(decoded(record))
    return ""
def sfnt(file, index):
    font = TTFont(file, fontNumber=index, lazy=True)
    tags = set()
    for table in ("GSUB", "GPOS"):
        if table in font and font[table].table.FeatureList:
            tags |= {r.FeatureTag for r in font[table].table.FeatureList.FeatureRecord}
    axes = ["%s %g:%g:%g" % (a.axisTag, a.minValue, a.defaultValue, a.maxValue)
            for a in font["fvar"].axes] if "fvar" in font else []
    return {"Style": name(font, 17) or name(font, 2), "Version": name(font, 5),
            "Concepteur": name(font, 9), "Fabricant": name(font, 8),
            "Copyright": name(font, 0), "Licence": name(font, 13),
            "Adresse de la licence": name(font, 14), "Glyphes": str(font["maxp"].numGlyphs),
            "Caractères": str(len(font.getBestCmap())),
            "Fonctionnalités": ", ".join(sorted(tags)), "Axes": ", ".join(axes)}
def type1(file):
    font = T1Font(file)
    font.parse()
    info = font.font["FontInfo"]
    glyphs = font.font["CharStrings"].keys()
    characters = set()
    for glyph in glyphs:
        text = agl.toUnicode(glyph.split(".")[0])
        if len(text) == 1:
            characters.add(text)
    return {"Version": one_line(info.get("version", "")),
            "Copyright": one_line(info.get("Notice", "")), "Concepteur": "", "Fabricant": "",
            "Licence": "", "Adresse de la licence": "", "Glyphes": str(len(glyphs)),
            "Caractères": str(len(characters)), "Fonctionnalités": "", "Axes": ""}
file, index = sys.argv[1], int(sys.argv[2])
print(json.dumps(type1(file) if sys.argv[3] == "Type 1" else sfnt(file, index)))
)");

// The faces fontconfig lists of a family, "style — file" each.
QStringList fontconfigFaces(const QString& family) {
    // Unlike the other helpers, this one calls run with the test process's own environment rather
    // than through runWithoutDisplay.
    QByteArray output;
    // The family is passed as a pattern, so every face fontconfig matches is printed, each with
    // its first style name and its file. A failing fc-list aborts the whole run with qFatal rather
    // than failing one test.
    if (run(QStringLiteral("fc-list"),
            {QStringLiteral("--format"), QStringLiteral("%{style[0]} — %{file}\n"), family},
            &output) != 0)
        qFatal("fc-list failed");
    // SkipEmptyParts drops the empty piece left after the final newline.
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

// The command line as a user with no display runs it.
int runWithoutDisplay(const QString& program, const QStringList& arguments,
                      QByteArray* output = nullptr, QByteArray* errors = nullptr) {
    // The directory is handed to withoutDisplay as the child's runtime path and is removed when
    // runtime goes out of scope, after run has returned.
    const QTemporaryDir runtime;
    return run(program, arguments, output, errors, withoutDisplay(runtime.path()));
}

QString addTestFonts(const QTemporaryDir& dir) {
    // The script writes its fonts into this subdirectory of the caller's temporary directory.
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    // The script gets the output directory and the two family names as sys.argv[1] to [3]. A
    // failed mkpath or a nonzero exit stops the run before any test starts.
    if (!QDir().mkpath(fonts) || runWithoutDisplay(QStringLiteral("/usr/bin/python3"),
                                                   {QStringLiteral("-c"), testFontsScript, fonts,
                                                    withoutLicence, brokenNames}) != 0)
        qFatal("python3-fonttools could not make the test fonts");
    // Paths are escaped because they become text inside fontconfig XML elements.
    QString elements =
        QStringLiteral("<include>%1</include>\n<dir>%2</dir>\n")
            .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped(), fonts.toHtmlEscaped());
    // System fonts picked for what they exercise, plus a glob covering every file the script
    // wrote.
    const QStringList installed = {
        QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
        QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf"),
        QStringLiteral("/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1"),
        QStringLiteral("/usr/share/fonts/type1/urw-base35/NimbusRoman-Bold.t1"),
        QStringLiteral("/usr/share/fonts/type1/urw-base35/P052-Italic.t1"),
        fonts + QStringLiteral("/*"),
    };
    // One <dir> per parent directory, so fontconfig scans where these files live; the urw-base35
    // directory appears once per Type 1 file listed.
    for (const QString& file : installed)
        elements += QStringLiteral("<dir>%1</dir>\n").arg(QFileInfo(file).path().toHtmlEscaped());
    // Inside <selectfont>, the <acceptfont> globs mark exactly these files as accepted, even where
    // another selectfont rule would reject them.
    elements += QStringLiteral("<selectfont><acceptfont>");
    for (const QString& file : installed)
        elements += QStringLiteral("<glob>%1</glob>").arg(file.toHtmlEscaped());
    return elements + QStringLiteral("</acceptfont></selectfont>\n");
}

// A bitmap font of two characters, in the text format of BDF, its header naming who made it.
const QByteArray bdfFont = R"(STARTFONT 2.1
FONT -Glyphora-Glyphora Bitmap-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 8
FOUNDRY "Glyphora"
FAMILY_NAME "Glyphora Bitmap"
WEIGHT_NAME "Medium"
SLANT "R"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
COPYRIGHT "Copyright 2026 Orvak"
FONT_VERSION "1.5"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
STARTCHAR eacute
ENCODING 233
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
0C
18
3C
42
7E
40
3C
00
ENDCHAR
ENDFONT
)";

// What glyphora --info printed: its exit code, its keys in order and its values by key.
struct Info {
    // Stays -1 until runWithoutDisplay returns the real exit code.
    int exitCode = -1;
    // Keys in the order --info printed them, so duplicates and ordering can be checked, which the
    // map below cannot show.
    QStringList keys;
    QMap<QString, QString> values;
    // Every non-empty output line as printed, later compared with the clipboard text.
    QStringList lines;
    // Standard error, decoded as UTF-8.
    QString errors;
};

Info infoOf(const QString& family, const QStringList& options = {}) {
    QByteArray output;
    QByteArray errors;
    Info info;
    // The family comes right after --info, and any style options are appended after it.
    info.exitCode = runWithoutDisplay(QStringLiteral(GLYPHORA_BINARY),
                                      QStringList{QStringLiteral("--info"), family} + options,
                                      &output, &errors);
    info.errors = QString::fromUtf8(errors);
    info.lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : info.lines) {
        // Only the first " : " splits, so a value that itself contains " : " stays whole. For
        // example, "Index : 1" gives the key "Index" and, after skipping the three separator
        // characters, the value "1".
        const qsizetype colon = line.indexOf(QStringLiteral(" : "));
        // An output line without the separator aborts the run instead of being skipped.
        if (colon < 0)
            qFatal("a line without \" : \": %s", qPrintable(line));
        info.keys.append(line.left(colon));
        // A repeated key would overwrite the earlier value here but still appear twice in keys.
        info.values.insert(line.left(colon), line.mid(colon + 3));
    }
    return info;
}

// What fc-query tells of a face: its format and languages, sorted, as the details give them.
QMap<QString, QString> fontconfigFacts(const QString& file, int index) {
    QByteArray output;
    // --index selects one face of a collection. The output is the font format and the language
    // set, separated by a tab.
    if (runWithoutDisplay(QStringLiteral("fc-query"),
                          {QStringLiteral("--index"), QString::number(index),
                           QStringLiteral("--format"), QStringLiteral("%{fontformat}\t%{lang}"),
                           file},
                          &output) != 0)
        qFatal("fc-query failed on %s", qPrintable(file));
    // fields.value returns an empty string when fc-query printed no tab, so a missing field is
    // compared as empty.
    const QStringList fields = QString::fromUtf8(output).split(u'\t');
    // fontconfig separates languages with '|'. Sorting and joining with ", " matches how the
    // details list them: "TrueType\taa|en|fr" gives Format "TrueType" and Langues "aa, en, fr".
    QStringList languages = fields.value(1).split(u'|', Qt::SkipEmptyParts);
    languages.sort();
    return {{QStringLiteral("Format"), fields.value(0)},
            {QStringLiteral("Langues"), languages.join(QStringLiteral(", "))}};
}

// Runs fontToolsScript on one face and returns its JSON object as a map from label to text.
QMap<QString, QString> fontToolsFacts(const QString& file, int index, const QString& format) {
    QByteArray output;
    QByteArray errors;
    // The third argument, the format from fc-query, decides whether the script reads the file as
    // Type 1 or as an sfnt font.
    if (runWithoutDisplay(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), fontToolsScript, file, QString::number(index), format}, &output,
            &errors) != 0)
        qFatal("fontTools could not read %s: %s", qPrintable(file), errors.constData());
    QMap<QString, QString> facts;
    // Output that is not a JSON object yields an empty object, hence an empty map; every value the
    // script writes is a string.
    const QJsonObject read = QJsonDocument::fromJson(output).object();
    for (auto field = read.begin(); field != read.end(); ++field)
        facts.insert(field.key(), field.value().toString());
    return facts;
}

// A font of one table, "name", holding these records after a header that says `count` of them,
// their texts in a storage at the records' end; other bytes of the file follow the table.
QByteArray fontWithNames(const QList<NameRecord>& records, int count, int storageShift = 0) {
    BigEndianFields storage;
    BigEndianFields array;
    // Each record takes 12 bytes in the array: platform, encoding, language, name ID, length, and
    // an offset counted from the start of storage, which is the storage size before this text is
    // appended.
    for (const NameRecord& record : records) {
        array.u16(record.platform).u16(record.encoding).u16(record.language).u16(record.nameId);
        array.u16(quint16(record.bytes.size())).u16(quint16(storage.data().size()));
        storage.bytes(record.bytes);
    }
    BigEndianFields table;
    // Header: format 0, the given count, then the storage offset, which is 6 + array +
    // storageShift. With the two records of nameTableBounds, the array is 24 bytes, the texts are
    // 18 and 5 bytes, and the table is 53 bytes. A shift of 1 starts storage at 31, so the second
    // text ends at 31+18+5=54, past the table, while the first ends at 49.
    table.u16(0).u16(quint16(count)).u16(quint16(6 + array.data().size() + storageShift));
    table.bytes(array.data()).bytes(storage.data());
    BigEndianFields font;
    // sfnt header of 12 bytes: version 1.0, one table, searchRange 16, entrySelector 0, rangeShift
    // 0.
    font.u32(0x00010000).u16(1).u16(16).u16(0).u16(0);
    // The table record is 16 bytes, so the table begins at 12+16=28. The checksum is left 0, and
    // the length is the table's exact size.
    font.tag("name").u32(0).u32(28).u32(quint32(table.data().size()));
    // The 16 zero bytes after the table mean that reading past the table's length still lands
    // inside the file, so a passing check shows bounds come from the table length, not from the
    // file size.
    return font.bytes(table.data()).zeros(16).data();
}

// Aggregate initialisation follows NameRecord's field order: platform, encoding, language, name
// ID, bytes. The name ID defaults to the version name.
NameRecord record(quint16 platform, quint16 encoding, quint16 language, const QByteArray& bytes,
                  quint16 nameId = versionName) {
    return {platform, encoding, language, nameId, bytes};
}

// Big-endian UTF-16 without a byte order mark, two bytes per QChar. A character outside the BMP,
// such as an emoji, comes out as its two surrogate units.
QByteArray utf16(const QString& text) {
    QByteArray bytes;
    for (const QChar unit : text)
        bytes.append(char(unit.unicode() >> 8)).append(char(unit.unicode() & 0xff));
    return bytes;
}

} // namespace

// Lets NameRecord and lists of it be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(NameRecord)

class TestDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installInterfaceFonts(); }
    // The window reached through FormDetails outlives each test, which only closes it, and is
    // deleted once after all tests.
    void cleanupTestCase() { delete FormDetails; }

    // Which record is shown: English Windows, else the first Unicode or Windows one, else the
    // Macintosh Roman one; other platforms and other names never.
    void nameChoice_data() {
        QTest::addColumn<QList<NameRecord>>("records");
        QTest::addColumn<int>("chosen"); // -1: none
        // English Windows is platform 3, encoding 1, language 0x409. Every record here carries the
        // version name unless another name ID is given.
        const NameRecord windowsEnglish = record(3, 1, 0x409, utf16("en"));
        const NameRecord windowsFrench = record(3, 1, 0x40c, utf16("fr"));
        const NameRecord unicode = record(0, 3, 0, utf16("uni"));
        const NameRecord macRoman = record(1, 0, 0, "mac");
        // Macintosh with encoding 1 is not Roman, so it never qualifies, like the ISO record on
        // platform 2.
        const NameRecord macJapanese = record(1, 1, 11, "jp");
        const NameRecord iso = record(2, 1, 0, "iso");
        const NameRecord otherName = record(3, 1, 0x409, utf16("other"), designerName);
        QTest::newRow("English Windows first") << QList{windowsEnglish, unicode, macRoman} << 0;
        QTest::newRow("English Windows after others")
            << QList{macRoman, windowsFrench, unicode, windowsEnglish} << 3;
        // With no English Windows record, whichever platform 0 or 3 record comes first in the list
        // wins, as this row and the next show by swapping their order.
        QTest::newRow("first Unicode before Windows")
            << QList{macRoman, unicode, windowsFrench} << 1;
        QTest::newRow("first Windows before Unicode")
            << QList{macRoman, windowsFrench, unicode} << 1;
        QTest::newRow("Macintosh Roman alone") << QList{macJapanese, iso, macRoman} << 2;
        QTest::newRow("neither Roman nor Unicode") << QList{macJapanese, iso} << -1;
        // The English Windows record is for another name ID and is ignored, so the Macintosh Roman
        // record at index 1 is chosen.
        QTest::newRow("only another name") << QList{otherName, macRoman} << 1;
        QTest::newRow("no record") << QList<NameRecord>{} << -1;
    }
    void nameChoice() {
        QFETCH(QList<NameRecord>, records);
        QFETCH(int, chosen);
        const std::optional<NameRecord> shown = chosenNameRecord(records, versionName);
        // The whole record is compared, not just its text, so the test also proves which of two
        // equal-text records was picked.
        QCOMPARE(shown.has_value(), chosen >= 0);
        if (shown)
            QCOMPARE(*shown, records[chosen]);
    }

    // UTF-16 with what cannot be read replaced, one U+FFFD a code unit; Mac OS Roman.
    void decoding_data() {
        QTest::addColumn<NameRecord>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-16") << record(3, 1, 0x409, utf16("Été")) << "Été";
        // A valid surrogate pair, on a Unicode-platform record, decodes to the single character it
        // encodes.
        QTest::newRow("a pair of surrogates") << record(0, 4, 0, utf16("a😀")) << "a😀";
        // A high surrogate followed by a non-surrogate unit gives one U+FFFD, and the following
        // unit still decodes.
        QTest::newRow("a lone high surrogate")
            << record(3, 1, 0x409, QByteArray("\xd8\x00\x00\x41", 4)) << "\uFFFDA";
        QTest::newRow("a lone low surrogate")
            << record(3, 1, 0x409, QByteArray("\x00\x41\xdc\x00", 4)) << "A\uFFFD";
        // The first high surrogate has no low one after it and becomes U+FFFD; the second pairs
        // with the low surrogate.
        QTest::newRow("two high surrogates, then a low one")
            << record(3, 1, 0x409, QByteArray("\xd8\x00\xd8\x3d\xde\x00", 6)) << "\uFFFD😀";
        // A trailing byte that cannot form a code unit becomes one U+FFFD.
        QTest::newRow("an odd last byte")
            << record(3, 1, 0x409, QByteArray("\x00\x41\x00", 3)) << "A\uFFFD";
        QTest::newRow("Mac OS Roman") << record(1, 0, 0, "\xa9 caf\x8e") << "© café";
        // Macintosh encodings other than Roman decode to empty text instead of a guess.
        QTest::newRow("another Macintosh encoding") << record(1, 1, 11, "\x82\xa0") << "";
    }
    void decoding() {
        QFETCH(NameRecord, record);
        QFETCH(QString, text);
        QCOMPARE(decodedNameRecord(record), text);
    }

    // Every offset and length is checked against the table: a record whose text lies outside it
    // is left out, an array of records that does not fit leaves none.
    void nameTableBounds() {
        const QList<NameRecord> records = {record(3, 1, 0x409, utf16("Version 1")),
                                           record(1, 0, 0, "Roman", designerName)};
        // A count matching the records returns them byte for byte, in order.
        QCOMPARE(parseNameRecords(fontWithNames(records, 2)), records);
        // A count of 100 claims an array of 1200 bytes, longer than the 53-byte table, so no
        // record is returned at all.
        QCOMPARE(parseNameRecords(fontWithNames(records, 100)), QList<NameRecord>());
        // The storage moved by one byte: the last text ends past the table.
        const QList<NameRecord> shifted = parseNameRecords(fontWithNames(records, 2, 1));
        QCOMPARE(shifted.size(), 1);
        QCOMPARE(shifted[0].nameId, quint16(versionName));
        // The file is 12+16+53+16 = 97 bytes. Chopping 17 removes the padding and the table's last
        // byte, so the declared table length runs one byte past the file.
        QByteArray cut = fontWithNames(records, 2);
        cut.chop(17);
        QCOMPARE(parseNameRecords(cut), QList<NameRecord>());
        QCOMPARE(parseNameRecords(fontWithNames(records, 2), 1), QList<NameRecord>());
    }

    // Each field printed by --info is what fontTools and fc-query read of the face's file.
    void infoMatchesFontTools_data() {
        QTest::addColumn<QString>("family");
        for (const char* family :
             {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "Noto Sans CJK KR", "Inter",
              "Fira Code", "Nimbus Roman", "P052", "Glyphora Sans Licence", "Glyphora Surrogat"})
            QTest::newRow(family) << QString::fromUtf8(family);
    }
    void infoMatchesFontTools() {
        QFETCH(QString, family);
        // Asking in capitals checks that lookup ignores case, while "Famille" below must still
        // print the installed spelling.
        const Info info = infoOf(family.toUpper());
        QCOMPARE(info.exitCode, 0);
        QCOMPARE(info.errors, QString());
        // Every key must be present, in exactly this order, even when its value is empty.
        QCOMPARE(info.keys, QStringList({"Famille", "Style", "Fichier", "Index", "Format",
                                         "Version", "Concepteur", "Fabricant", "Copyright",
                                         "Licence", "Adresse de la licence", "Glyphes",
                                         "Caractères", "Langues", "Fonctionnalités", "Axes"}));
        QCOMPARE(info.values["Famille"], family);
        const QString file = info.values["Fichier"];
        const int index = info.values["Index"].toInt();
        // Both reference tools are given this path, so it must be absolute and exist.
        QVERIFY2(QFileInfo(file).isAbsolute() && QFileInfo::exists(file), qPrintable(file));

        // fc-query runs first, because its format decides how the fontTools script reads the file.
        QMap<QString, QString> expected = fontconfigFacts(file, index);
        const QString format = expected["Format"];
        // The fontTools map is merged in; the two sources share no keys, so neither overwrites the
        // other.
        expected.insert(fontToolsFacts(file, index, format));
        // For Type 1 the script returns no Style, so the style comes from fc-query's first style
        // name.
        if (format == u"Type 1") {
            QByteArray style;
            QCOMPARE(runWithoutDisplay(
                         QStringLiteral("fc-query"),
                         {QStringLiteral("--format"), QStringLiteral("%{style[0]}"), file}, &style),
                     0);
            expected.insert(QStringLiteral("Style"), QString::fromUtf8(style));
        }
        // Only the expected keys are compared. A key absent from --info shows as "<missing>", so
        // the failure names it.
        for (auto field = expected.begin(); field != expected.end(); ++field)
            QCOMPARE(info.values.value(field.key(), QStringLiteral("<missing>")), field.value());
    }

    // A bitmap face gives what its own header holds, as FreeType reads it, and fontconfig's
    // format and languages; the rest is empty.
    void bitmapFaceFromItsHeader() {
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bitmap.bdf"));
        writeFile(path, bdfFont);
        // The face is given as its encoded path and index 0, with the family name given
        // separately.
        const FaceDetails details = readFaceDetails({QFile::encodeName(path), 0}, "Bitmap");
        // The family shown is the one passed in, not the header's FAMILY_NAME.
        QCOMPARE(details.family, QStringLiteral("Bitmap"));
        QCOMPARE(details.file, path);
        QCOMPARE(details.format, QStringLiteral("BDF"));
        QCOMPARE(details.style, QStringLiteral("Regular"));
        QCOMPARE(details.copyright, QStringLiteral("Copyright 2026 Orvak"));
        // The manufacturer comes from the header's FOUNDRY property.
        QCOMPARE(details.manufacturer, QStringLiteral("Glyphora"));
        QCOMPARE(details.version, QStringLiteral("1.5"));
        QCOMPARE(details.glyphCount, 3); // FreeType adds the default glyph
        // Two characters, one per ENCODING line of the two glyphs.
        QCOMPARE(details.characterCount, 2);
        QCOMPARE(details.designer, QString());
        QCOMPARE(details.licence, QString());
        QVERIFY(details.features.isEmpty() && details.axes.isEmpty());
    }

    // The fonts chosen cover what the details must get right.
    void fontsCoverTheCases() {
        // The Korean face is the second one in the collection, so the index read from the file
        // must not default to 0.
        QCOMPARE(infoOf(QStringLiteral("Noto Sans CJK KR")).values["Index"], QStringLiteral("1"));
        QVERIFY(!infoOf(QStringLiteral("Inter")).values["Axes"].isEmpty());
        QCOMPARE(infoOf(QStringLiteral("Nimbus Roman")).values["Format"], QStringLiteral("Type 1"));
        const Info licence = infoOf(withoutLicence);
        QCOMPARE(licence.values["Licence"], QString());
        QCOMPARE(licence.values["Adresse de la licence"], QString());
        const Info broken = infoOf(brokenNames);
        // The lone high surrogate before "1" becomes a single U+FFFD.
        QCOMPARE(broken.values["Version"], QStringLiteral("Version \uFFFD1"));
        // The leading lone low surrogate and the odd final byte each become one U+FFFD.
        QCOMPARE(broken.values["Fabricant"], QStringLiteral("\uFFFDFonderie\uFFFD"));
        // The designer has no English Windows record, so the Unicode record is taken over the
        // French Windows one; its CR LF pairs collapse into one space.
        QCOMPARE(broken.values["Concepteur"], QStringLiteral("Premier Unicode"));
        QCOMPARE(broken.values["Copyright"], QStringLiteral("© café"));
    }

    // The window shows what the command line prints, every text selectable, and the family's
    // other faces as fontconfig lists them.
    void windowShowsTheDetails_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("several faces") << QStringLiteral("DejaVu Sans");
        QTest::newRow("a variable font") << QStringLiteral("Inter");
        QTest::newRow("broken names") << brokenNames;
    }
    void windowShowsTheDetails() {
        QFETCH(QString, family);
        // This creates or reuses the window behind FormDetails for the family.
        showFamilyDetails(nullptr, family, {});
        QVERIFY(FormDetails && FormDetails->isVisible());
        QVERIFY(FormDetails->windowTitle().contains(family));
        const Info info = infoOf(family);
        for (const QString& key : info.keys) {
            QLabel* value = FormDetails->valueLabel(key);
            QVERIFY2(value, qPrintable(key));
            QVERIFY(value->textInteractionFlags() & Qt::TextSelectableByMouse);
            // A non-empty licence address is shown as a rich-text link, so only its escaped text
            // is looked for inside the label.
            if (key == u"Adresse de la licence" && !info.values[key].isEmpty())
                QVERIFY(value->text().contains(info.values[key].toHtmlEscaped()));
            else
                QCOMPARE(value->text(), info.values[key]);
        }
        // fontconfig lists lines as "style — file". Dropping those that end with this face's file
        // leaves the family's other faces.
        QStringList others = fontconfigFaces(family);
        others.removeIf([&](const QString& face) { return face.endsWith(info.values["Fichier"]); });
        // Sorted before the join, so the label is expected to list the other faces in sorted
        // order.
        others.sort();
        QCOMPARE(FormDetails->valueLabel(QStringLiteral("Autres styles"))->text(),
                 others.join(u'\n'));
        // The copy button must put on the clipboard the same lines --info prints, in the same
        // order.
        QTest::mouseClick(FormDetails->findChild<QPushButton*>(QStringLiteral("ButtonCopier")),
                          Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts), info.lines);
        // The expected named instances are read from the file's face 0; a font with none expects
        // an empty label.
        const FaceOpenType openType = readFaceOpenType(info.values["Fichier"], 0);
        QStringList instances;
        for (const NamedInstance& instance : openType.instances)
            instances.append(instance.name);
        QCOMPARE(FormDetails->valueLabel(QStringLiteral("Instances nommées"))->text(),
                 instances.join(u'\n'));
        FormDetails->Close();
    }

    // A click on the licence address opens it through the shell for a web address only; any
    // other is shown as it is and opens nothing.
    void licenceAddressLink_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://openfontlicense.org" << true;
        QTest::newRow("http") << "http://scripts.sil.org/OFL" << true;
        QTest::newRow("capital scheme") << "HTTPS://example.org/licence?a=1&b=2" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mailto") << "mailto:someone@example.org" << false;
        QTest::newRow("no host") << "https:licence" << false;
        QTest::newRow("markup") << "<a href=\"file:///etc\">https://x.org</a>" << false;
    }
    void licenceAddressLink() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QList<QUrl> openedUrls;
        // The shell opener is swapped for one that only records URLs. The previous opener is kept
        // and put back after the click.
        const UrlOpener previous =
            setUrlOpener([&](QWidget*, const QUrl& url) { openedUrls.append(url); });
        FaceDetails details;
        details.family = QStringLiteral("Essai");
        details.licenceAddress = address;
        // Opening the window for an installed family creates it; ShowDetails then replaces its
        // content with the hand-built details.
        showFamilyDetails(nullptr, QStringLiteral("DejaVu Sans"), {});
        FormDetails->ShowDetails(details);
        QVERIFY(QTest::qWaitForWindowExposed(FormDetails));
        QLabel* label = FormDetails->valueLabel(QStringLiteral("Adresse de la licence"));
        // Only web addresses become rich-text links. Anything else stays plain text, so markup
        // such as the last data row shows as literal characters.
        QCOMPARE(label->textFormat(), opened ? Qt::RichText : Qt::PlainText);
        if (!opened)
            QCOMPARE(label->text(), address);
        // Two average character widths in and half the label's height down lands on the start of
        // the text, where a link would be.
        const QPoint onText(label->fontMetrics().averageCharWidth() * 2, label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, onText);
        setUrlOpener(previous);
        QCOMPARE(openedUrls.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(openedUrls[0], QUrl(address));
        FormDetails->Close();
    }

    // The face of the style asked, as the row is drawn with it.
    void infoOfAStyle_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("style");
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        // DejaVu Sans' regular face is named "Book", so the style shown comes from the chosen
        // file, not from the options.
        QTest::newRow("regular") << QStringList() << dejavu + "DejaVuSans.ttf"
                                 << "Book";
        QTest::newRow("bold") << QStringList{"--bold"} << dejavu + "DejaVuSans-Bold.ttf"
                              << "Bold";
        // The options come in reverse order here, so their order must not change the face chosen.
        QTest::newRow("bold italic")
            << QStringList{"--italic", "--bold"} << dejavu + "DejaVuSans-BoldOblique.ttf"
            << "Bold Oblique";
    }
    void infoOfAStyle() {
        QFETCH(QStringList, options);
        QFETCH(QString, file);
        QFETCH(QString, style);
        const Info info = infoOf(QStringLiteral("DejaVu Sans"), options);
        QCOMPARE(info.exitCode, 0);
        QCOMPARE(info.values["Fichier"], file);
        QCOMPARE(info.values["Style"], style);
    }

    // A family that is not installed is refused, with its reason in French.
    void unknownFamily() {
        const Info info = infoOf(QStringLiteral("Glyphora Inexistante"));
        // An unknown family exits with 2 and prints no detail lines at all.
        QCOMPARE(info.exitCode, 2);
        QVERIFY(info.keys.isEmpty());
        QCOMPARE(info.errors.trimmed(),
                 QStringLiteral("glyphora: la famille « Glyphora Inexistante » n'est pas "
                                "installée"));
        QByteArray errors;
        // --mono cannot be combined with --info; the command is refused with the same exit code,
        // 2.
        QCOMPARE(runWithoutDisplay(QStringLiteral(GLYPHORA_BINARY),
                                   {QStringLiteral("--info"), QStringLiteral("DejaVu Sans"),
                                    QStringLiteral("--mono")},
                                   nullptr, &errors),
                 2);
        QCOMPARE(QString::fromUtf8(errors).trimmed(),
                 QStringLiteral("glyphora: --info ne va pas avec --mono"));
    }
};

// addTestFonts is handed to the test main together with the test class.
GLYPHORA_TEST_MAIN_WITH_FONTS(TestDetails, addTestFonts)
#include "tst_details.moc"
