#include "SpecimenCommand.h"

#include "Exceptions.h"
#include "FaceDetails.h"
#include "FamilyFile.h"
#include "FamilyFilter.h"
#include "FontCatalogue.h"
#include "FontFileScan.h"
#include "Fonts.h"
#include "FrenchQtTexts.h"
#include "OpenedFonts.h"
#include "OutputFile.h"
#include "ProofSettings.h"
#include "Specimen.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

enum ExitCode { done = 0, writeFailed = 1, badArgument = 2 };

// The sheet's file name that stands for standard output.
const QString standardOutput = QStringLiteral("-");

const QString defaultText = QStringLiteral("Portez ce vieux whisky au juge blond qui fume");
constexpr int smallestSize = 1;
constexpr int largestSize = 70;

// An argument the command line cannot take.
struct BadArgument {
    QString message;
};

// Qt's own options, which Qt takes out of the arguments itself, with one dash or two: those of
// Qt 6.4's QGuiApplication, QApplication and X11 platform, as their documentation and the
// libraries have them.
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),       QStringLiteral("display"),
    QStringLiteral("geometry"),      QStringLiteral("title"),
    QStringLiteral("icon"),          QStringLiteral("name"),
    QStringLiteral("visual"),        QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
const QStringList qtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("testability"),
    QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("qdevel"),
    QStringLiteral("qdebug"),
};
// Options whose value follows an equals sign in the same argument.
const QStringList qtOptionPrefixes = {QStringLiteral("qmljsdebugger="), QStringLiteral("style="),
                                      QStringLiteral("stylesheet=")};

enum class QtOption { none, alone, withValue };

QtOption qtOptionOf(QStringView argument) {
    // With two dashes, --name is the filter on family names; X11's instance name keeps -name.
    if (!argument.startsWith(u'-') || argument == u"--name")
        return QtOption::none;
    const QStringView name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    if (qtOptionsWithValue.contains(name))
        return QtOption::withValue;
    const auto isPrefix = [&](const QString& prefix) { return name.startsWith(prefix); };
    if (qtFlags.contains(name) ||
        std::any_of(qtOptionPrefixes.begin(), qtOptionPrefixes.end(), isPrefix))
        return QtOption::alone;
    return QtOption::none;
}

// The program's name and the arguments that are not Qt's own.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QtOption option = i == 0 ? QtOption::none : qtOptionOf(argument);
        if (option == QtOption::none)
            arguments << argument;
        else if (option == QtOption::withValue)
            ++i; // its value, when there is one, goes with it
    }
    return arguments;
}

// Whether an argument that is not Qt's is one of ours, or an option unknown: not a font file or
// folder ("-" and whatever follows "--" are files).
bool isOption(QStringView argument) {
    return argument.startsWith(u'-') && argument != u"-";
}

const QString endOfOptions = QStringLiteral("--");

