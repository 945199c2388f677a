#pragma once

// Fonts the tests make with fontTools under family names of their own, never installed: every
// letter and digit a bar of the given width (in units of an em of 1000), so that two fonts of one
// family name draw different ink.

#include "RunProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

struct MadeFont {
    QString path;
    QString family;
    QString style = QStringLiteral("Regular");
    int barWidth = 300;
};

namespace made_fonts_detail {

inline void runScript(const QString& collection, const QList<MadeFont>& fonts) {
    QStringList arguments{QStringLiteral(GLYPHORA_MAKE_FONTS_SCRIPT), collection};
    for (const MadeFont& font : fonts) {
        if (!font.path.isEmpty())
            QDir().mkpath(QFileInfo(font.path).absolutePath());
        arguments << font.path << font.family << font.style << QString::number(font.barWidth);
    }
    if (run(QStringLiteral("/usr/bin/python3"), arguments) != 0)
        qFatal("python3-fonttools could not make the test fonts");
}

} // namespace made_fonts_detail

// Writes each font into its own file.
inline void makeFonts(const QList<MadeFont>& fonts) {
    made_fonts_detail::runScript(QStringLiteral("-"), fonts);
}

// Writes the fonts together into one collection file (their own paths are not written).
inline void makeCollection(const QString& path, const QList<MadeFont>& fonts) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    made_fonts_detail::runScript(path, fonts);
}
