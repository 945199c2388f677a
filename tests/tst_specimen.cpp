#include "AppFixture.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FileDialogAnswer.h"
#include "FileKinds.h"
#include "FontCatalogue.h"
#include "FontFolderMain.h"
#include "ModalDriver.h"
#include "OutputFile.h"
#include "PdfReading.h"
#include "Pixels.h"
#include "RunProgram.h"
#include "Specimen.h"
#include "SpecimenCommand.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QProcess>
#include <QProgressDialog>
#include <QRawFont>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <csignal>
#include <limits>
#include <qpdf/QPDF.hh>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

// Specimen sheets, read back with poppler's tools: from the writer, from the main window's menu
// and from the command line. main() first adds a family without Latin letters and a CJK face to
// the tests' fonts.

namespace {

// DejaVu Sans cut down to its Greek letters and the space, under a name of its own. And a family
// whose regular face is the same and whose bold face is DejaVu Sans Bold, whole: fontconfig
// answers a request for its regular face with the bold one, which covers the language asked for.
const QString greekFamily = QStringLiteral("Glyphora Grec");
const QString doubleFamily = QStringLiteral("Glyphora Double");
const QString testFontsScript = QStringLiteral(R"(
import sys
from fontTools import subset
from fontTools.ttLib import TTFont
def greek_letters(path):
    font = TTFont(path)
    options = subset.Options()
    options.name_IDs = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[0x20] + list(range(0x391, 0x3CA)))
    subsetter.subset(font)
    return font
def save(font, path, family, style, postscript):
    font["name"].names = [name for name in font["name"].names
                          if name.nameID not in (1, 2, 4, 6, 16, 17)]
    full = family if style == "Regular" else family + " " + style
    for name_id, value in ((1, family), (2, style), (4, full), (6, postscript)):
        font["name"].setName(value, name_id, 3, 1, 0x409)
    font.save(path)
folder, greek, double = sys.argv[1:4]
dejavu = "/usr/share/fonts/truetype/dejavu/"
save(greek_letters(dejavu + "DejaVuSans.ttf"), folder + "/grec.ttf", greek, "Regular",
     "GlyphoraGrec")
save(greek_letters(dejavu + "DejaVuSans.ttf"), folder + "/double.ttf", double, "Regular",
     "GlyphoraDouble-Regular")
save(TTFont(dejavu + "DejaVuSans-Bold.ttf"), folder + "/double-bold.ttf", double, "Bold",
     "GlyphoraDouble-Bold")
)");

// Prints the characters that the glyphs of a PDF's fonts stand for, from the fonts' ToUnicode
// maps: what a reader's copy takes as a glyph's text where no marked text (/ActualText) says
// otherwise.
const QString toUnicodeScript = QStringLiteral(R"script(
import re, sys, zlib
mapped = set()
def add(utf16):
    mapped.update(bytes.fromhex(utf16).decode("utf-16-be", "replace"))
def step(utf16, by):
    value = int(utf16, 16) + by
    return format(value, "0%dx" % len(utf16))
for stream in re.findall(rb"stream\r?\n(.*?)endstream", open(sys.argv[1], "rb").read(), re.S):
    try:
        cmap = zlib.decompress(stream).decode("latin-1")
    except zlib.error:
        cmap = stream.decode("latin-1")
    for block in re.findall(r"beginbfchar(.*?)endbfchar", cmap, re.S):
        for target in re.findall(r"<[0-9A-Fa-f]+>\s*<([0-9A-Fa-f]*)>", block):
            add(target)
    for block in re.findall(r"beginbfrange(.*?)endbfrange", cmap, re.S):
        for low, high, first, targets in re.findall(
                r"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(?:<([0-9A-Fa-f]*)>|\[([^\]]*)\])", block):
            if first:
                for offset in range(int(high, 16) - int(low, 16) + 1):
                    add(step(first, offset))
            for target in re.findall(r"<([0-9A-Fa-f]*)>", targets):
                add(target)
sys.stdout.buffer.write("".join(sorted(mapped)).encode("utf-8", "surrogatepass"))
)script");

// One face of Debian's CJK collection (fonts-noto-cjk), for samples in Chinese and Japanese.
const QString cjkFamily = QStringLiteral("Noto Sans CJK SC");
const QString cjkFonts = QStringLiteral("/usr/share/fonts/opentype/noto");
const QString cjkCollection = cjkFonts + QStringLiteral("/NotoSansCJK-Regular.ttc");

QString addTestFamilies(const QTemporaryDir& dir) {
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    if (!QDir().mkpath(fonts) ||
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), testFontsScript, fonts, greekFamily, doubleFamily}) != 0)
        qFatal("python3-fonttools could not make the test fonts");
    // Of the collection's faces only one family's is taken, so that the installed families grow
    // by one: the others are named to fontconfig as fonts to leave out.
    QByteArray collectionFamilies;
    if (run(QStringLiteral("fc-query"),
            {QStringLiteral("-f"), QStringLiteral("%{family[0]}\n"), cjkCollection},
            &collectionFamilies) != 0)
        qFatal("the CJK test face comes from fonts-noto-cjk");
    QString leftOut;
    for (const QString& family : QString::fromUtf8(collectionFamilies).split(u'\n'))
        if (!family.isEmpty() && family != cjkFamily)
            leftOut += QStringLiteral("<pattern><patelt name=\"family\"><string>%1</string>"
                                      "</patelt></pattern>")
                           .arg(family.toHtmlEscaped());
    return QStringLiteral("<include>%1</include>\n<dir>%2</dir>\n<dir>%3</dir>\n"
                          "<selectfont><acceptfont><glob>%2/*</glob><glob>%4</glob></acceptfont>"
                          "<rejectfont>%5</rejectfont></selectfont>\n")
        .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped(), fonts.toHtmlEscaped(),
             cjkFonts.toHtmlEscaped(), cjkCollection.toHtmlEscaped(), leftOut);
}

// Fira Code, a face of many OpenType features.
const QString firaCode = QStringLiteral("Fira Code");
const QString firaCodeFile =
    QStringLiteral("/usr/share/fonts/truetype/firacode/FiraCode-Regular.ttf");

// A font file installed for the application while it lives.
class InstalledFont {
public:
    explicit InstalledFont(const QString& file) : m_id(QFontDatabase::addApplicationFont(file)) {
        if (m_id < 0)
            qFatal("cannot install %s", qPrintable(file));
    }
    ~InstalledFont() { QFontDatabase::removeApplicationFont(m_id); }

private:
    const int m_id;
};

// A sheet written to a file, as the main window writes it.
std::optional<int> writeSpecimenFile(const QStringList& families, const SampleSettings& settings,
                                     const QString& path, const SpecimenProgress& progress = {}) {
    OutputFile output(path, OutputFile::Waiting::never);
    return writeSpecimen(families, settings, output, progress);
}

// The sheet's text in reading order, as a reader's search and copy get it: pdftotext without
// -raw, which would keep the order of drawing and split a right-to-left word, drawn from its
// right end, into its letters. Without the direction marks pdftotext puts around such words.
QStringList readingOf(const QString& pdf) {
    QByteArray text;
    if (run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &text) != 0)
        return {};
    static const QRegularExpression directionMarks(
        QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]"));
    return QString::fromUtf8(text)
        .remove(directionMarks)
        .split(QRegularExpression(QStringLiteral("[\n\f]")), Qt::SkipEmptyParts);
}

QString mappedCharactersOf(const QString& pdf) {
    QByteArray characters;
    run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), toUnicodeScript, pdf},
        &characters);
    return QString::fromUtf8(characters);
}

// A word where pdftotext finds it on the sheet: its page (from 1), its top and bottom in points
// from the page's top.
struct PlacedWord {
    int page = 0;
    double top = 0;
    double bottom = 0;
    QString text;
};

QList<PlacedWord> placedWordsOf(const QString& pdf) {
    QByteArray boxes;
    if (run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")},
            &boxes) != 0)
        return {};
    QList<PlacedWord> words;
    QXmlStreamReader reader(boxes);
    int page = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.name() == u"page")
                ++page;
            else if (reader.name() == u"word") {
                const QXmlStreamAttributes box = reader.attributes();
                const double top = box.value(QStringLiteral("yMin")).toDouble();
                const double bottom = box.value(QStringLiteral("yMax")).toDouble();
                words.append({page, top, bottom, reader.readElementText()});
            }
        }
    return words;
}