// The options, in French; words such as -platform are read as one option, not as letters.
void defineOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Montre un texte dans chaque police installée, ou dans celles des fichiers et dossiers de "
        "polices nommés (avec leurs sous-dossiers), sans les installer. Sans option, ouvre la "
        "fenêtre du programme, sur ces polices quand des fichiers sont nommés ; avec --specimen, "
        "écrit sans fenêtre la planche d'échantillons en PDF ; avec --list, écrit les familles "
        "que la liste montre, une par ligne ; avec --info, écrit les détails d'une famille. Les "
        "filtres (--covers, --lang, --mono, --name) ne gardent que les familles qui les passent "
        "tous, pour l'une comme pour l'autre."));
    parser.addPositionalArgument(
        QStringLiteral("polices"),
        QStringLiteral("Les fichiers et dossiers de polices dont les familles sont montrées au "
                       "lieu des polices installées."),
        QStringLiteral("[fichier|dossier...]"));
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide.")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QStringLiteral("Affiche la version du programme.")},
        {QStringLiteral("specimen"),
         QStringLiteral("Écrit la planche d'échantillons dans le fichier PDF <fichier>."),
         QStringLiteral("fichier")},
        {QStringLiteral("text"),
         QStringLiteral("Le texte des échantillons (par défaut : « %1 »).").arg(defaultText),
         QStringLiteral("texte")},
        {QStringLiteral("size"),
         QStringLiteral("La taille des échantillons en points, de %1 à %2 (par défaut : %3).")
             .arg(smallestSize)
             .arg(largestSize)
             .arg(SampleSettings().size),
         QStringLiteral("taille")},
        {QStringLiteral("waterfall"),
         QStringLiteral("Les échantillons en cascade, à chacune de ces tailles en points, de %1 "
                        "à %2, séparées par des virgules (par exemple 8,12,24,72), au lieu de "
                        "--size.")
             .arg(smallestWaterfallSize)
             .arg(largestWaterfallSize),
         QStringLiteral("tailles")},
        {QStringLiteral("features"),
         QStringLiteral("Les fonctionnalités OpenType des échantillons, séparées par des "
                        "virgules : liga ou +liga l'active, -calt la désactive, salt=2 choisit sa "
                        "variante 2. Une police ignore celles qu'elle n'a pas."),
         QStringLiteral("liste")},
        {QStringLiteral("axes"),
         QStringLiteral("Les axes des polices variables, séparés par des virgules, avec un point "
                        "décimal : wght=700,wdth=80. Une police ignore ceux qu'elle n'a pas."),
         QStringLiteral("liste")},
        {QStringLiteral("list"),
         QStringLiteral("Écrit sur la sortie standard les familles que la liste montre, une par "
                        "ligne, dans son ordre (« Default » est la police de l'interface).")},
        {QStringLiteral("info"),
         QStringLiteral("Écrit sur la sortie standard les détails de la police dont la liste "
                        "dessine la famille <famille> (sans tenir compte des majuscules), dans "
                        "le style de --bold et --italic, une "
                        "ligne « Clé : valeur » par détail : Famille, Style, Fichier, Index, "
                        "Format, Version, Concepteur, Fabricant, Copyright, Licence, Adresse de "
                        "la licence, Glyphes, Caractères, Langues, Fonctionnalités, Axes."),
         QStringLiteral("famille")},
        {QStringLiteral("covers"),
         QStringLiteral("Seules les familles dont la police dessine chaque caractère du texte, "
                        "blancs à part, sans l'aide d'une autre police."),
         QStringLiteral("texte")},
        {QStringLiteral("lang"),
         QStringLiteral("Seules les familles qui couvrent chacune de ces langues, codes de "
                        "fontconfig séparés par des virgules (pl,vi ou zh-tw)."),
         QStringLiteral("codes")},
        {QStringLiteral("mono"), QStringLiteral("Seules les familles à chasse fixe.")},
        {QStringLiteral("name"),
         QStringLiteral("Seules les familles dont le nom contient ce texte, sans tenir compte "
                        "des majuscules ni des accents."),
         QStringLiteral("partie")},
        {QStringLiteral("bold"),
         QStringLiteral("Échantillons en gras ; les filtres demandent à la police grasse.")},
        {QStringLiteral("italic"),
         QStringLiteral("Échantillons en italique ; les filtres demandent à la police "
                        "italique.")},
        {QStringLiteral("families"),
         QStringLiteral("Les familles à montrer, une par ligne, dans un fichier texte UTF-8 (par "
                        "défaut : toutes les familles installées, comme la liste les montre). Ne "
                        "va pas avec des fichiers de polices."),
         QStringLiteral("fichier")},
    });
}

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Each line of the message on a line of its own, after the program's name.
int fail(ExitCode code, const QString& message, const QString& usage = {}) {
    for (const QString& line : message.split(u'\n'))
        print(stderr, QStringLiteral("glyphora: %1\n").arg(line));
    print(stderr, usage);
    return code;
}

