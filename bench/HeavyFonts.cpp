#include "HeavyFonts.h"

#include "Typing.h"

#include <QDir>

void addHeavyGlyphPoints(const QString& scaleFontsFolder, Figures& figures) {
    for (const HeavyFont& font : heavyFonts) {
        const QString file = QString::fromLatin1(font.file);
        figures.insert(QStringLiteral("points/") + file,
                       drawnOutlinePoints(
                           QDir(scaleFontsFolder).filePath(QStringLiteral("heavy/fonts/") + file),
                           U'P', font.pointSize));
    }
}

bool heavyFontsMeasured(const Figures& figures) {
    for (const HeavyFont& font : heavyFonts)
        if (figures.value(QStringLiteral("points/") + QString::fromLatin1(font.file)) == 0)
            return false;
    QStringList benchmarks{QStringLiteral("page/heavy"), QStringLiteral("page/held-heavy")};
    for (int size : typingSizes)
        benchmarks.append(QStringLiteral("type/heavy/%1").arg(size));
    for (const QString& benchmark : benchmarks) {
        const auto rows = figures.constFind(benchmark + QStringLiteral(":heavy_rows"));
        // A run that reported no heavy_rows is accepted; only a value present and different from
        // heavyFamilies (2) fails.
        if (rows != figures.constEnd() && *rows != heavyFamilies)
            return false;
    }
    return true;
}
