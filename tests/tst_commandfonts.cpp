#include "FontCatalogue.h"
#include "FontFileScan.h"
#include "PdfReading.h"
#include "RunProgram.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The command line over font files and folders that are not installed (glyphora --list and
// --specimen FILE|DIR...): fonts built under names no installed font has, read alone, in folders
// with subfolders, in a collection, among files that are no fonts. What it lists is compared
// with fontconfig's own reading of the same files (fc-scan), its sheets with poppler's.

namespace {

// Cut from DejaVu Sans with fontTools, each under a family of its own:
// - un.ttf, -tiret.ttf; dossier/deux.ttf and dossier/sous/trois.ttf, beside a text file;
// sept.woff2;
// - recueil.ttc, a collection of two families;
// - melange/: grec.ttf (the Greek block alone), six.ttf, and beside them a text file and
//   casse.ttf, a font cut short in its table directory;
// - pas-une-police.ttf, a text; tronquee.ttf, a font cut short in its table directory; vide/,
//   an empty folder;
//   textes/, a folder of text alone.
const QString testFontsScript = QStringLiteral(R"(
import os, sys
from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection
def cut(family, unicodes):
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    options = subset.Options()
    options.name_IDs = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    font["name"].names = []
    postscript = family.replace(" ", "") + "-Regular"
    for name_id, value in ((1, family), (2, "Regular"), (4, family), (6, postscript)):
        font["name"].setName(value, name_id, 3, 1, 0x409)
    return font
def latin(family):
    return cut(family, range(0x20, 0x7F))
def text(path):
    with open(path, "w") as file:
        file.write("Du texte, pas une police.\n")
folder = sys.argv[1]
for sub in ("dossier/sous", "melange", "vide", "textes"):
    os.makedirs(os.path.join(folder, sub))
os.chdir(folder)
latin("Glyphora Ouverte Un").save("un.ttf")
latin("Glyphora Ouverte Tiret").save("-tiret.ttf")
latin("Glyphora Ouverte Deux").save("dossier/deux.ttf")
latin("Glyphora Ouverte Trois").save("dossier/sous/trois.ttf")
woff2 = latin("Glyphora Ouverte Sept")
woff2.flavor = "woff2"
woff2.save("sept.woff2")
text("dossier/lisez-moi.txt")
collection = TTCollection()
collection.fonts = [latin("Glyphora Ouverte Quatre"), latin("Glyphora Ouverte Cinq")]
collection.save("recueil.ttc")
cut("Glyphora Ouverte Grec", [0x20] + list(range(0x370, 0x400))).save("melange/grec.ttf")
latin("Glyphora Ouverte Six").save("melange/six.ttf")
text("melange/notes.txt")
text("pas-une-police.ttf")
text("textes/notes.txt")
whole = open("un.ttf", "rb").read()
for path in ("melange/casse.ttf", "tronquee.ttf"):
    with open(path, "wb") as file:
        file.write(whole[:200])
)");

const QString sheet = QStringLiteral("sheet.pdf");

// The command line run in a folder as a user with no display runs it.
struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

Run runGlyphora(const QString& folder, const QStringList& arguments) {
    const QTemporaryDir runtime;
    QByteArray output;
    QByteArray errors;
    Run done;
    done.exitCode = run(QStringLiteral(GLYPHORA_BINARY), arguments, &output, &errors,
                        withoutDisplay(runtime.path()), folder);
    done.output = QString::fromUtf8(output);
    done.errors = QString::fromUtf8(errors);
    return done;
}

// What fc-scan reads of files, one line a face in the format given.
QStringList fontconfigReading(const QString& folder, const QStringList& files,
                              const QString& format) {
    QByteArray output;
    const QTemporaryDir runtime;
    if (run(QStringLiteral("fc-scan"), QStringList{QStringLiteral("--format"), format} + files,
            &output, nullptr, withoutDisplay(runtime.path()), folder) != 0)
        qFatal("fc-scan could not read %s", qPrintable(files.join(u' ')));
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

// The families fc-scan finds in files, each once, as the font list sorts them: ignoring letter
// case by the locale's collation.
QStringList familiesAsListed(const QString& folder, const QStringList& files) {
    const QStringList faces = fontconfigReading(folder, files, QStringLiteral("%{family[0]}\n"));
    QStringList families = QSet<QString>(faces.begin(), faces.end()).values();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(families.begin(), families.end(), collator);
    return families;
}

// Whether a line of the sheet is the head of a family's block: its name, and the characters its
// face lacks.
bool hasBlockOf(const QStringList& lines, const QString& family) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line == family || line.startsWith(family + u' ');
    });
}

// What the command line says of the problems the reading of the paths finds, on standard error:
// the scan's own reasons, one line each.
QString problemLines(const QList<FontFileProblem>& problems) {
    QString lines;
    for (const FontFileProblem& problem : problems)
        lines += QStringLiteral("glyphora: %1 : %2\n").arg(problem.path, problem.reason);
    return lines;
}