// An option's value, refused when empty.
QString nonEmptyValue(const QCommandLineParser& parser, const QString& option) {
    const QString value = parser.value(option);
    if (value.isEmpty())
        throw BadArgument{QStringLiteral("la valeur de --%1 est vide").arg(option)};
    return value;
}

// fontconfig's language codes separated by commas, each one known to fontconfig.
QStringList languageCodes(const QString& value) {
    const QStringList codes = value.split(u',');
    for (const QString& code : codes) {
        if (code.isEmpty())
            throw BadArgument{QStringLiteral("--lang attend des codes de langue séparés par des "
                                             "virgules, sans code vide : « %1 »")
                                  .arg(value)};
        if (!FaceFacts::isKnownLanguage(code))
            throw BadArgument{
                QStringLiteral("la langue « %1 » est inconnue de fontconfig").arg(code)};
    }
    return codes;
}

// Bold and italic, as the options set them: the samples' style, and the faces the filters ask.
TFontStyles styleOf(const QCommandLineParser& parser) {
    TFontStyles style;
    style.setFlag(fsBold, parser.isSet(QStringLiteral("bold")));
    style.setFlag(fsItalic, parser.isSet(QStringLiteral("italic")));
    return style;
}

// The filters the options set; the style, bold and italic as the samples'. Throws BadArgument.
FamilyFilter readFilter(const QCommandLineParser& parser) {
    FamilyFilter filter;
    if (parser.isSet(QStringLiteral("covers")))
        filter.sample = nonEmptyValue(parser, QStringLiteral("covers"));
    if (parser.isSet(QStringLiteral("lang")))
        filter.languages = languageCodes(nonEmptyValue(parser, QStringLiteral("lang")));
    if (parser.isSet(QStringLiteral("name")))
        filter.namePart = nonEmptyValue(parser, QStringLiteral("name"));
    filter.fixedWidthOnly = parser.isSet(QStringLiteral("mono"));
    filter.style = styleOf(parser);
    return filter;
}

// The argument that names a file or folder, as the user wrote it; empty for a file found in a
// folder.
QString argumentNaming(const QString& path, const QStringList& arguments) {
    const QFileInfo file(path);
    for (const QString& argument : arguments) {
        const QFileInfo named(argument);
        if (QDir::cleanPath(named.absoluteFilePath()) == QDir::cleanPath(file.absoluteFilePath()) ||
            (named.exists() && named.canonicalFilePath() == file.canonicalFilePath()))
            return argument;
    }
    return {};
}

// Reads the fonts of the files and folders named and shows them in place of the installed ones.
// A folder's font file that fails is named on standard error, and the others are read; a file or
// folder named that gives no face, or no face at all, throws BadArgument.
void showNamedFonts(const QStringList& paths) {
    FontFileScan scan = scanFontFiles(paths);
    QStringList refused;
    for (const FontFileProblem& problem : scan.problems) {
        const QString named = argumentNaming(problem.path, paths);
        const QString line =
            QStringLiteral("%1 : %2").arg(named.isEmpty() ? problem.path : named, problem.reason);
        if (named.isEmpty())
            print(stderr, QStringLiteral("glyphora: %1\n").arg(line));
        else
            refused.append(line);
    }
    if (!refused.isEmpty())
        throw BadArgument{refused.join(u'\n')};
    if (!showOpenedFonts(std::move(scan)))
        throw BadArgument{QStringLiteral("aucune police dans %1").arg(paths.join(u", "))};
}

// The font list: that of the fonts of the files and folders named, or the installed one. Throws
// BadArgument.
QStringList fontListOf(const QCommandLineParser& parser) {
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return installedFontList();
    showNamedFonts(paths);
    return openedFontList();
}

