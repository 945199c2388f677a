#include "SpecimenCommand.h"

#include "Application.h"
#include "Exceptions.h"
#include "FamilyFile.h"
#include "Fonts.h"
#include "OutputFile.h"
#include "Screen.h"
#include "Specimen.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTranslator>
#include <cstdio>

namespace {

enum ExitCode { done = 0, writeFailed = 1, badArgument = 2 };

const QString defaultText = QStringLiteral("Portez ce vieux whisky au juge blond qui fume");
constexpr int smallestSize = 1;
constexpr int largestSize = 70;

// An argument the command line cannot take.
struct BadArgument {
    QString message;
};

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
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
    if (!parser.positionalArguments().isEmpty())
        throw BadArgument{
            QStringLiteral("argument inattendu : %1").arg(parser.positionalArguments().first())};
    if (!parser.isSet(QStringLiteral("specimen")))
        throw BadArgument{QStringLiteral("il manque --specimen <fichier>, que les autres "
                                         "options règlent")};
    SpecimenRequest request;
    request.path = parser.value(QStringLiteral("specimen"));
    if (request.path.isEmpty())
        throw BadArgument{QStringLiteral("le nom du fichier PDF est vide")};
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

int fail(ExitCode code, const QString& message) {
    print(stderr, QStringLiteral("glyphora: %1\n").arg(message));
    return code;
}

} // namespace

bool isCommandLineRun(int argc, char** argv) {
    QCommandLineParser parser;
    defineOptions(parser);
    parser.parse(argumentsOf(argc, argv));
    return !parser.optionNames().isEmpty();
}

int runCommandLine(int argc, char** argv) {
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
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(badArgument, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return done;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("glyphora %1\n").arg(QCoreApplication::applicationVersion()));
        return done;
    }
    SpecimenRequest request;
    try {
        request = readRequest(parser);
    } catch (const BadArgument& error) {
        return fail(badArgument, error.message);
    }
    try {
        OutputFile output(request.path, OutputFile::Waiting::mayWait);
        writeSpecimen(request.families, request.settings, output);
    } catch (const Exception& error) {
        return fail(writeFailed, error.message());
    }
    return done;
}
