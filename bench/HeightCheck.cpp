#include "HeightCheck.h"

#include "Fonts.h"

#include <QFontMetrics>

HeightComparison compareLineHeights(const QStringList& faces, const QList<int>& sizes) {
    HeightComparison comparison;
    const TFontStyles styles[] = {{}, fsBold, fsItalic, fsBold | fsItalic};
    for (const QString& face : faces)
        for (int size : sizes)
            for (TFontStyles style : styles) {
                const int program = fontLineHeight(face, size, style);
                const int qt = QFontMetrics(makeFont(face, size, style)).height();
                ++comparison.compared;
                if (fontFileLineHeight(face, size, style))
                    ++comparison.fromFontFiles;
                if (program != qt)
                    comparison.differences.append(
                        QStringLiteral("%1, %2 pt, style %3: %4 instead of %5")
                            .arg(face)
                            .arg(size)
                            .arg(int(style))
                            .arg(program)
                            .arg(qt));
            }
    return comparison;
}