// The sheet's pages as pdftoppm draws them in grey at 40 dots per inch.
QList<QImage> picturesOf(const QString& pdf, const QString& folder) {
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), pdf,
         folder + QStringLiteral("/page")});
    QList<QImage> pages;
    for (const QString& page :
         QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        pages.append(QImage(folder + u'/' + page));
    return pages;
}

// The lowest part of a page above its bottom margin, in points from the page's top: only the
// footer (7 points) and the gap above it (12 points) are there.
constexpr double pointsPerMillimetre = 72 / 25.4;
constexpr double footerStripBottom = (297 - 12) * pointsPerMillimetre;
constexpr double footerStripTop = footerStripBottom - 18;

// Numbered words up to a length, so that each one can be found in its place.
QString numberedWords(int length) {
    QString text;
    for (int word = 1; text.size() < length; ++word)
        text += QStringLiteral("mot%1 ").arg(word);
    return text.left(length).trimmed();
}

int pagesOf(const QString& pdf) {
    QByteArray information;
    run(QStringLiteral("pdfinfo"), {pdf}, &information);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages: *(\\d+)")).match(QString::fromUtf8(information));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// Why qpdf cannot read a PDF as it is, without repairing it: poppler silently rebuilds a
// cross-reference table that points beside its objects. Empty when it reads every object and
// page without a warning.
QString repairsOf(const QString& pdf) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.setAttemptRecovery(false);
        document.processFile(QFile::encodeName(pdf).constData());
        for (QPDFObjectHandle& object : document.getAllObjects())
            object.getTypeCode(); // read from its offset
        document.getAllPages();
        QStringList warnings;
        for (const QPDFExc& warning : document.getWarnings())
            warnings.append(QString::fromStdString(warning.what()));
        return warnings.join(u'\n');
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

// A field of the document's information as pdfinfo gives it ("Title", "Creator").
QString informationOf(const QString& pdf, const QString& field) {
    QByteArray information;
    run(QStringLiteral("pdfinfo"), {pdf}, &information);
    const QRegularExpressionMatch value =
        QRegularExpression(QStringLiteral("^%1: *(.*)$").arg(field),
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(information));
    return value.captured(1);
}

// The lines of pdffonts's listing for fonts that are not embedded or have no ToUnicode map.
QStringList fontsNotEmbeddedOrUnmappedOf(const QString& pdf) {
    QByteArray listing;
    run(QStringLiteral("pdffonts"), {pdf}, &listing);
    QStringList lines = QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The columns end with "emb sub uni object ID".
    lines.removeIf([](const QString& line) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        return columns.size() > 5 && columns[columns.size() - 5] == u"yes" &&
               columns[columns.size() - 3] == u"yes";
    });
    return lines;
}

// The sheet's limits of a document for a test's while.
class PartLimits {
public:
    explicit PartLimits(SheetPartLimits limits)
        : m_previous(std::exchange(sheetPartLimits(), limits)) {}
    ~PartLimits() { sheetPartLimits() = m_previous; }
    PartLimits(const PartLimits&) = delete;
    PartLimits& operator=(const PartLimits&) = delete;

private:
    const SheetPartLimits m_previous;
};

// The temporary folder (TMPDIR) for a test's while.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& folder)
        : m_previous(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR")) {
        QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder() { m_wasSet ? qputenv("TMPDIR", m_previous) : qunsetenv("TMPDIR"); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    const QByteArray m_previous;
    const bool m_wasSet;
};

constexpr qsizetype anyNumber = std::numeric_limits<qsizetype>::max();

QStringList footersOf(const QStringList& text) {
    return text.filter(QRegularExpression(QStringLiteral("^Glyphora, le ")));
}

// The lines of the blocks, without the pages' footers.
QStringList blockLinesOf(QStringList text) {
    const QStringList footers = footersOf(text);
    text.removeIf([&](const QString& line) {
        return footers.contains(line) || line.startsWith(QStringLiteral("page "));
    });
    return text;
}

// Pipes included.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot |
                                  QDir::Hidden);
}

SampleSettings sampleOf(const QString& text) {
    SampleSettings settings;
    settings.text = text;
    return settings;
}

void exportFromTheMenu() {
    Formprincipal->findChild<QAction*>(QStringLiteral("ExporterenPDF1"))->trigger();
}

// Files may grow only up to a size while it lives; writing more fails instead of ending the
// process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr;
};

// Runs the program's command line as a user would with no display: no window system named, in a
// folder without the icon file.
int runCommandLine(const QString& folder, const QStringList& arguments, QByteArray& output,
                   QByteArray& errors) {
    const QTemporaryDir runtime;
    return run(QStringLiteral(GLYPHORA_BINARY), arguments, &output, &errors,
               withoutDisplay(runtime.path()), folder);
}

} // namespace

