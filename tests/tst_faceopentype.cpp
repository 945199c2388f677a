#include "FaceOpenType.h"
#include "RunProgram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// A face's OpenType features, variation axes and named instances, compared with what fontTools
// reads from the same files: a font of many stylistic sets and character variants (Fira Code), a
// variable font (Inter), DejaVu Sans, a font built with features of its own, the second face of a
// collection, and files that are no font, cut short or not files at all.

namespace {

const QString firaCode = QStringLiteral("/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf");
const QString inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf");
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString cjkCollection =
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

// What fontTools reads of the face at fontconfig's index (argv[2]) of a file (argv[1]), as JSON:
// every feature tag of GSUB and GPOS with the font's name for it (the name id of its parameters,
// in English where the font has it so) and, for salt, aalt and cvNN, the most alternates a glyph
// has in the feature's alternate substitutions; the axes and named instances. A
// table fontTools cannot read counts as absent, a file it cannot open as holding nothing.
const QString referenceScript = QStringLiteral(R"(
import json, sys
from fontTools.ttLib import TTFont
def table(font, tag):
    try:
        return font[tag] if tag in font else None
    except Exception:
        return None
def name_of(font, name_id):
    if table(font, "name") is None:
        return ""
    records = [r for r in font["name"].names if r.nameID == name_id]
    english = [r for r in records if r.platformID == 0 or (r.platformID == 1 and r.langID == 0) or
               (r.platformID == 3 and r.langID & 0x3FF == 0x09)]
    for record in english + records:
        try:
            text = record.toUnicode()
        except UnicodeDecodeError:
            continue
        if text:
            return text
    return ""
def most_alternates(font, record):
    lookups = font["GSUB"].table.LookupList.Lookup
    most = 0
    for index in record.Feature.LookupListIndex:
        for subtable in lookups[index].SubTable:
            if getattr(subtable, "ExtSubTable", None) is not None:
                subtable = subtable.ExtSubTable
            if subtable.LookupType == 3:
                most = max([most] + [len(a) for a in subtable.alternates.values()])
    return most
def numbered(tag):
    return tag in ("salt", "aalt") or (tag[:2] == "cv" and tag[2:].isdigit() and tag[2:] != "00")
result = {"features": {}, "axes": [], "instances": []}
index = int(sys.argv[2]) & 0xFFFF
try:
    with open(sys.argv[1], "rb") as file:
        collection = file.read(4) == b"ttcf"
    font = TTFont(sys.argv[1], fontNumber=index, lazy=True) if collection or index == 0 else None
    # Glyphs by number alone ("glyph00042"): their names are in tables that a cut file may lack.
    if font is not None:
        font.setGlyphOrder([])
except Exception:
    font = None
if font is not None:
    for layout in ("GSUB", "GPOS"):
        layout_table = table(font, layout)
        if layout_table is None or layout_table.table.FeatureList is None:
            continue
        for record in layout_table.table.FeatureList.FeatureRecord:
            feature = result["features"].setdefault(record.FeatureTag,
                                                    {"name": "", "alternates": 0})
            params = record.Feature.FeatureParams
            label = getattr(params, "UINameID", getattr(params, "FeatUILabelNameID", None))
            if label is not None and not feature["name"]:
                feature["name"] = name_of(font, label)
            if layout == "GSUB" and numbered(record.FeatureTag):
                feature["alternates"] = max(feature["alternates"], most_alternates(font, record))
    fvar = table(font, "fvar")
    if fvar is not None:
        for axis in fvar.axes:
            result["axes"].append([axis.axisTag, name_of(font, axis.axisNameID), axis.minValue,
                                   axis.defaultValue, axis.maxValue])
        for instance in fvar.instances:
            result["instances"].append([name_of(font, instance.subfamilyNameID),
                                        [instance.coordinates[a.axisTag] for a in fvar.axes]])
json.dump(result, sys.stdout)
)");

// Writes the first bytes of a font file (argv[1]) to argv[2]: all of them up to the start of the
// table argv[3], or, with a fourth argument, up to the middle of that table.
const QString cutScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
entry = TTFont(sys.argv[1], lazy=True).reader.tables[sys.argv[3]]
end = entry.offset + (entry.length // 2 if len(sys.argv) > 4 else 0)
open(sys.argv[2], "wb").write(open(sys.argv[1], "rb").read()[:end])
)");

// DejaVu Sans (argv[1]) with features of its own instead of its layout tables, written to argv[2]:
// stylistic sets named in German, English and French, and in French alone, the last registered
// stylistic set and the tag after it, unnamed; a character variant
// of three alternates with its name; stylistic alternates that differ with the language, the
// most of them neither in the first nor in the last of the feature's records.
const QString builtFeaturesScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
font = TTFont(sys.argv[1])
for tag in ("GSUB", "GPOS", "GDEF"):
    if tag in font:
        del font[tag]
addOpenTypeFeaturesFromString(font, """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem latn TRK;
languagesystem latn AZE;
feature ss01 {
    featureNames {
        name 3 1 0x0407 "Erster Satz";
        name 3 1 0x0409 "First set";
        name 3 1 0x040C "Premier jeu";
    };
    sub a by b;
} ss01;
feature ss02 {
    featureNames { name 3 1 0x040C "Deuxième jeu"; };
    sub a by c;
} ss02;
feature ss20 { sub b by c; } ss20;
feature ss21 { sub b by d; } ss21;
feature cv01 {
    cvParameters { FeatUILabelNameID { name 3 1 0x0409 "Open a"; }; };
    sub a from [b c d];
} cv01;
feature salt {
    script latn;
    language dflt;
    sub a from [b c];
    language TRK exclude_dflt;
    sub a from [b c d e f];
    language AZE exclude_dflt;
    sub a from [b];
} salt;
""")
font.save(sys.argv[2])
)");

