#pragma once

// What poppler's tools read of a PDF sheet, for the tests to compare with what was drawn.

#include "RunProgram.h"

#include <QRegularExpression>
#include <QStringList>

// The sheet's text as pdftotext reads it, in the order it is drawn: on each page the footer, then
// each block's name line and its sample.
inline QStringList textOf(const QString& pdf) {
    QByteArray text;
    if (run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")},
            &text) != 0)
        return {};
    return QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("[\n\f]")),
                                         Qt::SkipEmptyParts);
}

// The names of the fonts the sheet embeds, without the tag that marks a font's subset
// ("ABCDEF+").
inline QStringList fontsOf(const QString& pdf) {
    QByteArray listing;
    if (run(QStringLiteral("pdffonts"), {pdf}, &listing) != 0)
        return {};
    static const QRegularExpression subsetTag(QStringLiteral("^[A-Z]{6}\\+"));
    QStringList fonts;
    for (const QString& line : QString::fromUtf8(listing).split(u'\n').mid(2))
        if (!line.isEmpty())
            fonts.append(line.section(u' ', 0, 0).remove(subsetTag));
    return fonts;
}
