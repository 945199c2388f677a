/*
 * Checks the font catalogue's family filter in two ways: inside the program through FaceFacts, and
 * through the program's --list command line. It uses the system's fonts plus eight families that a
 * python3 fontTools script builds at start-up. addTestFamilies builds those fonts and returns a
 * fontconfig fragment for GLYPHORA_TEST_MAIN_WITH_FONTS. initTestCase then reads the installed
 * face facts once into m_facts, which every test shares. Data-driven rows give the filter's fields
 * and the families expected, and those families are put in installedFontList's order before the
 * program's answer, the command line's output and fc-list's own listing are compared.
 */
#include "CatalogueText.h"
#include "FamilyFilter.h"
#include "FontCatalogue.h"
#include "FontFolderMain.h"
#include "RunProgram.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The family filter of the font catalogue, asked in the program and through the command line
// (glyphora --list), over the tests' fonts and fonts built for it: one lacking a single letter,
// one with only Greek letters, a fixed-width one and one that only its PostScript table calls
// fixed, one covering Polish, one whose bold face is another font, and names with brackets and
// commas. The command line's answers are also compared with fontconfig's own (fc-list).

namespace {

// The script reads these names as families[0] to families[7], so their order in addTestFamilies'
// argument list must match the order of its save calls.
const QString sansQ = QStringLiteral("Glyphora Sans Q");
const QString greek = QStringLiteral("Glyphora Grec");
const QString fixedWidth = QStringLiteral("Glyphora Chasse Fixe");
const QString declaredFixed = QStringLiteral("Glyphora Chasse Déclarée");
const QString polish = QStringLiteral("Glyphora Polonais");
const QString doubleFace = QStringLiteral("Glyphora Double");
const QString parentheses = QStringLiteral("Glyphora (Parenthèses, Virgule)");
const QString brackets = QStringLiteral("Glyphora [Crochets], Virgule");

// Cut from DejaVu's faces with fontTools:
// - Sans Q: DejaVu Sans from the space to U+024F, without "q", with the combining marks;
// - Grec: the Greek block and the space alone; Double: the same as its regular face, DejaVu Sans
//   Bold whole as its bold one;
// - Chasse Fixe: DejaVu Sans Mono's ASCII and U+0301, the combining acute accent, without é;
// - Chasse Déclarée: DejaVu Sans's ASCII, its PostScript table saying every glyph is as wide;
// - Polonais: ASCII, the Polish letters and U+1F600;
// - (Parenthèses, Virgule): ASCII and é without the combining accent;
// - [Crochets], Virgule: ASCII, under a name Qt reads as a family "Glyphora" of a foundry
//   "Crochets": no face of a file draws its row.
const QString testFontsScript = QStringLiteral(R"(
import sys
from fontTools import subset
from fontTools.ttLib import TTFont
dejavu = "/usr/share/fonts/truetype/dejavu/"
def cut(file, unicodes):
    font = TTFont(dejavu + file)
    options = subset.Options()
    options.name_IDs = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    return font
def save(font, file, family, style="Regular", fixed_pitch=None):
    font["name"].names = [name for name in font["name"].names
                          if name.nameID not in (1, 2, 4, 6, 16, 17)]
    full = family if style == "Regular" else family + " " + style
    postscript = "".join(c for c in family if c.isascii() and c.isalnum()) + "-" + style
    for name_id, value in ((1, family), (2, style), (4, full), (6, postscript)):
        font["name"].setName(value, name_id, 3, 1, 0x409)
    if fixed_pitch is not None:
        font["post"].isFixedPitch = fixed_pitch
    font.save(sys.argv[1] + "/" + file)
ascii = list(range(0x20, 0x7F))
polish = [0xD3, 0xF3, 0x104, 0x105, 0x106, 0x107, 0x118, 0x119, 0x141, 0x142, 0x143, 0x144,
          0x15A, 0x15B, 0x179, 0x17A, 0x17B, 0x17C]
greek = [0x20] + list(range(0x370, 0x400))
families = sys.argv[2:]
save(cut("DejaVuSans.ttf", [c for c in range(0x20, 0x250) if c != 0x71] +
         list(range(0x300, 0x370))), "sans-q.ttf", families[0])
save(cut("DejaVuSans.ttf", greek), "grec.ttf", families[1])
save(cut("DejaVuSansMono.ttf", ascii + [0x301]), "chasse-fixe.ttf", families[2])
save(cut("DejaVuSans.ttf", ascii), "chasse-declaree.ttf", families[3], fixed_pitch=1)
save(cut("DejaVuSans.ttf", ascii + polish + [0x1F600]), "polonais.ttf", families[4])
save(cut("DejaVuSans.ttf", greek), "double.ttf", families[5])
save(TTFont(dejavu + "DejaVuSans-Bold.ttf"), "double-bold.ttf", families[5], "Bold")
save(cut("DejaVuSans.ttf", ascii + [0xE9]), "parentheses.ttf", families[6])
save(cut("DejaVuSans.ttf", ascii), "crochets.ttf", families[7])
)");

// The faces fontconfig gives no spacing whose PostScript table says every glyph is as wide, read
// by fontTools: "file<tab>index" lines.
const QString declaredFixedScript = QStringLiteral(R"(
import subprocess
from fontTools.ttLib import TTFont
listing = subprocess.run(["fc-list", "--format", "%{file}\t%{index}\t%{spacing}\n"],
                         capture_output=True, text=True, check=True).stdout
for line in listing.splitlines():
    file, index, spacing = line.split("\t")
    font = TTFont(file, fontNumber=int(index) & 0xffff, lazy=True)
    if not spacing and "post" in font and font["post"].isFixedPitch:
        print(file + "\t" + index)
)");

// The command line as a user with no display runs it: it needs none.
int runWithoutDisplay(const QString& program, const QStringList& arguments,
                      QByteArray* output = nullptr, QByteArray* errors = nullptr) {
    // The directory's path goes to withoutDisplay, and QTemporaryDir removes the directory when
    // this function returns, after run has finished.
    const QTemporaryDir runtime;
    return run(program, arguments, output, errors, withoutDisplay(runtime.path()));
}

// Builds the fonts into a "fonts" folder of dir, passing the folder as the script's first argument
// and the eight family names after it. It returns fontconfig XML that includes the tests' own
// fonts, adds the new folder, and accepts every file in it.
QString addTestFamilies(const QTemporaryDir& dir) {
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    // Every row of every test depends on these fonts, so a failed mkpath or a non-zero exit from
    // python3 aborts the whole run instead of failing rows one by one.
    if (!QDir().mkpath(fonts) ||
        runWithoutDisplay(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), testFontsScript, fonts, sansQ, greek, fixedWidth,
                           declaredFixed, polish, doubleFace, parentheses, brackets}) != 0)
        qFatal("python3-fonttools could not make the test fonts");
    // %2 is used twice, for the dir and for the glob. Both paths are HTML-escaped because they are
    // placed inside XML, where &, < and > would break the fragment.
    return QStringLiteral("<include>%1</include>\n<dir>%2</dir>\n"
                          "<selectfont><acceptfont><glob>%2/*</glob></acceptfont></selectfont>\n")
        .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped(), fonts.toHtmlEscaped());
}

