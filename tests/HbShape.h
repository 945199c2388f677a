#pragma once

#include "RunProgram.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

// The glyphs HarfBuzz's own shaper (hb-shape) gives for a text in a face of a file, with features
// in its own syntax ("-calt,ss01"); nothing when it fails.
inline QList<uint> hbShapeGlyphs(const QString& file, int index, const QString& features,
                                 const QString& text) {
    QByteArray output;
    QStringList arguments{QStringLiteral("--no-glyph-names"), QStringLiteral("--no-positions"),
                          QStringLiteral("--no-clusters"),
                          QStringLiteral("--face-index=%1").arg(index & 0xFFFF)};
    if (!features.isEmpty())
        arguments << QStringLiteral("--features=%1").arg(features);
    arguments << file << QStringLiteral("--") << text;
    if (run(QStringLiteral("hb-shape"), arguments, &output) != 0)
        return {};
    QList<uint> glyphs;
    for (const QString& glyph : QString::fromUtf8(output)
                                    .remove(QRegularExpression(QStringLiteral("[\\[\\]\\s]")))
                                    .split(u'|'))
        glyphs.append(glyph.toUInt());
    return glyphs;
}
