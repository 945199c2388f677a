// Glyphora's benchmarks, side by side with their references, all measured in one run and printed
// as one table (ReportLines.cpp); or, given a child mode, one measure of a fresh process.
#include "Benchmarks.h"
#include "ChildModes.h"
#include "HeavyFonts.h"
#include "HeightCheck.h"
#include "Options.h"
#include "ProgramWindows.h"
#include "ReportLines.h"
#include "ResultCollector.h"
#include "Screen.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (const std::optional<int> exitCode = runChildMode(QCoreApplication::arguments()))
        return *exitCode;

    const Options options = readOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    ProgramWindows windows;
    registerBenchmarks(options, windows);
    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);

    Figures figures = results.figures();
    figures.insert(QStringLiteral("families/installed"), double(Screen->Fonts.size()));
    if (!options.scaleFontsFolder.isEmpty())
        addHeavyGlyphPoints(options.scaleFontsFolder, figures);
    HeightComparison check;
    if (options.checkHeights) {
        check = checkHeightsOnThisMachine();
        addHeightFigures(check, figures);
    }
    printReport(reportLines(), figures);
    for (const QString& difference : check.differences)
        std::printf("difference: %s\n", qPrintable(difference));
    // Timing goals depend on how busy the machine is and only show in the table; a height unlike
    // Qt's is a fault of the program, and fails the run.
    if (options.checkHeights && (!check.differences.isEmpty() || check.compared == 0)) {
        std::fprintf(stderr, "glyphora_bench: the row heights are not all Qt's\n");
        return 1;
    }
    // So does a heavy font that FreeType does not draw, or that the runs meant to meet it missed.
    if (!options.scaleFontsFolder.isEmpty() && !heavyFontsMeasured(figures)) {
        std::fprintf(stderr, "glyphora_bench: the heavy fonts were not measured\n");
        return 1;
    }
    return 0;
}