// What the command line prints, one family a line.
struct Listing {
    // listFamilies always overwrites this with what run returns.
    int exitCode = -1;
    QStringList families;
    QString errors;
};

// Runs the program with --list put before the given arguments and splits what it prints on
// newlines. SkipEmptyParts drops the empty piece after the final newline, so an empty output gives
// an empty list, which refusals expects.
Listing listFamilies(const QStringList& arguments) {
    QByteArray output;
    QByteArray errors;
    Listing listing;
    listing.exitCode =
        runWithoutDisplay(QStringLiteral(GLYPHORA_BINARY),
                          QStringList{QStringLiteral("--list")} + arguments, &output, &errors);
    listing.families = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    listing.errors = QString::fromUtf8(errors);
    return listing;
}

// The command line's options for a filter.
QStringList argumentsFor(const FamilyFilter& filter) {
    // Each non-empty field becomes one option, so an empty filter runs a bare --list. Languages
    // are joined with commas: {"pl", "el"} gives "--lang pl,el". An empty sample or name adds no
    // option, so these rows never reach the command line's refusal of an empty value.
    QStringList arguments;
    if (!filter.namePart.isEmpty())
        arguments << QStringLiteral("--name") << filter.namePart;
    if (!filter.sample.isEmpty())
        arguments << QStringLiteral("--covers") << filter.sample;
    if (!filter.languages.isEmpty())
        arguments << QStringLiteral("--lang") << filter.languages.join(u',');
    if (filter.fixedWidthOnly)
        arguments << QStringLiteral("--mono");
    if (filter.style.testFlag(fsBold))
        arguments << QStringLiteral("--bold");
    if (filter.style.testFlag(fsItalic))
        arguments << QStringLiteral("--italic");
    return arguments;
}

