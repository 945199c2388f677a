/*
 * Compares the program's line height for each face, size and style with QFontMetrics::height(). It
 * also splits the check of every installed family among child processes. checkHeightsOnThisMachine
 * starts two children side by side through runInChildMode, passing each its share and the number
 * of shares. It then adds up their "compared" and "from_files" figures and collects the difference
 * lines that start with differenceTag.
 */
#include "HeightCheck.h"

#include "ChildModes.h"
#include "Fonts.h"
#include "Screen.h"

#include <QFontMetrics>
#include <future>
#include <vector>

namespace {

const QList<int> checkedSizes{1, 8, 12, 30, 70};

} // namespace

HeightComparison compareLineHeights(const QStringList& faces, const QList<int>& sizes) {
    HeightComparison comparison;
    // The four styles mean each face and size counts four times: 3 faces at 5 sizes make 60
    // comparisons.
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

HeightComparison compareInstalledShare(int share, int shares) {
    const QStringList faces = installedFontList();
    QStringList mine;
    // Stepping by shares splits the list with no overlap: with 2 shares, share 0 takes families 0,
    // 2, 4… and share 1 takes 1, 3, 5…
    for (qsizetype i = share; i < faces.size(); i += shares)
        mine.append(faces[i]);
    return compareLineHeights(mine, checkedSizes);
}

HeightComparison checkHeightsOnThisMachine() {
    constexpr int shares = 2;
    std::vector<std::future<ChildRun>> runs;
    for (int share = 0; share < shares; ++share)
        runs.push_back(std::async(std::launch::async, [share] {
            return runInChildMode(
                {ChildMode::checkHeights, QString::number(share), QString::number(shares)});
        }));
    const QByteArray tag(differenceTag);
    HeightComparison total;
    for (auto& pending : runs) {
        const ChildRun run = pending.get();
        const QHash<QString, double> figures = figuresOf(run);
        // A figure a child did not print reads as 0, the QHash::value default.
        total.compared += int(figures.value(QStringLiteral("compared")));
        total.fromFontFiles += int(figures.value(QStringLiteral("from_files")));
        for (const QByteArray& line : run.output.split('\n'))
            if (line.startsWith(tag))
                total.differences.append(QString::fromUtf8(line.mid(tag.size())));
        // A failed child adds one line to the differences, so the failure shows even when it
        // printed none. Whatever figures it did print are still added.
        if (!run.succeeded)
            total.differences.append(QStringLiteral("(a checking process failed)"));
    }
    return total;
}

void addHeightFigures(const HeightComparison& comparison, Figures& figures) {
    figures.insert(QStringLiteral("heights/compared"), comparison.compared);
    figures.insert(QStringLiteral("heights/from_files"), comparison.fromFontFiles);
    figures.insert(QStringLiteral("heights/differences"), double(comparison.differences.size()));
}