QStringList fileNamesOf(const QList<FontFileProblem>& problems) {
    QStringList names;
    for (const FontFileProblem& problem : problems)
        names.append(QFileInfo(problem.path).fileName());
    return names;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestCommandFonts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_builtEntries;

private slots:
    // The fonts are read relative to the folder, as the program run there reads them.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QCOMPARE(run(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), testFontsScript, m_dir.path()}),
                 0);
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_builtEntries = entriesOf(m_dir.path());
    }

    // Whatever a run wrote in the folder goes.
    void cleanup() { QFile::remove(m_dir.filePath(sheet)); }

    // --list prints the families of the faces fontconfig reads in the files, in the list's
    // order, and no installed family; a folder's font file that fails is named on standard error
    // and the run goes on. The filters ask the opened faces.
    void listShowsTheFamiliesOfTheFiles_data() {
        QTest::addColumn<QStringList>("arguments"); // besides --list
        QTest::addColumn<QStringList>("fontFiles"); // whose families are listed
        QTest::addColumn<QStringList>("failing");   // named on standard error
        const QStringList none;
        const QStringList mixed{"melange/grec.ttf", "melange/six.ttf"};
        const QStringList broken{"casse.ttf"};
        QTest::newRow("a file") << QStringList{"un.ttf"} << QStringList{"un.ttf"} << none;
        QTest::newRow("a folder with a subfolder")
            << QStringList{"dossier"} << QStringList{"dossier/deux.ttf", "dossier/sous/trois.ttf"}
            << none;
        QTest::newRow("a WOFF2 file")
            << QStringList{"sept.woff2"} << QStringList{"sept.woff2"} << none;
        QTest::newRow("a collection")
            << QStringList{"recueil.ttc"} << QStringList{"recueil.ttc"} << none;
        QTest::newRow("a folder of good and bad files")
            << QStringList{"melange"} << mixed << broken;
        QTest::newRow("files and folders, one file named twice, one in its folder too")
            << QStringList{"un.ttf", "dossier/", "recueil.ttc", "un.ttf", "dossier/deux.ttf"}
            << QStringList{"un.ttf", "dossier/deux.ttf", "dossier/sous/trois.ttf", "recueil.ttc"}
            << none;
        QTest::newRow("a name that starts with a dash, after --")
            << QStringList{"--", "-tiret.ttf"} << QStringList{"./-tiret.ttf"} << none;
        QTest::newRow("an absolute path")
            << QStringList{m_dir.filePath(QStringLiteral("recueil.ttc"))}
            << QStringList{"recueil.ttc"} << none;
        QTest::newRow("characters only one face has")
            << QStringList{"--covers", "Ωλ", "melange", "un.ttf"} << QStringList{"melange/grec.ttf"}
            << broken;
        QTest::newRow("a language") << QStringList{"--lang", "el", "melange", "dossier"}
                                    << QStringList{"melange/grec.ttf"} << broken;
        QTest::newRow("a part of the name, bold")
            << QStringList{"--name", "DEUX", "--bold", "dossier", "un.ttf"}
            << QStringList{"dossier/deux.ttf"} << none;
        QTest::newRow("fixed width, which none is")
            << QStringList{"--mono", "un.ttf"} << none << none;
    }
    void listShowsTheFamiliesOfTheFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, fontFiles);
        QFETCH(QStringList, failing);
        const Run done =
            runGlyphora(m_dir.path(), QStringList{QStringLiteral("--list")} + arguments);
        QCOMPARE(done.exitCode, 0);
        const QStringList expected =
            fontFiles.isEmpty() ? QStringList() : familiesAsListed(m_dir.path(), fontFiles);
        QCOMPARE(done.output.split(u'\n', Qt::SkipEmptyParts), expected);
        QStringList paths = arguments;
        paths.removeIf([](const QString& argument) { return !QFileInfo::exists(argument); });
        const QList<FontFileProblem> problems = scanFontFiles(paths).problems;
        QCOMPARE(fileNamesOf(problems), failing);
        QCOMPARE(done.errors, problemLines(problems));
    }

    // A file or folder named that gives no face stops the run before anything is written, with
    // its name as given and the reason on standard error.
    void namedFilesThatGiveNoFaceStopTheRun_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("refused"); // named, with the scan's reasons
        QTest::addColumn<QString>("message");     // said after them
        const QStringList sheetOf{"--specimen", sheet};
        const QStringList none;
        const QString noMessage;
        QTest::newRow("a text") << QStringList{"--list", "pas-une-police.ttf"}
                                << QStringList{"pas-une-police.ttf"} << noMessage;
        QTest::newRow("a missing file, for a sheet")
            << sheetOf + QStringList{"absente.ttf"} << QStringList{"absente.ttf"} << noMessage;
        QTest::newRow("a font cut short, for a sheet")
            << sheetOf + QStringList{"tronquee.ttf"} << QStringList{"tronquee.ttf"} << noMessage;
        QTest::newRow("a good file and a bad one")
            << sheetOf + QStringList{"un.ttf", "pas-une-police.ttf", "dossier"}
            << QStringList{"pas-une-police.ttf"} << noMessage;
        QTest::newRow("two bad files, in the order named")
            << QStringList{"--list", "tronquee.ttf", "un.ttf", "./absente.ttf"}
            << QStringList{"tronquee.ttf", "./absente.ttf"} << noMessage;
        QTest::newRow("an empty folder") << QStringList{"--list", "vide"} << none
                                         << QStringLiteral("glyphora: aucune police dans vide\n");
        QTest::newRow("folders of no fonts, for a sheet")
            << sheetOf + QStringList{"textes", "vide/"} << none
            << QStringLiteral("glyphora: aucune police dans textes, vide/\n");
        QTest::newRow("with a families file")
            << QStringList{"--list", "--families", "un.ttf", "un.ttf"} << none
            << QStringLiteral("glyphora: --families ne va pas avec des fichiers ou des dossiers "
                              "de polices, qui donnent eux-mêmes les familles\n");
        QTest::newRow("the details of a family not in them")
            << QStringList{"--info", "DejaVu Sans", "un.ttf"} << none
            << QStringLiteral("glyphora: la famille « DejaVu Sans » n'est dans aucun des "
                              "fichiers de polices nommés\n");
    }
    void namedFilesThatGiveNoFaceStopTheRun() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, refused);
        QFETCH(QString, message);
        const Run done = runGlyphora(m_dir.path(), arguments);
        QCOMPARE(done.exitCode, 2);
        QCOMPARE(done.output, QString());
        QString expected;
        for (const QString& path : refused) {
            const QList<FontFileProblem> problems = scanFontFiles({path}).problems;
            QCOMPARE(problems.size(), 1);
            QVERIFY(!problems.first().reason.isEmpty());
            expected += QStringLiteral("glyphora: %1 : %2\n").arg(path, problems.first().reason);
        }
        QCOMPARE(done.errors, expected + message);
        QCOMPARE(entriesOf(m_dir.path()), m_builtEntries);
    }

    // --info details the opened face of a family, read from its file, as fc-scan reads it.
    void detailsOfAnOpenedFamily_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("file");
        QTest::newRow("a file") << QStringList{"un.ttf"} << QStringLiteral("un.ttf");
        QTest::newRow("in a subfolder")
            << QStringList{"dossier"} << QStringLiteral("dossier/sous/trois.ttf");
        QTest::newRow("the second face of a collection")
            << QStringList{"recueil.ttc", "un.ttf"} << QStringLiteral("recueil.ttc");
    }
    void detailsOfAnOpenedFamily() {
        QFETCH(QStringList, paths);
        QFETCH(QString, file);
        const QStringList faces =
            fontconfigReading(m_dir.path(), {file}, QStringLiteral("%{family[0]}\t%{index}\n"));
        const QStringList face = faces.last().split(u'\t');
        const Run done = runGlyphora(
            m_dir.path(), QStringList{QStringLiteral("--info"), face[0].toUpper()} + paths);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.errors, QString());
        const QStringList lines = done.output.split(u'\n');
        QVERIFY2(lines.contains(QStringLiteral("Famille : ") + face[0]), qPrintable(done.output));
        QVERIFY2(lines.contains(QStringLiteral("Fichier : ") + m_dir.filePath(file)),
                 qPrintable(done.output));
        QVERIFY2(lines.contains(QStringLiteral("Index : ") + face[1]), qPrintable(done.output));
    }

    // The sheet of a folder draws each opened family in its own face, embedded, and no installed
    // family.
    void sheetOfTheFiles_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("fontFiles");
        QTest::newRow("a folder with a subfolder")
            << QStringList{"dossier"} << QStringList{"dossier/deux.ttf", "dossier/sous/trois.ttf"};
        QTest::newRow("a collection and a file")
            << QStringList{"recueil.ttc", "un.ttf"} << QStringList{"recueil.ttc", "un.ttf"};
        QTest::newRow("a folder of good and bad files")
            << QStringList{"melange"} << QStringList{"melange/grec.ttf", "melange/six.ttf"};
    }
    void sheetOfTheFiles() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, fontFiles);
        const Run done = runGlyphora(m_dir.path(), QStringList{QStringLiteral("--specimen"), sheet,
                                                               QStringLiteral("--text"),
                                                               QStringLiteral("Wagon")} +
                                                       paths);
        QCOMPARE(done.exitCode, 0);
        QCOMPARE(done.errors, problemLines(scanFontFiles(paths).problems));
        const QString pdf = m_dir.filePath(sheet);
        const QStringList embedded = fontsOf(pdf);
        for (const QString& face :
             fontconfigReading(m_dir.path(), fontFiles, QStringLiteral("%{postscriptname}\n")))
            QVERIFY2(embedded.contains(face), qPrintable(face));
        const QStringList text = textOf(pdf);
        for (const QString& family : familiesAsListed(m_dir.path(), fontFiles))
            QVERIFY2(hasBlockOf(text, family), qPrintable(family));
        for (const QString& installed : installedFontList())
            QVERIFY2(!hasBlockOf(text, installed), qPrintable(installed));
    }
};

QTEST_MAIN(TestCommandFonts)
#include "tst_commandfonts.moc"