// The installed list's entries among the given families, in the list's order.
QStringList inListOrder(const QStringList& families) {
    // Keeps installedFontList's order and drops every entry not among families. A family that is
    // not installed simply vanishes, which is why callers compare the result's size with the
    // input's.
    QStringList ordered = installedFontList();
    ordered.removeIf([&](const QString& entry) { return !families.contains(entry); });
    return ordered;
}

// passing returns one flag per entry, matched to entries by index. The entries whose flag is set
// give the program's answer in list order.
QStringList passingEntries(const FaceFacts& facts, const FamilyFilter& filter) {
    const QStringList entries = installedFontList();
    const QList<bool> passing = facts.passing(entries, filter);
    QStringList passed;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (passing[i])
            passed.append(entries[i]);
    return passed;
}

// Faces from "file<tab>index" lines.
QSet<FontFaceFile> facesOf(const QByteArray& lines) {
    // The trailing empty line, and any line without exactly two tab fields, is skipped. The QSet
    // keeps a face listed twice only once.
    QSet<FontFaceFile> faces;
    for (const QByteArray& line : lines.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 2)
            faces.insert({fields[0], fields[1].toInt()});
    return faces;
}

// The pattern ":" matches every face, which is how readOnceForEveryFace counts them all.
QSet<FontFaceFile> fontconfigFaces(const QString& pattern) {
    QByteArray listing;
    if (runWithoutDisplay(
            QStringLiteral("fc-list"),
            {QStringLiteral("--format"), QStringLiteral("%{file}\t%{index}\n"), pattern},
            &listing) != 0)
        qFatal("fc-list failed");
    return facesOf(listing);
}

// Walks code points upward from first and keeps the printable, non-surrogate ones that still fit.
// A code point above U+FFFF takes two UTF-16 units, so it is passed over when only one unit is
// left. The loop ends only when text.size() equals length.
QString everyCodePointFrom(char32_t first, qsizetype length) {
    QString text;
    for (char32_t codePoint = first; text.size() < length; ++codePoint)
        if (QChar::isPrint(codePoint) && !QChar::isSurrogate(codePoint) &&
            text.size() + (QChar::requiresSurrogates(codePoint) ? 2 : 1) <= length)
            text.append(QString::fromUcs4(&codePoint, 1));
    return text;
}

} // namespace

// Shares m_facts, read once in initTestCase, with every test, along with the family lists that the
// rows' expectations are built from.
class TestFamilyFilter : public QObject {
    Q_OBJECT

    std::shared_ptr<const FaceFacts> m_facts;

    // Names as installedFontList gives them; "Default" is an entry there too, and lackedCharacters
    // uses it.
    const QStringList systemFamilies{
        QStringLiteral("Default"),          QStringLiteral("DejaVu Sans"),
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif"),
        QStringLiteral("Liberation Mono"),  QStringLiteral("Liberation Sans"),
        QStringLiteral("Liberation Serif")};
    const QStringList builtFamilies{sansQ,  greek,      fixedWidth,  declaredFixed,
                                    polish, doubleFace, parentheses, brackets};
    // The built families whose regular face draws ASCII letters. greek and doubleFace have only
    // Greek in their regular face, and brackets has no face that draws its row.
    const QStringList latinBuilt{sansQ, fixedWidth, declaredFixed, polish, parentheses};

    // Takes families by value and returns a copy without the given ones, so a row can say "every
    // family but these".
    static QStringList without(QStringList families, const QStringList& left) {
        families.removeIf([&](const QString& family) { return left.contains(family); });
        return families;
    }

private slots:
    // Checks that all seven system and eight built families are in the installed list. If
    // initTestCase fails, QTest skips every other test, so a failed build or a misnamed family
    // stops the run here.
    void initTestCase() {
        installInterfaceFonts();
        m_facts = FaceFacts::readInstalled();
        QCOMPARE(inListOrder(systemFamilies + builtFamilies).size(),
                 systemFamilies.size() + builtFamilies.size());
    }

    // Every face fontconfig lists is read, once for the program, whichever thread reads it.
    void readOnceForEveryFace() {
        // The number of faces read must equal the number of distinct file and index pairs fc-list
        // gives for every face.
        QCOMPARE(m_facts->faceCount(), fontconfigFaces(QStringLiteral(":")).size());
        startReadingInstalledFaceFacts();
        // Once installedFaceFacts returns, the facts must be read, and a second start must not
        // replace them: the same pointer is returned.
        const std::shared_ptr<const FaceFacts> shared = installedFaceFacts();
        QVERIFY(installedFaceFactsAreRead());
        startReadingInstalledFaceFacts();
        QCOMPARE(installedFaceFacts(), shared);
        QCOMPARE(shared->faceCount(), m_facts->faceCount());
    }

