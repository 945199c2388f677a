#pragma once

// The main() of a test that installs fonts of its own, as QTEST_MAIN is of the others.

#include "TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// Fills the fonts' folder and returns what fontconfig is to be told of it: the elements of a
// configuration (folders, included configurations, fonts accepted or refused).
using FontFolderPreparation = QString (*)(const QTemporaryDir& folder);

// Writes the configuration into the folder, with a cache of its own there, and points fontconfig
// at it.
inline void useFontConfiguration(const QTemporaryDir& folder, const QString& elements) {
    const QString configuration =
        QStringLiteral("<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n<cachedir>%1</cachedir>\n%2</fontconfig>\n")
            .arg(folder.filePath(QStringLiteral("cache")).toHtmlEscaped(), elements);
    const QString path = folder.filePath(QStringLiteral("fonts.conf"));
    writeFile(path, configuration.toUtf8());
    qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
}

// fontconfig reads its configuration once, when the application first asks for fonts: the folder
// is prepared before the application is made, and kept until the tests have run.
template <class Test> int runWithFontFolder(int argc, char** argv, FontFolderPreparation prepare) {
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot create the test font folder");
    useFontConfiguration(folder, prepare(folder));
    QApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define GLYPHORA_TEST_MAIN_WITH_FONTS(Test, prepare)                                               \
    int main(int argc, char** argv) {                                                              \
        return runWithFontFolder<Test>(argc, argv, prepare);                                       \
    }