class TestSpecimen : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The sheet is written by a program that has set up its interface face.
    void initTestCase() { installInterfaceFonts(); }

    void init() {
        for (const QString& entry : entriesOf(m_dir.path()))
            QFileInfo(path(entry)).isDir() ? QDir(path(entry)).removeRecursively()
                                           : QFile::remove(path(entry));
    }

    // Every family gets its block, with its name and the sample in its own typeface; every page
    // gets the footer with the date, the settings and its number.
    void sheetHoldsEveryFamilyAndTheSample_data() {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("size");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("footer");
        QTest::newRow("the installed families")
            << 1 << 30 << TFontStyles() << false
            << QStringLiteral("30 points, texte #000000 sur fond #ffffff");
        QTest::newRow("many pages, bold italic, colours and a picture")
            << 4 << 70 << TFontStyles(fsBold | fsItalic) << true
            << QStringLiteral("70 points, gras, italique, texte #800000 sur fond #e0ffff, "
                              "image de fond de 20 × 90 pixels");
    }
    void sheetHoldsEveryFamilyAndTheSample() {
        QFETCH(int, repeats);
        QFETCH(TFontStyles, style);
        QFETCH(bool, picture);
        QStringList families;
        for (int i = 0; i < repeats; ++i)
            families += installedFontList();
        families.removeAll(greekFamily);
        families.removeAll(doubleFamily);
        SampleSettings settings = sampleOf(QStringLiteral("Wagon 42"));
        QFETCH(int, size);
        settings.size = size;
        settings.style = style;
        if (picture) {
            settings.textColour = QColor(0x80, 0, 0);
            settings.backgroundColour = QColor(0xe0, 0xff, 0xff);
            settings.picture = solidImage({20, 90}, Qt::green);
        }
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        const std::optional<int> pages = writeSpecimenFile(families, settings, pdf);

        QVERIFY(pages);
        QCOMPARE(pagesOf(pdf), *pages);
        QCOMPARE(*pages > 1, repeats > 1);
        const QStringList text = textOf(pdf);
        const QStringList footers = footersOf(text);
        QStringList names = blockLinesOf(text);
        names.removeAll(settings.text);
        QCOMPARE(names, families);
        QCOMPARE(text.count(settings.text), families.size());
        QFETCH(QString, footer);
        const QString date =
            QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        QCOMPARE(footers,
                 QStringList(*pages, QStringLiteral("Glyphora, le %1 — %2").arg(date, footer)));
        for (int page = 1; page <= *pages; ++page)
            QVERIFY(text.contains(QStringLiteral("page %1 / %2").arg(page).arg(*pages)));

        // Each sample in its family's own typeface, with its own style where it has one (Noto's
        // CJK faces are named "NotoSansCJKsc-Regular"). A face the sheet makes bolder is embedded
        // as the outlines cairo drew, under a name of cairo's.
        const QStringList fonts = fontsOf(pdf);
        for (const QString& family : families)
            if (family != defaultFaceEntry &&
                (!style.testFlag(fsBold) ||
                 !QFontDatabase::styles(family).filter(QStringLiteral("Bold")).isEmpty()))
                QVERIFY2(!fonts
                              .filter(QRegularExpression(QStringLiteral("^%1(-.*)?$")
                                                             .arg(QRegularExpression::escape(
                                                                 QString(family).remove(u' '))),
                                                         QRegularExpression::CaseInsensitiveOption))
                              .isEmpty(),
                         qPrintable(family));
    }

    // A family that cannot draw some characters of the sample says how many, and which.
    void missingCharactersAreNoted_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        QTest::newRow("Latin letters in a Greek face")
            << greekFamily << QStringLiteral("Hello")
            << QStringLiteral("4 caractères manquants : H e l o");
        QTest::newRow("one letter")
            << greekFamily << QStringLiteral("Ωmέγα") << QStringLiteral("1 caractère manquant : m");
        QTest::newRow("the first ten of more")
            << greekFamily << QStringLiteral("abcdefghijkl α")
            << QStringLiteral("12 caractères manquants : a b c d e f g h i j …");
        QTest::newRow("Greek in the Greek face")
            << greekFamily << QStringLiteral("Ωμέγα") << QString();
        QTest::newRow("Latin in a Latin face")
            << QStringLiteral("Liberation Serif") << QStringLiteral("Hello") << QString();
        QTest::newRow("a character no test font has")
            << QStringLiteral("DejaVu Sans") << QStringLiteral("a\u0F00")
            << QStringLiteral("1 caractère manquant : U+0F00");
        QTest::newRow("Chinese characters, shown in another face")
            << greekFamily << QStringLiteral("日本語の文字")
            << QStringLiteral("6 caractères manquants : 日 本 語 の 文 字");
        QTest::newRow("line breaks")
            << greekFamily << QStringLiteral("Ωμέγα\nλέξη\r\nα\u2028β\u2029γ\vδ") << QString();
        QTest::newRow("control characters")
            << greekFamily << QStringLiteral("Ω\u0001μ\tέ\u007Fγ\u0085α") << QString();
        QTest::newRow("joiners, direction marks, a variation selector")
            << greekFamily << QStringLiteral("Ω\u200Dμ\u200Eέ\u200Fγ\uFE0Fα") << QString();
    }
    void missingCharactersAreNoted() {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QString, note);
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writeSpecimenFile({family}, sampleOf(text), pdf));
        QCOMPARE(textOf(pdf).value(2), note.isEmpty() ? family : family + u' ' + note);
    }

    // Each sample reads back as written, in every script the tests' fonts cover: no character
    // comes back as another one that the same glyph draws (日 as the radical ⽇, the space as a
    // tab), no ligature as its own character (ﬃ), no Arabic letter as its presentation form.
    void samplesReadBackAsWritten_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese and Japanese") << cjkFamily << QStringLiteral("日本語の文字");
        QTest::newRow("Greek") << QStringLiteral("DejaVu Sans")
                               << QStringLiteral("Ξεσκεπάζω την ψυχή");
        QTest::newRow("Cyrillic") << QStringLiteral("DejaVu Sans")
                                  << QStringLiteral("Съешь же ещё булок");
        QTest::newRow("Arabic") << QStringLiteral("DejaVu Sans")
                                << QStringLiteral("نص حكيم له سر قاطع");
        QTest::newRow("a ligature")
            << QStringLiteral("DejaVu Sans") << QStringLiteral("office affiné");
        QTest::newRow("spaces") << QStringLiteral("Liberation Serif")
                                << QStringLiteral("un deux trois quatre");
    }
    void samplesReadBackAsWritten() {
        QFETCH(QString, family);
        QFETCH(QString, text);
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writeSpecimenFile({family}, sampleOf(text), pdf));
        const QStringList lines = readingOf(pdf);
        QVERIFY2(lines.contains(text), qPrintable(lines.join(u'|')));
        QVERIFY2(lines.contains(family), qPrintable(lines.join(u'|')));
        // The glyph for a space stands for the space, not for another character the face draws
        // with it (a tab): a reader that goes by the fonts' maps alone copies what it stands for.
        QString spaces;
        for (const QChar character : mappedCharactersOf(pdf))
            if (character.isSpace())
                spaces += character;
        QCOMPARE(spaces, QStringLiteral(" "));
    }

    // A waterfall reads back in the order it is drawn with its sample once a size, after the
    // size's label (pdftotext's reading order takes the labels for a column), whatever the
    // features: Fira Code's contextual ligatures (a glyph of its own for "->" and "www"), its
    // alternates, DejaVu Sans's "ffi".
    void waterfallReadsBack_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("features");
        const QString code = QStringLiteral("a->b www == r0");
        QTest::newRow("ligatures") << firaCode << code << QString();
        QTest::newRow("ligatures off") << firaCode << code << QStringLiteral("-calt");
        QTest::newRow("alternates") << firaCode << code << QStringLiteral("ss01,zero,onum");
        QTest::newRow("a ligature of three letters")
            << QStringLiteral("DejaVu Sans") << QStringLiteral("office affiné") << QString();
    }
    void waterfallReadsBack() {
        const InstalledFont fira(firaCodeFile);
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QString, features);
        SampleSettings settings = sampleOf(text);
        settings.proof.sizes = {10, 24, 48};
        QString error;
        settings.proof.features = parseFeatures(features, &error).value();
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writeSpecimenFile({family}, settings, pdf));
        QCOMPARE(blockLinesOf(textOf(pdf)),
                 QStringList({family, "10 pt " + text, "24 pt " + text, "48 pt " + text}));
    }

    // The sheet draws a variable face at the instance of its axes.
    void sheetDrawsTheInstance() {
        const InstalledFont inter(
            QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf"));
        const auto inkAt = [&](const QString& axes) {
            SampleSettings settings = sampleOf(QStringLiteral("Hamburgefonstiv"));
            settings.size = 60;
            QString error;
            settings.proof.axes = parseAxes(axes, &error).value();
            const QString pdf = path(axes + QStringLiteral(".pdf"));
            writeSpecimenFile({QStringLiteral("Inter")}, settings, pdf);
            const QString folder = path(axes);
            QDir().mkdir(folder);
            return inkOf(picturesOf(pdf, folder).value(0));
        };
        const qint64 thin = inkAt(QStringLiteral("wght=100"));
        const qint64 black = inkAt(QStringLiteral("wght=900"));
        QVERIFY2(black > 2 * thin, qPrintable(QStringLiteral("%1 %2").arg(thin).arg(black)));
    }

    // A sample longer than a page goes on over the next pages, broken between two lines, each
    // page's part on its background; every page keeps its footer, never painted over.
    void longSampleFlowsOntoNextPages_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("minimumPages");
        QTest::newRow("295 characters at 70 points") << 70 << 295 << 2;
        QTest::newRow("9,400 characters at 30 points") << 30 << 9400 << 10;
    }
    void longSampleFlowsOntoNextPages() {
        QFETCH(int, size);
        QFETCH(int, length);
        SampleSettings settings = sampleOf(numberedWords(length));
        settings.size = size;
        // Darker than anything the footer draws.
        settings.backgroundColour = QColor(0x20, 0x20, 0x20);
        settings.textColour = Qt::white;
        const QString pdf = path(QStringLiteral("long.pdf"));
        const std::optional<int> pages =
            writeSpecimenFile({QStringLiteral("Liberation Sans")}, settings, pdf);
        QVERIFY(pages);
        QCOMPARE(pagesOf(pdf), *pages);
        QFETCH(int, minimumPages);
        QVERIFY2(*pages >= minimumPages, qPrintable(QString::number(*pages)));

        // Every word in its order, below the name line; each page but the last filled down to
        // its footer's gap but for less than a line, nothing in the footer's strip but itself.
        QList<PlacedWord> words = placedWordsOf(pdf);
        QCOMPARE(words.value(0).text + u' ' + words.value(1).text,
                 QStringLiteral("Liberation Sans"));
        words.remove(0, 2);
        QStringList sample;
        QList<double> lowest(*pages + 1, 0);
        QList<QStringList> footers(*pages + 1);
        for (const PlacedWord& word : words)
            if (word.bottom > footerStripTop)
                footers[word.page] << word.text;
            else {
                sample << word.text;
                lowest[word.page] = qMax(lowest[word.page], word.bottom);
            }
        QCOMPARE(sample, settings.text.split(u' '));
        for (int page = 1; page <= *pages; ++page) {
            QVERIFY2(footers[page].join(u' ').endsWith(
                         QStringLiteral("page %1 / %2").arg(page).arg(*pages)),
                     qPrintable(footers[page].join(u' ')));
            QVERIFY(footers[page].first() == QStringLiteral("Glyphora,"));
            if (page < *pages)
                QVERIFY2(lowest[page] > footerStripTop - 1.5 * size - 6,
                         qPrintable(QString::number(lowest[page])));
        }

        const QList<QImage> pictures = picturesOf(pdf, m_dir.path());
        QCOMPARE(pictures.size(), *pages);
        const int top = int(std::ceil(footerStripTop * 40 / 72));
        const int bottom = int(footerStripBottom * 40 / 72);
        for (const QImage& picture : pictures) {
            const int darkest =
                darkestGrey(picture.copy(0, top, picture.width(), bottom - top + 1));
            // The footer's grey text, and no background.
            QVERIFY2(darkest < 0xd0 && darkest > 0x40, qPrintable(QString::number(darkest)));
        }
    }

    // A family that the installed families do not hold, in any letter case, is said to be
    // missing, with no sample; one named in another case is sampled.
    // A sheet written in parts, joined, reads back as the sheet written as one document: the
    // same pages and text, footers counting every page, every font embedded with its text, the
    // same document information. Each part embeds the sheet's own face again.
    void sheetInPartsReadsAsOneDocument_data() {
        QTest::addColumn<qsizetype>("familiesAPart");
        QTest::addColumn<qint64>("fontBytesAPart");
        QTest::newRow("two families a part") << qsizetype(2) << qint64(anyNumber);
        QTest::newRow("a page a part, by font files") << anyNumber << qint64(1);
    }
    void sheetInPartsReadsAsOneDocument() {
        QStringList families = installedFontList();
        families.removeAll(greekFamily);
        SampleSettings settings = sampleOf(QStringLiteral("Wagon 42"));
        settings.proof.sizes = {36, 48, 72};
        const QString whole = path(QStringLiteral("whole.pdf"));
        const std::optional<int> wholePages = writeSpecimenFile(families, settings, whole);
        const QString joined = path(QStringLiteral("joined.pdf"));
        QFETCH(qsizetype, familiesAPart);
        QFETCH(qint64, fontBytesAPart);
        std::optional<int> pages;
        {
            const PartLimits limits({familiesAPart, fontBytesAPart});
            pages = writeSpecimenFile(families, settings, joined);
        }

        QVERIFY(wholePages > 2);
        QCOMPARE(pages, wholePages);
        QCOMPARE(pagesOf(joined), *pages);
        QCOMPARE(repairsOf(joined), QString());
        const QStringList text = textOf(joined);
        QCOMPARE(text, textOf(whole));
        QCOMPARE(footersOf(text).size(), *pages);
        for (int page = 1; page <= *pages; ++page)
            QCOMPARE(text.count(QStringLiteral("page %1 / %2").arg(page).arg(*pages)), 1);
        QCOMPARE(readingOf(joined), readingOf(whole));
        QCOMPARE(fontsNotEmbeddedOrUnmappedOf(joined), QStringList());
        QStringList fonts = fontsOf(joined);
        QStringList wholeFonts = fontsOf(whole);
        QVERIFY(fonts.size() > wholeFonts.size());
        fonts.removeDuplicates();
        wholeFonts.removeDuplicates();
        fonts.sort();
        wholeFonts.sort();
        QCOMPARE(fonts, wholeFonts);
        for (const QString& field : {QStringLiteral("Title"), QStringLiteral("Creator")})
            QCOMPARE(informationOf(joined, field), informationOf(whole, field));
        QCOMPARE(informationOf(joined, QStringLiteral("Title")),
                 QStringLiteral("Échantillons de polices"));
    }

    void familiesNotInstalledAreSaidSo() {
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writeSpecimenFile({QStringLiteral("Famille Absente"),
                                   QStringLiteral("liberation SERIF"), defaultFaceEntry},
                                  sampleOf(QStringLiteral("Wagon")), pdf));
        QCOMPARE(blockLinesOf(textOf(pdf)),
                 QStringList({"Famille Absente non installée", "liberation SERIF", "Wagon",
                              defaultFaceEntry, "Wagon"}));
        QVERIFY(fontsOf(pdf).contains(QStringLiteral("LiberationSerif")));
    }

    // A family Qt draws from Type 1 files only, which Pango cannot draw, is said so, with no
    // sample in another family's face.
    void familyOfTypeOneFacesIsSaidSo() {
        const InstalledFont typeOne(
            QStringLiteral("/usr/share/fonts/type1/urw-base35/C059-Roman.t1"));
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(
            writeSpecimenFile({QStringLiteral("C059")}, sampleOf(QStringLiteral("Wagon")), pdf));
        QCOMPARE(blockLinesOf(textOf(pdf)),
                 QStringList({"C059 format de police non pris en charge"}));
    }

    // Each sample is drawn in the face Qt draws the family's row with, even where fontconfig
    // would choose another: Qt takes the regular face of the family for a regular sample,
    // fontconfig the bold face, which has the Latin letters.
    void sampleIsInTheFaceOfTheRow_data() {
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("nameLine");
        QTest::newRow("regular") << TFontStyles() << QStringLiteral("GlyphoraDouble-Regular")
                                 << doubleFamily +
                                        QStringLiteral(" 4 caractères manquants : H e l o");
        QTest::newRow("bold") << TFontStyles(fsBold) << QStringLiteral("GlyphoraDouble-Bold")
                              << doubleFamily;
    }
    void sampleIsInTheFaceOfTheRow() {
        QFETCH(TFontStyles, style);
        SampleSettings settings = sampleOf(QStringLiteral("Hello"));
        settings.style = style;
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writeSpecimenFile({doubleFamily}, settings, pdf));
        QFETCH(QString, face);
        QCOMPARE(fontsOf(pdf).filter(QStringLiteral("GlyphoraDouble")), QStringList{face});
        QFETCH(QString, nameLine);
        QCOMPARE(textOf(pdf).value(2), nameLine);
        // The row's face, as Qt loads it, and fontconfig's own answer.
        QCOMPARE(QRawFont::fromFont(makeUnmergedFont(doubleFamily, settings.size, style))
                     .supportsCharacter(u'H'),
                 nameLine == doubleFamily);
        QByteArray match;
        run(QStringLiteral("fc-match"),
            {QStringLiteral("-f"), QStringLiteral("%{file}"), doubleFamily}, &match);
        QVERIFY2(match.endsWith("/double-bold.ttf"), match.constData());
    }

    // A style its face lacks is made up as the font list's row makes it: bolder from a face
    // lighter than bold, but not from a monospaced one, slanted from an upright face.
    void missingStylesAreMadeUp_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<bool>("bolder");
        QTest::addColumn<bool>("changed");
        QTest::newRow("bold from a regular face")
            << QStringLiteral("DejaVu Serif") << TFontStyles(fsBold) << true << true;
        QTest::newRow("no bold from a monospaced face")
            << QStringLiteral("DejaVu Sans Mono") << TFontStyles(fsBold) << false << false;
        QTest::newRow("italic from an upright face")
            << QStringLiteral("DejaVu Serif") << TFontStyles(fsItalic) << false << true;
        QTest::newRow("a bold face of its own")
            << QStringLiteral("DejaVu Sans") << TFontStyles(fsBold) << true << true;
    }
    void missingStylesAreMadeUp() {
        QFETCH(QString, family);
        QFETCH(TFontStyles, style);
        // The page above its footer, which names the style.
        const auto sampleOn = [&](TFontStyles sampleStyle, const QString& name) {
            SampleSettings settings = sampleOf(QStringLiteral("Wagon Hamburgefonstiv"));
            settings.style = sampleStyle;
            const QString pdf = path(name + QStringLiteral(".pdf"));
            writeSpecimenFile({family}, settings, pdf);
            const QString folder = path(name);
            QDir().mkdir(folder);
            const QImage page = picturesOf(pdf, folder).value(0);
            return page.copy(0, 0, page.width(), int(footerStripTop * 40 / 72));
        };
        const QImage regular = sampleOn({}, QStringLiteral("regular"));
        const QImage styled = sampleOn(style, QStringLiteral("styled"));
        QVERIFY(!regular.isNull());
        QFETCH(bool, bolder);
        QCOMPARE(inkOf(styled) > inkOf(regular) * 1.1, bolder);
        QFETCH(bool, changed);
        QCOMPARE(styled != regular, changed);
    }

    // A line break starts a new line of the sample, and no control character is ever missing.
    void lineBreaksStartNewLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{"Portez ce vieux", "whisky"};
        QTest::newRow("line feed") << QStringLiteral("Portez ce vieux\nwhisky") << two;
        QTest::newRow("carriage return, line feed")
            << QStringLiteral("Portez ce vieux\r\nwhisky") << two;
        QTest::newRow("line separator") << QStringLiteral("Portez ce vieux\u2028whisky") << two;
        QTest::newRow("two line feeds")
            << QStringLiteral("Portez\n\nce vieux") << QStringList{"Portez", "ce vieux"};
        QTest::newRow("other control characters")
            << QStringLiteral("Portez\u0001 ce\u007F vieux") << QStringList{"Portez ce vieux"};
    }
    void lineBreaksStartNewLines() {
        QFETCH(QString, text);
        writeFile(path(QStringLiteral("familles.txt")), "DejaVu Sans\n");
        QByteArray output;
        QByteArray errors;
        QCOMPARE(runCommandLine(m_dir.path(),
                                {QStringLiteral("--specimen"), QStringLiteral("sheet.pdf"),
                                 QStringLiteral("--text"), text, QStringLiteral("--families"),
                                 QStringLiteral("familles.txt")},
                                output, errors),
                 0);
        QFETCH(QStringList, lines);
        QCOMPARE(blockLinesOf(textOf(path(QStringLiteral("sheet.pdf")))),
                 QStringList{QStringLiteral("DejaVu Sans")} + lines);
    }

    // The sheet takes its name only once complete: a write that fails or is stopped leaves an
    // existing file as it was, and no other file behind.
    // A sheet that cannot be written says why, in the words of the file that failed (its own,
    // or one of its parts in the temporary folder), and leaves nothing.
    void failedWriteLeavesNoFile_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("sizeLimit");
        QTest::addColumn<qsizetype>("familiesAPart");
        QTest::addColumn<QString>("failing"); // the file named, after the temporary folder
        QTest::addColumn<QString>("reason");
        const QString denied = QStringLiteral("vous n'avez pas le droit d'y écrire");
        const QString tooBig = QStringLiteral("le fichier dépasse la taille permise");
        QTest::newRow("missing folder") << QStringLiteral("missing/sheet.pdf") << false << 0
                                        << anyNumber << QString() << "le dossier n'existe pas";
        QTest::newRow("read-only folder")
            << QStringLiteral("locked/sheet.pdf") << false << 0 << anyNumber << QString() << denied;
        QTest::newRow("read-only folder, in parts") << QStringLiteral("locked/sheet.pdf") << false
                                                    << 0 << qsizetype(1) << QString() << denied;
        QTest::newRow("a folder of that name") << QStringLiteral("sheet.pdf") << false << 0
                                               << anyNumber << QString() << "c'est un dossier";
        QTest::newRow("the disk fills up")
            << QStringLiteral("sheet.pdf") << false << 4096 << anyNumber << QString() << tooBig;
        QTest::newRow("the disk fills up, existing file")
            << QStringLiteral("sheet.pdf") << true << 4096 << anyNumber << QString() << tooBig;
        QTest::newRow("the disk fills up, in parts")
            << QStringLiteral("sheet.pdf") << true << 4096 << qsizetype(1)
            << QStringLiteral("/glyphora-[^/]{6}/1\\.pdf") << tooBig;
        QTest::newRow("missing temporary folder, in parts")
            << QStringLiteral("sheet.pdf") << true << 0 << qsizetype(1)
            << QStringLiteral("/missing/glyphora-XXXXXX") << "le dossier n'existe pas";
    }
    void failedWriteLeavesNoFile() {
        QFETCH(QString, target);
        QFETCH(bool, existing);
        QFETCH(int, sizeLimit);
        QFETCH(qsizetype, familiesAPart);
        const QString temporaryFolder = path(QStringLiteral("tmp"));
        const TemporaryFolder temporary(temporaryFolder);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag.startsWith(QStringLiteral("missing temporary folder")))
            qputenv("TMPDIR", QFile::encodeName(temporaryFolder + QStringLiteral("/missing")));
        const PartLimits limits({familiesAPart, anyNumber});
        if (tag.startsWith(QStringLiteral("read-only folder"))) {
            QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
            QFile::setPermissions(path(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::ExeOwner);
            if (QFileInfo(path(QStringLiteral("locked"))).isWritable())
                QSKIP("the tests run as a user who may write anywhere");
        }
        if (tag == QStringLiteral("a folder of that name"))
            QVERIFY(QDir(m_dir.path()).mkdir(target));
        if (existing)
            writeFile(path(target), "the old sheet");
        const QStringList before = entriesOf(m_dir.path());
        // A few blocks a page, for parts of a few pages.
        SampleSettings settings = sampleOf(QStringLiteral("Wagon"));
        settings.proof.sizes = {36, 48, 72};

        QString message;
        try {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(rlim_t(sizeLimit));
            writeSpecimenFile(installedFontList(), settings, path(target));
        } catch (const EFCreateError& error) {
            message = error.message();
        }
        QFile::setPermissions(path(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        const QString failed = failing.isEmpty()
                                   ? QRegularExpression::escape(path(target))
                                   : QRegularExpression::escape(temporaryFolder) + failing;
        QVERIFY2(QRegularExpression(QStringLiteral("^Ne peut créer le fichier %1 : %2$")
                                        .arg(failed, QRegularExpression::escape(reason)))
                     .match(message)
                     .hasMatch(),
                 qPrintable(message));
        QCOMPARE(entriesOf(m_dir.path()), before);
        QCOMPARE(entriesOf(temporaryFolder), QStringList());
        if (existing) {
            QFile file(path(target));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the old sheet"));
        }
    }

    // The joined sheet goes into the output as the one document did: a device that takes
    // nothing fails the sheet with its reason, and the parts go.
    void joinIntoAFullDeviceFails() {
        const QString temporaryFolder = path(QStringLiteral("tmp"));
        const TemporaryFolder temporary(temporaryFolder);
        const PartLimits limits({1, anyNumber});
        SampleSettings settings = sampleOf(QStringLiteral("Wagon"));
        settings.proof.sizes = {36, 48, 72};
        QString message;
        try {
            OutputFile output(QStringLiteral("/dev/full"), OutputFile::Waiting::never);
            writeSpecimen(installedFontList(), settings, output);
        } catch (const EFCreateError& error) {
            message = error.message();
        }
        QCOMPARE(message, QStringLiteral(
                              "Ne peut créer le fichier /dev/full : plus de place sur le disque"));
        QCOMPARE(entriesOf(temporaryFolder), QStringList());
    }

    // Stopped, a sheet leaves nothing: neither its file nor, written in parts, any part.
    void stoppedWriteLeavesNoFile_data() {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<qsizetype>("familiesAPart");
        const int families = int(installedFontList().size());
        QTest::newRow("while laying out") << 1 << false << anyNumber;
        QTest::newRow("while drawing") << families + 1 << false << anyNumber;
        QTest::newRow("at the last block") << families * 2 << false << anyNumber;
        QTest::newRow("with an existing file") << families + 1 << true << anyNumber;
        QTest::newRow("in parts, in a later part") << families + 7 << false << qsizetype(3);
        QTest::newRow("in parts, at the last block") << families * 2 << true << qsizetype(3);
    }
    void stoppedWriteLeavesNoFile() {
        QFETCH(int, stopAt);
        QFETCH(bool, existing);
        QFETCH(qsizetype, familiesAPart);
        const QString pdf = path(QStringLiteral("sheet.pdf"));
        if (existing)
            writeFile(pdf, "the old sheet");
        const TemporaryFolder temporary(path(QStringLiteral("tmp")));
        const PartLimits limits({familiesAPart, anyNumber});
        const QStringList before = entriesOf(m_dir.path());
        const QStringList families = installedFontList();
        // A few blocks a page, for parts of a few pages.
        SampleSettings settings = sampleOf(QStringLiteral("Wagon"));
        settings.proof.sizes = {36, 48, 72};
        int steps = 0;
        const std::optional<int> pages =
            writeSpecimenFile(families, settings, pdf, [&](int done, int total) {
                ++steps;
                return done < stopAt && total == families.size() * 2;
            });
        QVERIFY(!pages);
        QCOMPARE(steps, stopAt);
        QCOMPARE(entriesOf(m_dir.path()), before);
        QCOMPARE(entriesOf(path(QStringLiteral("tmp"))), QStringList());
        if (existing) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the old sheet"));
        }
    }

    // The command line writes the same sheet without windows: of the families the main window
    // lists, or of those a file names.
    void commandLineSheets_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("familyFile");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QStringList>("sizes"); // a waterfall's labels
        QTest::newRow("the installed families")
            << QStringList{"--specimen", "sheet.pdf"} << QByteArray() << QStringList()
            << QStringLiteral("Portez ce vieux whisky au juge blond qui fume")
            << QStringLiteral("30 points, texte #000000 sur fond #ffffff") << QStringList();
        QTest::newRow("every setting, families from a file")
            << QStringList{"--specimen", "sheet.pdf", "--text",   "Éôà",        "--size",
                           "12",         "--bold",    "--italic", "--families", "familles.txt"}
            << QByteArray("\xEF\xBB\xBFLiberation Serif\r\n\r\nDejaVu Sans Mono\n")
            << QStringList{"Liberation Serif", "DejaVu Sans Mono"} << QStringLiteral("Éôà")
            << QStringLiteral("12 points, gras, italique, texte #000000 sur fond #ffffff")
            << QStringList();
        // A value that starts with a dash is the option's, after a space as after "=".
        QTest::newRow("a waterfall, a feature off, an axis")
            << QStringList{"--specimen",  "sheet.pdf", "--text",     "Wagon",
                           "--waterfall", "8, 12,72",  "--features", "-calt",
                           "--axes",      "slnt=-10",  "--families", "familles.txt"}
            << QByteArray("DejaVu Sans\nLiberation Serif\n")
            << QStringList{"DejaVu Sans", "Liberation Serif"} << QStringLiteral("Wagon")
            << QStringLiteral("8, 12 et 72 points, fonctionnalités -calt, axes slnt=-10, texte "
                              "#000000 sur fond #ffffff")
            << QStringList{"8 pt", "12 pt", "72 pt"};
        QTest::newRow("features and axes after an equals sign, bold")
            << QStringList{"--specimen",
                           "sheet.pdf",
                           "--text",
                           "Wagon",
                           "--waterfall=10",
                           "--features=-liga,+ss01,salt=2",
                           "--axes=wght=700,wdth=80.5",
                           "--bold",
                           "--families",
                           "familles.txt"}
            << QByteArray("DejaVu Sans\n") << QStringList{"DejaVu Sans"} << QStringLiteral("Wagon")
            << QStringLiteral("10 points, gras, fonctionnalités -liga +ss01 salt=2, axes wght=700 "
                              "wdth=80.5, texte #000000 sur fond #ffffff")
            << QStringList{"10 pt"};
    }
    void commandLineSheets() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, familyFile);
        QFETCH(QStringList, families);
        QFETCH(QString, sample);
        QFETCH(QStringList, sizes);
        if (!familyFile.isNull())
            writeFile(path(QStringLiteral("familles.txt")), familyFile);
        if (families.isEmpty()) {
            AppFixture app;
            families = Formprincipal->ListBox1->Items()->toStringList();
        }
        QByteArray output;
        QByteArray errors;
        QCOMPARE(runCommandLine(m_dir.path(), arguments, output, errors), 0);
        QCOMPARE(errors, QByteArray());
        QCOMPARE(output, QByteArray());
        const QStringList text = textOf(path(QStringLiteral("sheet.pdf")));
        // Each family's name and sample; a sample that does not fit the width goes on over more
        // lines. The Greek faces show their empty boxes for a Latin sample, which read back as
        // its letters; the boxes are wider than the room Pango makes for them in those faces, so
        // that a reader finds no gap for the spaces between them.
        QStringList blocks;
        for (const QString& family : families)
            if (family == greekFamily || family == doubleFamily)
                blocks << text.filter(family).value(0) << QString(sample).remove(u' ');
            else if (sizes.isEmpty())
                blocks << family << sample;
            else {
                blocks << family;
                for (const QString& size : sizes)
                    blocks << size + u' ' + sample;
            }
        QCOMPARE(blockLinesOf(text).join(u' '), blocks.join(u' '));
        QFETCH(QString, footer);
        QVERIFY(!footersOf(text).isEmpty());
        for (const QString& line : footersOf(text))
            QVERIFY2(line.endsWith(footer), qPrintable(line));
    }

    // Its answers and errors, with what it leaves in the folder: nothing but the family file.
    void commandLineAnswers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("familyFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        const QByteArray none;
        const QString size = QStringLiteral(
            "glyphora: la taille doit être un nombre entier de 1 à 70, pas « %1 »\n");
        QByteArray help;
        QByteArray nothing;
        runCommandLine(m_dir.path(), {QStringLiteral("--help")}, help, nothing);
        const QString usage = QString::fromUtf8(help);
        QTest::newRow("version") << QStringList{"--version"} << none << 0
                                 << QStringLiteral("glyphora 1.02\n") << QString();
        QTest::newRow("size 0") << QStringList{"--specimen", "a.pdf", "--size", "0"} << none << 2
                                << QString() << size.arg("0");
        QTest::newRow("size 71") << QStringList{"--specimen", "a.pdf", "--size=71"} << none << 2
                                 << QString() << size.arg("71");
        QTest::newRow("size in words") << QStringList{"--specimen", "a.pdf", "--size", "douze"}
                                       << none << 2 << QString() << size.arg("douze");
        QTest::newRow("no file name") << QStringList{"--specimen"} << none << 2 << QString()
                                      << QStringLiteral("glyphora: Valeur manquante après "
                                                        "\"--specimen\".\n") +
                                             usage;
        QTest::newRow("empty file name")
            << QStringList{"--specimen", ""} << none << 2 << QString()
            << QStringLiteral("glyphora: le nom du fichier PDF est vide\n");
        QTest::newRow("settings without a sheet")
            << QStringList{"--bold"} << none << 2 << QString()
            << QStringLiteral("glyphora: il manque --specimen <fichier> ou --list, que les autres "
                              "options règlent\n");
        QTest::newRow("unknown option")
            << QStringList{"--specimen", "a.pdf", "--taille", "12"} << none << 2 << QString()
            << QStringLiteral("glyphora: Option inconnue \"taille\".\n") + usage;
        QTest::newRow("an unknown option among font files")
            << QStringList{"a.ttf", "--taille", "12"} << none << 2 << QString()
            << QStringLiteral("glyphora: Option inconnue \"taille\".\n") + usage;
        QTest::newRow("family file missing")
            << QStringList{"--specimen", "a.pdf", "--families", "absent.txt"} << none << 2
            << QString() << QStringLiteral("glyphora: Ne peut ouvrir le fichier absent.txt\n");
        QTest::newRow("family file not text")
            << QStringList{"--specimen", "a.pdf", "--families", "familles.txt"}
            << QByteArray("Arial\n\xFF\xFE\n") << 2 << QString()
            << QStringLiteral("glyphora: Le fichier familles.txt n'est pas un texte UTF-8\n");
        QTest::newRow("folder missing")
            << QStringList{"--specimen", "dossier/a.pdf"} << none << 1 << QString()
            << QStringLiteral(
                   "glyphora: Ne peut créer le fichier dossier/a.pdf : le dossier n'existe pas\n");
        QTest::newRow("a mistyped option")
            << QStringList{"--speciment", "a.pdf"} << none << 2 << QString()
            << QStringLiteral("glyphora: Option inconnue \"speciment\".\n") + usage;
        QTest::newRow("an unknown letter")
            << QStringList{"-x"} << none << 2 << QString()
            << QStringLiteral("glyphora: Option inconnue \"x\".\n") + usage;
        QTest::newRow("Qt's own options, with their values")
            << QStringList{"--version",     "-platform", "offscreen", "-style",   "fusion",
                           "-reverse",      "-session",  "abc",       "-display", ":9",
                           "-geometry",     "10x10+1+1", "--title",   "T",        "-style=fusion",
                           "-qwindowtitle", "T",         "-name",     "n",        "-nograb"}
            << none << 0 << QStringLiteral("glyphora 1.02\n") << QString();
        const QString proof = QStringLiteral("glyphora: --%1 : %2\n");
        const QString waterfallSize =
            QStringLiteral("la taille doit être un nombre entier de 1 à 300, pas « %1 »");
        QTest::newRow("waterfall size 0")
            << QStringList{"--specimen", "a.pdf", "--waterfall", "8,0"} << none << 2 << QString()
            << proof.arg("waterfall", waterfallSize.arg("0"));
        QTest::newRow("waterfall size 301")
            << QStringList{"--specimen", "a.pdf", "--waterfall=12,301"} << none << 2 << QString()
            << proof.arg("waterfall", waterfallSize.arg("301"));
        QTest::newRow("waterfall size in words")
            << QStringList{"--specimen", "a.pdf", "--waterfall", "8,douze"} << none << 2
            << QString() << proof.arg("waterfall", waterfallSize.arg("douze"));
        QTest::newRow("waterfall and size")
            << QStringList{"--specimen", "a.pdf", "--size", "12", "--waterfall", "8,12"} << none
            << 2 << QString()
            << QStringLiteral("glyphora: --waterfall et --size ne vont pas ensemble : "
                              "--waterfall donne les tailles\n");
        QTest::newRow("a feature's tag too short")
            << QStringList{"--specimen", "a.pdf", "--features", "-lig"} << none << 2 << QString()
            << proof.arg("features", "« lig » n'est pas une étiquette OpenType, de quatre "
                                     "caractères comme liga ou wght");
        QTest::newRow("a feature's value no number")
            << QStringList{"--specimen", "a.pdf", "--features=liga,salt=x"} << none << 2
            << QString()
            << proof.arg("features", "la valeur de « salt » doit être un nombre entier positif "
                                     "ou nul, pas « x »");
        QTest::newRow("no features")
            << QStringList{"--specimen", "a.pdf", "--features", ""} << none << 2 << QString()
            << QStringLiteral("glyphora: la valeur de --features est vide\n");
        QTest::newRow("an axis's value no number")
            << QStringList{"--specimen", "a.pdf", "--axes", "wght=gras"} << none << 2 << QString()
            << proof.arg("axes", "la valeur de l'axe « wght » doit être un nombre, avec un point "
                                 "décimal, pas « gras »");
        QTest::newRow("an axis without its value")
            << QStringList{"--specimen", "a.pdf", "--axes", "wght=700,wdth"} << none << 2
            << QString()
            << proof.arg("axes", "« wdth » : il manque la valeur de l'axe, comme dans wght=700");
        QTest::newRow("a waterfall without a sheet")
            << QStringList{"--list", "--waterfall", "12"} << none << 2 << QString()
            << QStringLiteral("glyphora: --waterfall règle la planche, que --list n'écrit pas\n");
        QTest::newRow("a full device")
            << QStringList{"--specimen", "/dev/full"} << none << 1 << QString()
            << QStringLiteral("glyphora: Ne peut créer le fichier "
                              "/dev/full : plus de place sur le disque\n");
    }
    void commandLineAnswers() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, familyFile);
        if (!familyFile.isNull())
            writeFile(path(QStringLiteral("familles.txt")), familyFile);
        QByteArray output;
        QByteArray errors;
        QTEST(runCommandLine(m_dir.path(), arguments, output, errors), "exitCode");
        QTEST(QString::fromUtf8(output), "output");
        QTEST(QString::fromUtf8(errors), "errors");
        QCOMPARE(entriesOf(m_dir.path()),
                 familyFile.isNull() ? QStringList() : QStringList{"familles.txt"});
    }

    void commandLineHelp() {
        QByteArray output;
        QByteArray errors;
        QCOMPARE(runCommandLine(m_dir.path(), {QStringLiteral("--help")}, output, errors), 0);
        QCOMPARE(errors, QByteArray());
        const QString help = QString::fromUtf8(output);
        QVERIFY2(help.startsWith(QStringLiteral("Utilisation : ")), qPrintable(help));
        for (const char* option :
             {"--specimen <fichier>", "--text <texte>", "--size <taille>", "--bold", "--italic",
              "--families <fichier>", "--version", "--list", "--covers <texte>", "--lang <codes>",
              "--mono", "--name <partie>", "--waterfall <tailles>", "--features <liste>",
              "--axes <liste>", "[fichier|dossier...]"})
            QVERIFY2(help.contains(QString::fromUtf8(option)), option);
    }

    // "Exporter en PDF..." writes the main list's rows, in the list's order, with the window's
    // sample settings; here the collection in selection mode.
    void exportFromTheMainWindow() {
        AppFixture app;
        TFormprincipal& form = *Formprincipal;
        const QStringList collection{QStringLiteral("Liberation Serif"), greekFamily,
                                     QStringLiteral("DejaVu Sans Mono"),
                                     QStringLiteral("Liberation Serif")};
        FormListe->ListBox1->Items()->Assign(collection);
        form.SpeedButtonSelection->setDown(true);
        form.ButtonvisualiserClick();
        form.Edittext->setText(QStringLiteral("Hello"));
        form.TrackBarTaille->setValue(12);
        form.CheckBoxgras->click();
        form.PanelCouleur->setColor(Qt::blue);
        const QString pdf = path(QStringLiteral("sélection"));
        FileDialogAnswer answer(pdf);
        exportFromTheMenu();

        QCOMPARE(answer.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(answer.filters, QStringList{QStringLiteral("Documents PDF (*.pdf)")});
        QCOMPARE(answer.suffix, QStringLiteral("pdf"));
        QVERIFY(app.boxes.isEmpty());
        QCOMPARE(textOf(pdf).mid(2, 7),
                 QStringList({"Liberation Serif", "Hello",
                              greekFamily + " 4 caractères manquants : H e l o", "Hello",
                              "DejaVu Sans Mono", "Hello", "Liberation Serif"}));
        QVERIFY(footersOf(textOf(pdf))
                    .value(0)
                    .endsWith(QStringLiteral("12 points, gras, texte #0000ff sur fond #ffffff")));
    }

    void cancelledDialogWritesNothing() {
        AppFixture app;
        FileDialogAnswer answer(std::nullopt);
        exportFromTheMenu();
        QVERIFY(app.boxes.isEmpty());
        QVERIFY(entriesOf(m_dir.path()).isEmpty());
    }

    void fileThatCannotBeWrittenGetsAnErrorBox() {
        AppFixture app;
        const QString pdf = path(QStringLiteral("missing/sheet.pdf"));
        FileDialogAnswer answer(pdf);
        exportFromTheMenu();
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().text,
                 QStringLiteral("Ne peut créer le fichier %1 : le dossier n'existe pas.").arg(pdf));
        QVERIFY(entriesOf(m_dir.path()).isEmpty());
    }

    // A long export shows its progress, and "Annuler" stops it with nothing written.
    void cancelledExportLeavesNoFile() {
        AppFixture app;
        QStringList collection;
        while (collection.size() < 20000)
            collection += installedFontList();
        FormListe->ListBox1->Items()->Assign(collection);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ButtonvisualiserClick();
        QVERIFY(app.showMainWindow());
        FileDialogAnswer answer(path(QStringLiteral("long.pdf")));
        QString label;
        whenModalOpens<QProgressDialog>([&](QProgressDialog& progress) {
            label = progress.labelText();
            progress.cancel();
        });
        exportFromTheMenu();
        QCOMPARE(label, QStringLiteral("Écriture des échantillons en PDF..."));
        QVERIFY(app.boxes.isEmpty());
        QVERIFY(entriesOf(m_dir.path()).isEmpty());
    }
    // The sheet goes into a pipe or a device as into a file, and the target stays what it was;
    // "-" is standard output; a target that is none of them is refused and left as it was.
    void commandLineTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("made");       // what is there first, if anything
        QTest::addColumn<QStringList>("reader"); // the program that reads a pipe
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("kind"); // what the target is afterwards
        QTest::addColumn<bool>("sheetArrives");
        const QString cannotWrite = QStringLiteral("glyphora: Ne peut créer le fichier %1 : %2\n");
        QTest::newRow("a pipe read by another program")
            << "sheet.pdf"
            << "pipe" << QStringList{"cat"} << 0 << QString() << "pipe" << true;
        QTest::newRow("a pipe whose reader goes")
            << "sheet.pdf"
            << "pipe" << QStringList{"head", "-c", "1000"} << 1
            << cannotWrite.arg("sheet.pdf", "le programme qui lisait le tube l'a fermé") << "pipe"
            << false;
        QTest::newRow("a link to a file")
            << "sheet.pdf"
            << "link" << QStringList() << 0 << QString() << "link" << true;
        QTest::newRow("a device that takes everything")
            << "/dev/null" << QString() << QStringList() << 0 << QString() << "character device"
            << false;
        QTest::newRow("a full device")
            << "/dev/full" << QString() << QStringList() << 1
            << cannotWrite.arg("/dev/full", "plus de place sur le disque") << "character device"
            << false;
        QTest::newRow("a folder") << "sheet.pdf"
                                  << "folder" << QStringList() << 1
                                  << cannotWrite.arg("sheet.pdf", "c'est un dossier") << "folder"
                                  << false;
        QTest::newRow("standard output, a pipe")
            << "-" << QString() << QStringList() << 0 << QString() << QString() << true;
    }
    void commandLineTargets() {
        QFETCH(QString, target);
        QFETCH(QString, made);
        QFETCH(QStringList, reader);
        // Enough blocks for a sheet well beyond what a pipe holds (64 KiB).
        constexpr int repeats = 500;
        writeFile(path(QStringLiteral("familles.txt")),
                  QByteArray("DejaVu Sans\nLiberation Serif\n").repeated(repeats));
        const QString where = target.startsWith(u'/') || target == u'-' ? target : path(target);
        QString sheet = where;
        QProcess reading;
        if (made == QStringLiteral("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(where).constData(), 0600), 0);
            sheet = path(QStringLiteral("read.pdf"));
            reading.setStandardOutputFile(sheet);
            reading.start(reader.first(), reader.mid(1) << where);
            QVERIFY(reading.waitForStarted());
        } else if (made == QStringLiteral("link")) {
            writeFile(path(QStringLiteral("real.pdf")), "the old sheet");
            QVERIFY(QFile::link(QStringLiteral("real.pdf"), where));
            sheet = path(QStringLiteral("real.pdf"));
        } else if (made == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(where));
        }
        const QStringList before = entriesOf(m_dir.path());

        QByteArray output;
        QByteArray errors;
        QTEST(
            runCommandLine(m_dir.path(),
                           {"--specimen", target, "--text", "Wagon", "--families", "familles.txt"},
                           output, errors),
            "exitCode");
        QTEST(QString::fromUtf8(errors), "errors");
        if (reading.state() != QProcess::NotRunning)
            QVERIFY(reading.waitForFinished());
        if (target == u'-') {
            sheet = path(QStringLiteral("output.pdf"));
            writeFile(sheet, output);
        } else {
            QCOMPARE(output, QByteArray());
            QTEST(fileKindOf(where), "kind");
            QCOMPARE(entriesOf(m_dir.path()), before);
        }
        QFETCH(bool, sheetArrives);
        if (sheetArrives) {
            // The whole sheet: every block of every page.
            QVERIFY(pagesOf(sheet) > 1);
            QStringList blocks;
            for (int i = 0; i < repeats; ++i)
                blocks << "DejaVu Sans"
                       << "Wagon"
                       << "Liberation Serif"
                       << "Wagon";
            QCOMPARE(blockLinesOf(textOf(sheet)), blocks);
        }
    }

    // The filters narrow the sheet to the families that pass them, asked of the faces of the
    // sheet's style: Glyphora Double draws Latin letters only in bold.
    void filtersNarrowTheSheet_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("Greek letters")
            << QStringList{"--covers", "Ωλ", "--name", "GLYPHORA"}
            << QStringList{doubleFamily + " 5 caractères manquants : W a g o n", "Wagon",
                           greekFamily + " 5 caractères manquants : W a g o n", "Wagon"};
        QTest::newRow("Latin letters, bold")
            << QStringList{"--covers", "W", "--name", "glyphora", "--bold"}
            << QStringList{doubleFamily, "Wagon"};
        QTest::newRow("Chinese, of a family file")
            << QStringList{"--lang", "zh-cn", "--families", "familles.txt"}
            << QStringList{cjkFamily, "Wagon", cjkFamily, "Wagon"};
    }
    void filtersNarrowTheSheet() {
        QFETCH(QStringList, arguments);
        writeFile(
            path(QStringLiteral("familles.txt")),
            (QStringList{cjkFamily, greekFamily, cjkFamily, "DejaVu Sans"}.join(u'\n')).toUtf8());
        QByteArray output;
        QByteArray errors;
        QCOMPARE(
            runCommandLine(m_dir.path(),
                           QStringList{"--specimen", "sheet.pdf", "--text", "Wagon"} + arguments,
                           output, errors),
            0);
        QCOMPARE(QString::fromUtf8(errors), QString());
        QTEST(blockLinesOf(textOf(path(QStringLiteral("sheet.pdf")))), "blocks");
    }

    // A sheet is no text for a terminal: "-" is refused there, before anything is drawn.
    void standardOutputThatIsATerminal() {
        const QString terminalRun = QStringLiteral(R"(
import os, subprocess, sys
leader, follower = os.openpty()
done = subprocess.run(sys.argv[1:], stdout=follower, stderr=subprocess.PIPE)
sys.stderr.buffer.write(done.stderr)
sys.exit(done.returncode)
)");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QTemporaryDir runtime;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QByteArray errors;
        QCOMPARE(run(QStringLiteral("/usr/bin/python3"),
                     {"-c", terminalRun, GLYPHORA_BINARY, "--specimen", "-"}, nullptr, &errors,
                     environment),
                 2);
        QCOMPARE(QString::fromUtf8(errors),
                 QStringLiteral("glyphora: « --specimen - » écrit la planche sur la sortie "
                                "standard, qui est un terminal : redirigez-la vers un fichier ou "
                                "un programme\n"));
    }

    // Only Qt's own options, with their values, and font files and folders leave the work to the
    // windows, which open the files.
    void qtOptionsGoToTheWindows_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QStringList>("fontPaths");
        const QStringList none;
        QTest::newRow("none") << QStringList() << false << none;
        QTest::newRow("Qt's own") << QStringList{"-platform",
                                                 "xcb",
                                                 "-platformpluginpath",
                                                 "/p",
                                                 "-platformtheme",
                                                 "gtk3",
                                                 "-plugin",
                                                 "evdevmouse",
                                                 "-qwindowgeometry",
                                                 "1x1",
                                                 "-qwindowicon",
                                                 "i.png",
                                                 "-qwindowtitle",
                                                 "T",
                                                 "-reverse",
                                                 "-session",
                                                 "s",
                                                 "-display",
                                                 ":1",
                                                 "-geometry",
                                                 "1x1+0+0",
                                                 "-title",
                                                 "T",
                                                 "-icon",
                                                 "i.png",
                                                 "-name",
                                                 "n",
                                                 "-visual",
                                                 "TrueColor",
                                                 "-nograb",
                                                 "-dograb",
                                                 "-style",
                                                 "fusion",
                                                 "-style=fusion",
                                                 "-stylesheet",
                                                 "s.qss",
                                                 "-stylesheet=s.qss",
                                                 "-widgetcount",
                                                 "-qmljsdebugger=port:1",
                                                 "-testability"}
                                  << false << none;
        QTest::newRow("Qt's own, with two dashes")
            << QStringList{"--platform", "xcb", "--style=fusion", "--reverse"} << false << none;
        QTest::newRow("ours") << QStringList{"--specimen", "a.pdf"} << true << none;
        QTest::newRow("the filter on names, with two dashes")
            << QStringList{"--list", "--name", "n"} << true << none;
        QTest::newRow("the filter on names alone") << QStringList{"--name", "n"} << true << none;
        QTest::newRow("a mistyped option") << QStringList{"--speciment", "a.pdf"} << true << none;
        QTest::newRow("an unknown letter") << QStringList{"-x"} << true << none;
        QTest::newRow("an unknown option after Qt's")
            << QStringList{"-style", "fusion", "--inconnue"} << true << none;
        QTest::newRow("an argument") << QStringList{"a.pdf"} << false << QStringList{"a.pdf"};
        QTest::newRow("files and folders among Qt's options")
            << QStringList{"-style", "fusion", "a.ttf", "/polices/", "-reverse", "b c.otf"} << false
            << QStringList{"a.ttf", "/polices/", "b c.otf"};
        QTest::newRow("a file named -")
            << QStringList{"-", "a.ttf"} << false << QStringList{"-", "a.ttf"};
        QTest::newRow("files after --, one starting with a dash")
            << QStringList{"a.ttf", "--", "-b.ttf", "--"} << false
            << QStringList{"a.ttf", "-b.ttf", "--"};
        QTest::newRow("an option after the files")
            << QStringList{"a.ttf", "b.ttf", "--list"} << true << none;
        QTest::newRow("an unknown option among the files")
            << QStringList{"a.ttf", "--inconnue", "b.ttf"} << true << none;
    }
    void qtOptionsGoToTheWindows() {
        QFETCH(QStringList, arguments);
        QByteArrayList bytes{"glyphora"};
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        std::vector<char*> argv;
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        QTEST(isCommandLineRun(int(argv.size()), argv.data()), "commandLine");
        QTEST(fontPathsToOpen(int(argv.size()), argv.data()), "fontPaths");
    }

    // The window never waits for a reader: a pipe nobody reads gets an error box at once, and
    // stays a pipe.
    void exportIntoAPipeNobodyReads() {
        AppFixture app;
        const QString pdf = path(QStringLiteral("tube.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
        FileDialogAnswer answer(pdf);
        exportFromTheMenu();
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().text,
                 QStringLiteral("Ne peut créer le fichier %1 : aucun programme ne lit ce tube.")
                     .arg(pdf));
        QCOMPARE(fileKindOf(pdf), QStringLiteral("pipe"));
    }
};

GLYPHORA_TEST_MAIN_WITH_FONTS(TestSpecimen, addTestFamilies)
#include "tst_specimen.moc"