    // Each filter gives the families expected, in the list's order, in the program and from the
    // command line.
    void filters_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<QStringList>("expected");
        const QString none;
        const QStringList anyLanguage;
        const TFontStyles regular;
        const QStringList every = systemFamilies + builtFamilies;
        QTest::newRow("no filter") << none << none << anyLanguage << false << regular << every;
        // "quoi" needs a lowercase q. sansQ lacks it, greek and doubleFace draw no Latin in their
        // regular face, and brackets draws nothing for its row.
        QTest::newRow("a letter one face lacks")
            << none << "quoi" << anyLanguage << false << regular
            << without(every, {greek, doubleFace, sansQ, brackets});
        // Samples are matched by exact code points, not folded, so "QUOI" needs Q and no longer q,
        // and sansQ passes again.
        QTest::newRow("the same word in capitals")
            << none << "QUOI" << anyLanguage << false << regular
            << without(every, {greek, doubleFace, brackets});
        // The Greek cut keeps the space and the Greek block, so the space in the sample does not
        // exclude it. No Latin-only built family draws Greek letters.
        QTest::newRow("Greek letters") << none << "αβγ ΩΔ" << anyLanguage << false << regular
                                       << systemFamilies + QStringList{greek, doubleFace};
        QTest::newRow("a Latin letter, the regular faces")
            << none << "A" << anyLanguage << false << regular << systemFamilies + latinBuilt;
        // Only doubleFace changes under bold, because its bold face is whole DejaVu Sans Bold and
        // draws A. The other built families, which have one face, keep passing.
        QTest::newRow("a Latin letter, the bold faces")
            << none << "A" << anyLanguage << false << TFontStyles(fsBold)
            << systemFamilies + latinBuilt + QStringList{doubleFace};
        QTest::newRow("Polish") << none << none << QStringList{"pl"} << false << regular
                                << systemFamilies + QStringList{polish};
        QTest::newRow("Greek") << none << none << QStringList{"el"} << false << regular
                               << systemFamilies + QStringList{greek, doubleFace};
        // Every listed language must be covered, and no built family covers both Polish and Greek.
        QTest::newRow("Polish and Greek, both")
            << none << none << QStringList{"pl", "el"} << false << regular << systemFamilies;
        // declaredFixed passes although its glyphs are DejaVu Sans's, because its PostScript table
        // marks it fixed-pitch.
        QTest::newRow("fixed width")
            << none << none << anyLanguage << true << regular
            << QStringList{"DejaVu Sans Mono", "Liberation Mono", fixedWidth, declaredFixed};
        QTest::newRow("fixed width, in Polish")
            << none << none << QStringList{"pl"} << true << regular
            << QStringList{"DejaVu Sans Mono", "Liberation Mono"};
        // q with U+0301 has no precomposed form, so both parts are needed. Liberation Mono is
        // expected to fail here, and declaredFixed lacks the accent.
        QTest::newRow("fixed width, drawing a combining accent")
            << none << "q\u0301" << anyLanguage << true << regular
            << QStringList{"DejaVu Sans Mono", fixedWidth};
        // "Déclarée" folded without case and accents contains "declaree", so the capitals and the
        // missing accents in the filter still match.
        QTest::newRow("a name ignoring case and accents")
            << "DECLAREE" << none << anyLanguage << false << regular << QStringList{declaredFixed};
        // The filter's own accent is folded too: "sérif" becomes "serif", which matches both Serif
        // families and no Sans one.
        QTest::newRow("a name with an accent given")
            << "sérif" << none << anyLanguage << false << regular
            << QStringList{"DejaVu Serif", "Liberation Serif"};
        // Brackets and the comma are matched literally, as part of the folded name, not parsed as
        // a foundry or a list.
        QTest::newRow("a name with brackets and a comma")
            << "[crochets], v" << none << anyLanguage << false << regular << QStringList{brackets};
        QTest::newRow("a name with parentheses and a comma")
            << "(PARENTHESES, v" << none << anyLanguage << false << regular
            << QStringList{parentheses};
        // "virgule" matches both parentheses and brackets, and é then drops brackets, whose font
        // is ASCII only.
        QTest::newRow("a name and a sample")
            << "virgule"
            << "é" << anyLanguage << false << regular << QStringList{parentheses};
        // e with U+0301 passes either through the precomposed é (parentheses) or through e plus
        // the combining accent (sansQ, fixedWidth). polish has neither é nor the accent.
        QTest::newRow("a combining accent, precomposed or by its parts")
            << "glyphora"
            << "e\u0301" << anyLanguage << false << regular
            << QStringList{sansQ, fixedWidth, parentheses};
        // Nothing precomposes q with the accent, so both parts are needed: sansQ lacks q and
        // parentheses lacks the accent, which leaves fixedWidth.
        QTest::newRow("a combining accent nothing precomposes with")
            << "glyphora"
            << "q\u0301" << anyLanguage << false << regular << QStringList{fixedWidth};
        // The accent alone asks only for U+0301, which sansQ (U+0300 to U+036F) and fixedWidth
        // draw.
        QTest::newRow("a combining accent alone")
            << "glyphora"
            << "\u0301" << anyLanguage << false << regular << QStringList{sansQ, fixedWidth};
        // The emoji sits outside the Basic Multilingual Plane and is read as one code point, not
        // two surrogates. Only polish draws U+1F600.
        QTest::newRow("beyond the Basic Multilingual Plane")
            << "glyphora"
            << "a😀b" << anyLanguage << false << regular << QStringList{polish};
        // An empty sample asks for nothing, so the name alone decides and all eight built families
        // pass, brackets included.
        QTest::newRow("an empty sample")
            << "glyphora" << none << anyLanguage << false << regular << builtFamilies;
        // White space asks for no character, so even greek and brackets pass, as with no filter at
        // all.
        QTest::newRow("white space only")
            << none << " \t\n\u00A0\u3000" << anyLanguage << false << regular << every;
        // "Aa" repeated 16384 times is 32768 characters, and left(32767) ends on an A. Only A and
        // a are asked, so the Latin built families pass.
        QTest::newRow("32,767 characters")
            << "glyphora" << QString(QStringLiteral("Aa").repeated(16384).left(32767))
            << anyLanguage << false << regular << latinBuilt;
        // No family draws all 32,767 units' worth of printable code points, so no family passes.
        QTest::newRow("32,767 different characters")
            << none << everyCodePointFrom(0x21, 32767) << anyLanguage << false << regular
            << QStringList();
        // Every known code at once: no family covers them all.
        QStringList everyCode;
        for (const CatalogueLanguage& language : FaceFacts::languages())
            everyCode.append(language.code);
        QTest::newRow("every language at once")
            << none << none << everyCode << false << regular << QStringList();
    }
    void filters() {
        FamilyFilter filter;
        QFETCH(QString, name);
        QFETCH(QString, sample);
        QFETCH(QStringList, languages);
        QFETCH(bool, fixed);
        QFETCH(TFontStyles, style);
        QFETCH(QStringList, expected);
        filter.namePart = name;
        filter.sample = sample;
        filter.languages = languages;
        filter.fixedWidthOnly = fixed;
        filter.style = style;
        // Also catches an expected family that is not installed, since inListOrder would silently
        // drop it.
        const QStringList ordered = inListOrder(expected);
        QCOMPARE(ordered.size(), expected.size());
        QCOMPARE(passingEntries(*m_facts, filter), ordered);
        // passes, asked entry by entry, must agree with the list passing gives for each installed
        // entry.
        for (const QString& entry : installedFontList())
            QCOMPARE(m_facts->passes(entry, filter), ordered.contains(entry));
        const Listing listing = listFamilies(argumentsFor(filter));
        // The command line must print nothing on stderr, exit 0 and print the same families in the
        // same order as the program.
        QCOMPARE(listing.errors, QString());
        QCOMPARE(listing.exitCode, 0);
        QCOMPARE(listing.families, ordered);
    }

    // What a face lacks of a sample, in code points, each once, in the order they first come.
    void lackedCharacters_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<QList<char32_t>>("lacked");
        const TFontStyles regular;
        // q comes twice in "quoi qui" but is reported once.
        QTest::newRow("one letter, twice")
            << sansQ << "quoi qui" << regular << QList<char32_t>{'q'};
        // l is reported once, in the place of its first appearance: H, e, l, o.
        QTest::newRow("Latin letters in a Greek face")
            << greek << "Hello" << regular << QList<char32_t>{'H', 'e', 'l', 'o'};
        // The bold face of doubleFace is whole DejaVu Sans Bold, so nothing is lacked, though the
        // regular face would lack every letter.
        QTest::newRow("the bold face")
            << doubleFace << "Hello" << TFontStyles(fsBold) << QList<char32_t>();
        // polish draws e but has neither é nor U+0301, so only the accent is lacked.
        QTest::newRow("a face with neither é nor the accent")
            << polish << "e\u0301" << regular << QList<char32_t>{0x301};
        QTest::newRow("a face with the accent")
            << fixedWidth << "e\u0301" << regular << QList<char32_t>();
        // The precomposed é is enough, without the combining accent.
        QTest::newRow("a face with é") << parentheses << "e\u0301" << regular << QList<char32_t>();
        // With neither é nor its parts, the letter and the accent are reported separately.
        QTest::newRow("a face with neither letter nor accent")
            << greek << "e\u0301" << regular << QList<char32_t>{'e', 0x301};
        QTest::newRow("beyond the Basic Multilingual Plane")
            << greek << "😀a😀" << regular << QList<char32_t>{0x1F600, 'a'};
        // A lone surrogate is read as U+FFFD, which the Greek face lacks.
        QTest::newRow("a lone surrogate")
            << greek << QString(QChar(0xD800)) << regular << QList<char32_t>{0xFFFD};
        // Zero-width joiner, left-to-right mark, variation selector and soft hyphen are not asked
        // for.
        QTest::newRow("joiners, direction marks and variation selectors ask nothing")
            << greek << "\u200D\u200E\uFE0F\u00AD" << regular << QList<char32_t>();
        // A family with no face drawing its row lacks every character asked for. The space is not
        // asked for, and a comes once.
        QTest::newRow("a family no face draws")
            << brackets << "ab a" << regular << QList<char32_t>{'a', 'b'};
        QTest::newRow("the interface face, an empty sample")
            << "Default" << QString() << regular << QList<char32_t>();
        // A long run of one character reduces to that one code point.
        QTest::newRow("32,767 characters")
            << greek << QString(32767, u'a') << regular << QList<char32_t>{'a'};
    }
    // The count from missingCharacters and the first value of missingCounts, where entry comes
    // before greek, must equal the list's length. maps must be false for each lacked code point.
    void lackedCharacters() {
        QFETCH(QString, entry);
        QFETCH(QString, sample);
        QFETCH(TFontStyles, style);
        QFETCH(QList<char32_t>, lacked);
        QCOMPARE(m_facts->lackedCharacters(entry, sample, style), lacked);
        QCOMPARE(m_facts->missingCharacters(entry, sample, style), lacked.size());
        QCOMPARE(m_facts->missingCounts({entry, greek}, sample, style).value(0), lacked.size());
        for (const char32_t codePoint : lacked)
            QVERIFY(!m_facts->maps(entry, style, codePoint));
    }

    // The characters a sample asks for, as the filter and the counts read it.
    void sampleCharacters_data() {
        QTest::addColumn<QString>("sample");
        // Each expected entry pairs the code points as written with a precomposed form, which is
        // empty where none exists.
        QTest::addColumn<QList<SampleCharacter>>("characters");
        using Characters = QList<SampleCharacter>;
        QTest::newRow("empty") << QString() << Characters();
        // Spaces, tabs, line ends, no-break space, line separator and a bell control all ask for
        // nothing.
        QTest::newRow("white space and controls") << " \t\n\r\u00A0\u2028\u0007" << Characters();
        QTest::newRow("each once, in order") << "abba" << Characters{{{'a'}, {}}, {{'b'}, {}}};
        // The letter and its accent make one character whose precomposed form is U+00E9, and the
        // repeat is dropped.
        QTest::newRow("a letter and its accent, as one")
            << "e\u0301e\u0301" << Characters{{{'e', 0x301}, {0xE9}}};
        QTest::newRow("a letter and an accent nothing composes with")
            << "q\u0301" << Characters{{{'q', 0x301}, {}}};
        // Two marks stay with their letter, and together they compose to U+1EAD.
        QTest::newRow("two marks after a letter")
            << "a\u0323\u0302" << Characters{{{'a', 0x323, 0x302}, {0x1EAD}}};
        // An accent at the start or after a space stands alone, and its second appearance is
        // dropped as a duplicate.
        QTest::newRow("an accent at the start and after a space")
            << "\u0301a \u0301" << Characters{{{0x301}, {}}, {{'a'}, {}}};
        // The joiner is dropped and does not bind a and b into one character.
        QTest::newRow("a joiner between letters")
            << "a\u200Db" << Characters{{{'a'}, {}}, {{'b'}, {}}};
        QTest::newRow("beyond the Basic Multilingual Plane") << "😀😀" << Characters{{{0x1F600}, {}}};
    }
    void sampleCharacters() {
        QFETCH(QString, sample);
        // The global scope is needed because this slot's own name hides the free function.
        QTEST(::sampleCharacters(sample), "characters");
    }

    void namesCompared_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("compared");
        // Accents go but the Œ ligature only becomes œ; the capital sharp s becomes ß, not "ss";
        // Greek loses its tonos; brackets and commas are kept.
        QTest::newRow("accents") << "Écrit à l'Œil"
                                 << "ecrit a l'œil";
        QTest::newRow("decomposed accents") << "E\u0301crit"
                                            << "ecrit";
        QTest::newRow("capital sharp s") << "STRAẞE"
                                         << "straße";
        QTest::newRow("Greek") << "ΆΛΦΑ"
                               << "αλφα";
        QTest::newRow("brackets and commas") << "Nimbus [URW], Sans"
                                             << "nimbus [urw], sans";
    }
    void namesCompared() {
        QFETCH(QString, name);
        QTEST(withoutCaseAndAccents(name), "compared");
    }

    // fontconfig's languages, by their French names and their own, its codes kept apart.
    void languages() {
        // A caption is the French name, the language's own name after a dash when it has one that
        // differs, and the code in parentheses. The hash's size equal to the list's shows that no
        // code repeats.
        const QList<CatalogueLanguage> languages = FaceFacts::languages();
        QHash<QString, QString> captions;
        for (const CatalogueLanguage& language : languages)
            captions.insert(language.code, language.caption());
        QCOMPARE(captions.size(), languages.size());
        QCOMPARE(captions.value("pl"), QStringLiteral("polonais — polski (pl)"));
        QCOMPARE(captions.value("vi"), QStringLiteral("vietnamien — Tiếng Việt (vi)"));
        QCOMPARE(captions.value("fr"), QStringLiteral("français (fr)"));
        QCOMPARE(captions.value("zh-tw"),
                 QStringLiteral("chinois (Taïwan) — 中文（台灣） (zh-tw)"));
        QVERIFY2(captions.value("zh-hk").startsWith(QStringLiteral("chinois (R.A.S. chinoise de "
                                                                   "Hong Kong)")),
                 qPrintable(captions.value("zh-hk")));
        // A language ICU has no names in is named in French only.
        QCOMPARE(captions.value("ab"), QStringLiteral("abkhaze (ab)"));
        // With no French name either, the code itself is used as the name.
        QCOMPARE(captions.value("hne"), QStringLiteral("hne (hne)"));
        // The list is sorted by French collation of the French names, each pair checked in turn
        // below.
        QCOMPARE(languages.first().frenchName, QStringLiteral("abkhaze"));
        for (qsizetype i = 1; i < languages.size(); ++i)
            QVERIFY2(QCollator(QLocale(QLocale::French))
                             .compare(languages[i - 1].frenchName, languages[i].frenchName) <= 0,
                     qPrintable(languages[i].caption()));
        // Codes must match exactly: lowercase with a hyphen. "zh" alone, underscores, capitals,
        // comma lists and the empty code are not known.
        for (const char* code : {"pl", "zh-tw", "zh-hk", "und-zsye"})
            QVERIFY2(FaceFacts::isKnownLanguage(QString::fromUtf8(code)), code);
        for (const char* code : {"", "xx", "PL", "zh_TW", "zh", "pl,vi"})
            QVERIFY2(!FaceFacts::isKnownLanguage(QString::fromUtf8(code)), code);
    }

    // The command line agrees with fontconfig's own listing over the faces the rows are drawn
    // with: a face's characters, its languages, its spacing (where fontconfig gives none, the
    // PostScript table's flag that fontTools reads).
    void agreesWithFontconfig_data() {
        QTest::addColumn<QStringList>("arguments");
        // Each pattern is passed to fc-list as it stands; charset takes hexadecimal code points.
        // For spacing, fontconfig's 100 is mono and 90 is dual, and the faces of both are united.
        QTest::addColumn<QStringList>("patterns");
        // Also counts the faces the script finds with no fontconfig spacing but a fixed-pitch flag
        // in their PostScript table, as the program does.
        QTest::addColumn<bool>("declaredFixed");
        QTest::addColumn<TFontStyles>("style");
        const TFontStyles regular;
        QTest::newRow("characters")
            << QStringList{"--covers", "Aq"} << QStringList{":charset=41 71"} << false << regular;
        QTest::newRow("Greek characters")
            << QStringList{"--covers", "Ωλ"} << QStringList{":charset=3a9 3bb"} << false << regular;
        // The style picks the face whose coverage decides the row, through rowFace.
        QTest::newRow("characters, bold faces")
            << QStringList{"--covers", "Aq", "--bold"} << QStringList{":charset=41 71"} << false
            << TFontStyles(fsBold);
        QTest::newRow("beyond the Basic Multilingual Plane")
            << QStringList{"--covers", "😀"} << QStringList{":charset=1f600"} << false << regular;
        QTest::newRow("Polish") << QStringList{"--lang", "pl"} << QStringList{":lang=pl"} << false
                                << regular;
        QTest::newRow("Greek") << QStringList{"--lang", "el"} << QStringList{":lang=el"} << false
                               << regular;
        QTest::newRow("fixed width")
            << QStringList{"--mono"} << QStringList{":spacing=100", ":spacing=90"} << true
            << regular;
    }
    void agreesWithFontconfig() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, patterns);
        QFETCH(bool, declaredFixed);
        QFETCH(TFontStyles, style);
        // Faces are compared by file and index, the same pair rowFace gives for a row.
        QSet<FontFaceFile> faces;
        for (const QString& pattern : patterns)
            faces.unite(fontconfigFaces(pattern));
        if (declaredFixed) {
            QByteArray declared;
            QCOMPARE(runWithoutDisplay(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"), declaredFixedScript}, &declared),
                     0);
            // The built declaredFixed face has no spacing of its own, so the script must find at
            // least that one.
            QVERIFY(!facesOf(declared).isEmpty());
            faces.unite(facesOf(declared));
        }
        QStringList expected;
        // A row is expected when the face that draws it under the style is among fontconfig's
        // faces. A row with no face, like brackets, is never expected.
        for (const QString& entry : installedFontList())
            if (const std::optional<FontFaceFile> face = rowFace(entry, style);
                face && faces.contains({face->path, face->index}))
                expected.append(entry);
        // Each filter keeps some rows and leaves out others.
        QVERIFY(!expected.isEmpty());
        // Neither every row nor none: a filter that kept everything or nothing would make the
        // comparison pass without showing agreement.
        QVERIFY(expected.size() < installedFontList().size());
        const Listing listing = listFamilies(arguments);
        QCOMPARE(listing.exitCode, 0);
        QCOMPARE(listing.families, expected);
    }

    // Bad filters are refused, with the reason, before anything is printed.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("errors");
        QTest::newRow("an unknown language")
            << QStringList{"--lang", "pl,xx"}
            << QStringLiteral("glyphora: la langue « xx » est inconnue de fontconfig\n");
        QTest::newRow("a language in capitals")
            << QStringList{"--lang", "PL"}
            << QStringLiteral("glyphora: la langue « PL » est inconnue de fontconfig\n");
        QTest::newRow("an empty code")
            << QStringList{"--lang", "pl,,vi"}
            << QStringLiteral("glyphora: --lang attend des codes de langue séparés par des "
                              "virgules, sans code vide : « pl,,vi »\n");
        QTest::newRow("a comma at the end")
            << QStringList{"--lang", "pl,"}
            << QStringLiteral("glyphora: --lang attend des codes de langue séparés par des "
                              "virgules, sans code vide : « pl, »\n");
        // One row for each option that takes a value, named "an empty --lang" and so on, each
        // expecting the message for that option.
        for (const char* option : {"lang", "covers", "name"})
            QTest::addRow("an empty --%s", option)
                << QStringList{QStringLiteral("--%1").arg(option), QString()}
                << QStringLiteral("glyphora: la valeur de --%1 est vide\n").arg(option);
        QTest::newRow("with --specimen")
            << QStringList{"--specimen", "a.pdf"}
            << QStringLiteral("glyphora: --list et --specimen ne vont pas ensemble\n");
        QTest::newRow("with the sheet's text")
            << QStringList{"--text", "a"}
            << QStringLiteral("glyphora: --text règle la planche, que --list n'écrit pas\n");
        QTest::newRow("with the sheet's size")
            << QStringList{"--size", "12"}
            << QStringLiteral("glyphora: --size règle la planche, que --list n'écrit pas\n");
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        const Listing listing = listFamilies(arguments);
        // Every refusal exits with 2 and prints no family, and stderr must match the expected
        // message exactly.
        QCOMPARE(listing.exitCode, 2);
        QCOMPARE(listing.families, QStringList());
        QTEST(listing.errors, "errors");
    }
};

GLYPHORA_TEST_MAIN_WITH_FONTS(TestFamilyFilter, addTestFamilies)
#include "tst_familyfilter.moc"