// The families the list would show: those of the families file, or those of the font list, that
// pass the filters. Throws BadArgument.
QStringList listedFamilies(const QCommandLineParser& parser) {
    const FamilyFilter filter = readFilter(parser);
    if (parser.isSet(QStringLiteral("families")) && !parser.positionalArguments().isEmpty())
        throw BadArgument{QStringLiteral("--families ne va pas avec des fichiers ou des dossiers "
                                         "de polices, qui donnent eux-mêmes les familles")};
    QStringList families;
    try {
        families = parser.isSet(QStringLiteral("families"))
                       ? readFamilyFile(parser.value(QStringLiteral("families")))
                       : fontListOf(parser);
    } catch (const Exception& error) {
        throw BadArgument{error.message()};
    }
    if (filter.isEmpty())
        return families;
    const QList<bool> passing = installedFaceFacts()->passing(families, filter);
    QStringList passed;
    for (qsizetype i = 0; i < families.size(); ++i)
        if (passing[i])
            passed.append(families[i]);
    return passed;
}

// What --list writes, from the parsed options; throws BadArgument.
QString readListing(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("specimen")))
        throw BadArgument{QStringLiteral("--list et --specimen ne vont pas ensemble")};
    for (const QString& sheetOnly :
         {QStringLiteral("text"), QStringLiteral("size"), QStringLiteral("waterfall"),
          QStringLiteral("features"), QStringLiteral("axes")})
        if (parser.isSet(sheetOnly))
            throw BadArgument{
                QStringLiteral("--%1 règle la planche, que --list n'écrit pas").arg(sheetOnly)};
    QString listing;
    for (const QString& family : listedFamilies(parser))
        listing += family + u'\n';
    return listing;
}

// The font list's entry of a family name, matched as the list matches names: ignoring letter
// case.
QString listedFamily(const QString& name, const QCommandLineParser& parser) {
    for (const QString& entry : fontListOf(parser))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    throw BadArgument{parser.positionalArguments().isEmpty()
                          ? QStringLiteral("la famille « %1 » n'est pas installée").arg(name)
                          : QStringLiteral("la famille « %1 » n'est dans aucun des fichiers de "
                                           "polices nommés")
                                .arg(name)};
}

// What --info writes, from the parsed options; throws BadArgument.
QString readInfo(const QCommandLineParser& parser) {
    for (const QString& other : parser.optionNames())
        if (other != u"info" && other != u"bold" && other != u"italic")
            throw BadArgument{QStringLiteral("--info ne va pas avec --%1").arg(other)};
    const QString family = listedFamily(nonEmptyValue(parser, QStringLiteral("info")), parser);
    const std::optional<FontFaceFile> face = rowFace(family, styleOf(parser));
    if (!face)
        throw BadArgument{
            QStringLiteral("la famille « %1 » n'est dessinée par aucun fichier de police")
                .arg(family)};
    return detailLines(readFaceDetails(*face, family));
}

// An option's value read by one of the proof's parsers; throws BadArgument with its reason.
template <typename Parse>
auto parsedValue(const QCommandLineParser& parser, const QString& option, Parse parse) {
    QString error;
    const auto parsed = parse(nonEmptyValue(parser, option), &error);
    if (!parsed)
        throw BadArgument{QStringLiteral("--%1 : %2").arg(option, error)};
    return *parsed;
}

// The waterfall's sizes, the features and the axes the options set; throws BadArgument.
ProofSettings readProof(const QCommandLineParser& parser) {
    ProofSettings proof;
    if (parser.isSet(QStringLiteral("waterfall"))) {
        if (parser.isSet(QStringLiteral("size")))
            throw BadArgument{QStringLiteral("--waterfall et --size ne vont pas ensemble : "
                                             "--waterfall donne les tailles")};
        proof.sizes = parsedValue(parser, QStringLiteral("waterfall"), parseWaterfallSizes);
    }
    if (parser.isSet(QStringLiteral("features")))
        proof.features = parsedValue(parser, QStringLiteral("features"), parseFeatures);
    if (parser.isSet(QStringLiteral("axes")))
        proof.axes = parsedValue(parser, QStringLiteral("axes"), parseAxes);
    return proof;
}

