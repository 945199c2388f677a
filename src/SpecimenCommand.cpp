#include "SpecimenCommand.h"

#include "Exceptions.h"
#include "FamilyFile.h"
#include "FontCatalogue.h"
#include "Fonts.h"
#include "FrenchQtTexts.h"
#include "OutputFile.h"
#include "Specimen.h"

#include <QCommandLineParser>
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
    if (!argument.startsWith(u'-'))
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

// The options, in French; words such as -platform are read as one option, not as letters.
void defineOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Montre un texte dans chaque police installée. Sans option, ouvre la "
                       "fenêtre du programme ; avec --specimen, écrit sans fenêtre la planche "
                       "d'échantillons en PDF."));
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
        {QStringLiteral("bold"), QStringLiteral("Échantillons en gras.")},
        {QStringLiteral("italic"), QStringLiteral("Échantillons en italique.")},
        {QStringLiteral("families"),
         QStringLiteral("Les familles à montrer, une par ligne, dans un fichier texte UTF-8 (par "
                        "défaut : toutes les familles installées, comme la liste les montre)."),
         QStringLiteral("fichier")},
    });
}

// What the sheet is to hold, from the parsed options; throws BadArgument.
struct SpecimenRequest {
    QString path;
    QStringList families;
    SampleSettings settings;
};

SpecimenRequest readRequest(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("specimen")))
        throw BadArgument{QStringLiteral("il manque --specimen <fichier>, que les autres "
                                         "options règlent")};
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
    request.settings.style.setFlag(fsBold, parser.isSet(QStringLiteral("bold")));
    request.settings.style.setFlag(fsItalic, parser.isSet(QStringLiteral("italic")));
    try {
        request.families = parser.isSet(QStringLiteral("families"))
                               ? readFamilyFile(parser.value(QStringLiteral("families")))
                               : installedFontList();
    } catch (const Exception& error) {
        throw BadArgument{error.message()};
    }
    return request;
}

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int fail(ExitCode code, const QString& message, const QString& usage = {}) {
    print(stderr, QStringLiteral("glyphora: %1\n%2").arg(message, usage));
    return code;
}

} // namespace

bool isCommandLineRun(int argc, char** argv) {
    return argumentsOf(argc, argv).size() > 1;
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
    if (!parser.positionalArguments().isEmpty())
        return fail(
            badArgument,
            QStringLiteral("argument inattendu : %1").arg(parser.positionalArguments().first()),
            parser.helpText());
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