QJsonObject referenceFor(const QString& file, int index) {
    return pythonReadingOf(referenceScript, file, index);
}

void cutFont(const QString& source, const QString& target, const QString& table,
             bool insideTable = false) {
    QStringList arguments{QStringLiteral("-c"), cutScript, source, target, table};
    if (insideTable)
        arguments.append(QStringLiteral("inside"));
    if (run(QStringLiteral("/usr/bin/python3"), arguments) != 0)
        qFatal("python3-fonttools could not cut %s", qPrintable(source));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const OpenTypeFeature* featureOf(const FaceOpenType& face, const QByteArray& tag) {
    for (const OpenTypeFeature& feature : face.features)
        if (feature.tag == tag)
            return &feature;
    return nullptr;
}

// Whether what was read of a face is what fontTools reads of it.
void compareWithReference(const FaceOpenType& face, const QJsonObject& reference) {
    const QJsonObject features = reference.value(QStringLiteral("features")).toObject();
    QStringList tags;
    for (const OpenTypeFeature& feature : face.features)
        tags.append(QString::fromLatin1(feature.tag));
    QCOMPARE(tags, features.keys()); // QJsonObject's keys come sorted
    for (const OpenTypeFeature& feature : face.features) {
        const QJsonObject expected = features.value(QString::fromLatin1(feature.tag)).toObject();
        const QString fontName = expected.value(QStringLiteral("name")).toString();
        if (!fontName.isEmpty())
            QCOMPARE(feature.name, fontName);
        QCOMPARE(feature.alternates, expected.value(QStringLiteral("alternates")).toInt());
    }

    const QJsonArray axes = reference.value(QStringLiteral("axes")).toArray();
    QCOMPARE(face.axes.size(), axes.size());
    for (qsizetype i = 0; i < axes.size(); ++i) {
        const QJsonArray expected = axes[i].toArray();
        const VariationAxis& axis = face.axes[i];
        QCOMPARE(QString::fromLatin1(axis.tag), expected[0].toString());
        QCOMPARE(axis.name, expected[1].toString());
        QCOMPARE(axis.minimum, float(expected[2].toDouble()));
        QCOMPARE(axis.defaultValue, float(expected[3].toDouble()));
        QCOMPARE(axis.maximum, float(expected[4].toDouble()));
    }

    const QJsonArray instances = reference.value(QStringLiteral("instances")).toArray();
    QCOMPARE(face.instances.size(), instances.size());
    for (qsizetype i = 0; i < instances.size(); ++i) {
        const QJsonArray expected = instances[i].toArray();
        QCOMPARE(face.instances[i].name, expected[0].toString());
        QList<float> coordinates;
        for (const QJsonValue coordinate : expected[1].toArray())
            coordinates.append(float(coordinate.toDouble()));
        QCOMPARE(face.instances[i].coordinates, coordinates);
    }
}

} // namespace