// What the sheet is to hold, from the parsed options; throws BadArgument.
struct SpecimenRequest {
    QString path;
    QStringList families;
    SampleSettings settings;
};

SpecimenRequest readRequest(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("specimen")))
        throw BadArgument{QStringLiteral("il manque --specimen <fichier> ou --list, que les "
                                         "autres options règlent")};
    SpecimenRequest request;
    request.path = parser.value(QStringLiteral("specimen"));
    if (request.path.isEmpty())
        throw BadArgument{QStringLiteral("le nom du fichier PDF est vide")};
    if (request.path == standardOutput && isatty(STDOUT_FILENO))
        throw BadArgument{QStringLiteral("« --specimen - » écrit la planche sur la sortie "
                                         "standard, qui est un terminal : redirigez-la vers un "
                                         "fichier ou un programme")};
    request.settings.text =
        parser.isSet(QStringLiteral("text")) ? parser.value(QStringLiteral("text")) : defaultText;
    if (parser.isSet(QStringLiteral("size"))) {
        bool number = false;
        const QString size = parser.value(QStringLiteral("size"));
        request.settings.size = size.toInt(&number);
        if (!number || request.settings.size < smallestSize || request.settings.size > largestSize)
            throw BadArgument{QStringLiteral("la taille doit être un nombre entier de %1 à %2, "
                                             "pas « %3 »")
                                  .arg(smallestSize)
                                  .arg(largestSize)
                                  .arg(size)};
    }
    request.settings.style = styleOf(parser);
    request.settings.proof = readProof(parser);
    request.families = listedFamilies(parser);
    return request;
}

} // namespace

bool isCommandLineRun(int argc, char** argv) {
    const QStringList arguments = argumentsOf(argc, argv).mid(1);
    return std::any_of(arguments.begin(),
                       std::find(arguments.begin(), arguments.end(), endOfOptions), isOption);
}

QStringList fontPathsToOpen(int argc, char** argv) {
    if (isCommandLineRun(argc, argv))
        return {};
    QStringList paths = argumentsOf(argc, argv).mid(1);
    paths.removeOne(endOfOptions);
    return paths;
}

int runCommandLine(int argc, char** argv) {
    // Read before Qt takes its own options out of argv.
    const QStringList arguments = argumentsOf(argc, argv);
    // No window is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("glyphora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLYPHORA_VERSION));
    QTranslator qtTexts;
    installFrenchQtTexts(qtTexts);
    installInterfaceFonts();

    QCommandLineParser parser;
    defineOptions(parser);
    // An argument it does not understand gets the usage too.
    if (!parser.parse(arguments))
        return fail(badArgument, parser.errorText(), parser.helpText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return done;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("glyphora %1\n").arg(QCoreApplication::applicationVersion()));
        return done;
    }
    if (parser.isSet(QStringLiteral("info"))) {
        try {
            print(stdout, readInfo(parser));
        } catch (const BadArgument& error) {
            return fail(badArgument, error.message);
        }
        return done;
    }
    if (parser.isSet(QStringLiteral("list"))) {
        try {
            print(stdout, readListing(parser));
        } catch (const BadArgument& error) {
            return fail(badArgument, error.message);
        }
        return done;
    }
    SpecimenRequest request;
    try {
        request = readRequest(parser);
    } catch (const BadArgument& error) {
        return fail(badArgument, error.message);
    }
    try {
        std::optional<OutputFile> output;
        if (request.path == standardOutput)
            output.emplace(OutputFile::StandardOutput());
        else
            output.emplace(request.path, OutputFile::Waiting::mayWait);
        writeSpecimen(request.families, request.settings, *output);
    } catch (const Exception& error) {
        return fail(writeFailed, error.message());
    }
    return done;
}
