/*
 * Loads Qt's French translation from Qt's own translations folder and installs it. The caller owns
 * the translator, which must outlive its installation.
 */
#include "FrenchQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstdio>

void installFrenchQtTexts(QTranslator& texts) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (texts.load(QStringLiteral("qtbase_fr"), folder))
        QCoreApplication::installTranslator(&texts);
    else
        std::fprintf(stderr, "Glyphora: Qt's French texts (qtbase_fr.qm) are not in %s\n",
                     qPrintable(folder));
}