class TestFaceOpenType : public QObject {
    Q_OBJECT

    QTemporaryDir files;

    QString filePath(const char* name) const { return files.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase();
    void readsWhatFontToolsReads_data();
    void readsWhatFontToolsReads();
    void featureNamesAndDefaults_data();
    void featureNamesAndDefaults();
    void pipeWithoutWriter();
};

void TestFaceOpenType::initTestCase() {
    QVERIFY(files.isValid());
    writeFile(filePath("notes.ttf"), "Ceci n'est pas une police.\n");
    writeFile(filePath("empty.ttf"), {});
    writeFile(filePath("header.ttf"), bytesOf(firaCode).left(12));
    if (run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), builtFeaturesScript, dejaVuSans, filePath("features.ttf")}) != 0)
        qFatal("python3-fonttools could not build the test font");
    cutFont(firaCode, filePath("fira-nameless.ttf"), QStringLiteral("name"));
    cutFont(inter, filePath("inter-without-fvar.ttf"), QStringLiteral("fvar"));
    cutFont(firaCode, filePath("fira-half-gsub.ttf"), QStringLiteral("GSUB"), true);
    cutFont(inter, filePath("inter-half-fvar.ttf"), QStringLiteral("fvar"), true);
}

void TestFaceOpenType::readsWhatFontToolsReads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hasFeatures");

    QTest::newRow("Fira Code") << firaCode << 0 << true;
    QTest::newRow("Inter variable") << inter << 0 << true;
    QTest::newRow("Inter, a named instance's index") << inter << 0x30000 << true;
    QTest::newRow("DejaVu Sans") << dejaVuSans << 0 << true;
    QTest::newRow("features built for the test") << filePath("features.ttf") << 0 << true;
    QTest::newRow("collection, second face") << cjkCollection << 1 << true;
    QTest::newRow("collection, second face's instance") << cjkCollection << 0x10001 << true;
    QTest::newRow("collection, past its last face") << cjkCollection << 10 << false;
    QTest::newRow("single font, second face") << firaCode << 1 << false;
    QTest::newRow("negative index") << firaCode << -1 << false;
    QTest::newRow("no font") << filePath("notes.ttf") << 0 << false;
    QTest::newRow("empty file") << filePath("empty.ttf") << 0 << false;
    QTest::newRow("only the header") << filePath("header.ttf") << 0 << false;
    QTest::newRow("cut before the name table") << filePath("fira-nameless.ttf") << 0 << true;
    QTest::newRow("cut before the axes") << filePath("inter-without-fvar.ttf") << 0 << true;
    // HarfBuzz reads a table cut short as no table, as fontTools does.
    QTest::newRow("cut inside the substitutions") << filePath("fira-half-gsub.ttf") << 0 << true;
    QTest::newRow("cut inside the axes") << filePath("inter-half-fvar.ttf") << 0 << true;
    QTest::newRow("missing file") << filePath("missing.ttf") << 0 << false;
    QTest::newRow("folder") << files.path() << 0 << false;
}

// The file is read as HarfBuzz maps it, and again from its bytes in memory: both give what
// fontTools reads.
void TestFaceOpenType::readsWhatFontToolsReads() {
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(bool, hasFeatures);

    const QJsonObject reference = referenceFor(file, index);
    QCOMPARE(!reference.value(QStringLiteral("features")).toObject().isEmpty(), hasFeatures);
    for (const FaceOpenType& face :
         {readFaceOpenType(file, index), readFaceOpenType(bytesOf(file), index)}) {
        compareWithReference(face, reference);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFaceOpenType::featureNamesAndDefaults_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("onByDefault");

    QTest::newRow("stylistic set named by the font")
        << firaCode << QByteArray("ss03") << QStringLiteral("ss03 — Traditional Ampersand")
        << false;
    QTest::newRow("character variant named by the font")
        << inter << QByteArray("cv11") << QStringLiteral("cv11 — Single-storey a") << false;
    QTest::newRow("stylistic set named in English among other languages")
        << filePath("features.ttf") << QByteArray("ss01") << QStringLiteral("ss01 — First set")
        << false;
    QTest::newRow("stylistic set named in French alone")
        << filePath("features.ttf") << QByteArray("ss02") << QStringLiteral("ss02 — Deuxième jeu")
        << false;
    QTest::newRow("stylistic set, font's name cut off")
        << filePath("fira-nameless.ttf") << QByteArray("ss03")
        << QStringLiteral("ss03 — Jeu stylistique 3") << false;
    QTest::newRow("character variant the font leaves unnamed")
        << firaCode << QByteArray("cv07") << QStringLiteral("cv07 — Variante de caractère 7")
        << false;
    QTest::newRow("last stylistic set, unnamed")
        << filePath("features.ttf") << QByteArray("ss20")
        << QStringLiteral("ss20 — Jeu stylistique 20") << false;
    QTest::newRow("unregistered stylistic set")
        << filePath("features.ttf") << QByteArray("ss21") << QStringLiteral("ss21") << false;
    QTest::newRow("character variant of two digits, unnamed")
        << firaCode << QByteArray("cv16") << QStringLiteral("cv16 — Variante de caractère 16")
        << false;
    QTest::newRow("contextual alternates")
        << firaCode << QByteArray("calt") << QStringLiteral("calt — Variantes contextuelles")
        << true;
    QTest::newRow("old-style figures")
        << firaCode << QByteArray("onum") << QStringLiteral("onum — Chiffres elzéviriens") << false;
    QTest::newRow("slashed zero") << firaCode << QByteArray("zero")
                                  << QStringLiteral("zero — Zéro barré") << false;
    QTest::newRow("kerning") << inter << QByteArray("kern") << QStringLiteral("kern — Crénage")
                             << true;
    QTest::newRow("standard ligatures")
        << dejaVuSans << QByteArray("liga") << QStringLiteral("liga — Ligatures standard") << true;
    QTest::newRow("discretionary ligatures")
        << dejaVuSans << QByteArray("dlig") << QStringLiteral("dlig — Ligatures conditionnelles")
        << false;
    QTest::newRow("Arabic initial forms")
        << dejaVuSans << QByteArray("init") << QStringLiteral("init — Formes initiales") << true;
    QTest::newRow("mark to mark") << dejaVuSans << QByteArray("mkmk")
                                  << QStringLiteral("mkmk — Placement des diacritiques entre eux")
                                  << true;
    QTest::newRow("unregistered tag")
        << dejaVuSans << QByteArray(" RQD") << QStringLiteral(" RQD") << false;
    QTest::newRow("vertical forms") << cjkCollection << QByteArray("vert")
                                    << QStringLiteral("vert — Formes verticales") << false;
}

void TestFaceOpenType::featureNamesAndDefaults() {
    QFETCH(QString, file);
    QFETCH(QByteArray, tag);
    QFETCH(QString, caption);
    QFETCH(bool, onByDefault);

    const FaceOpenType face = readFaceOpenType(file, 0);
    const OpenTypeFeature* feature = featureOf(face, tag);
    QVERIFY2(feature, tag.constData());
    QCOMPARE(featureCaption(*feature), caption);
    QCOMPARE(feature->onByDefault, onByDefault);
}

// A pipe that no program writes to is no font, and is not waited on.
void TestFaceOpenType::pipeWithoutWriter() {
    const QByteArray pipe = QFile::encodeName(filePath("pipe.ttf"));
    QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
    std::future<FaceOpenType> reading = std::async(
        std::launch::async, [&] { return readFaceOpenType(QFile::decodeName(pipe), 0); });
    if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // Lets the blocked reading end before failing: a writer that comes and goes at once
        // opens the pipe to whoever waits for it, and gives them its end.
        while (reading.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
            if (const int writer = open(pipe.constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
                close(writer);
        QFAIL("the reading waited for a writer to the pipe");
    }
    const FaceOpenType face = reading.get();
    QVERIFY(face.features.isEmpty());
    QVERIFY(face.axes.isEmpty());
}

QTEST_GUILESS_MAIN(TestFaceOpenType)
#include "tst_faceopentype.moc"
