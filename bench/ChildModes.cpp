/*
 * Runs this program as a child of its own benchmarks, for measures that need a fresh process.
 * runChildMode dispatches on the first argument to one measure, which prints its figures as "name
 * value" lines on standard output and returns 0. Most modes first build the program windows, so
 * the process starts as the program does. The height check instead only installs the interface
 * fonts. runInChildMode starts this same executable again with the given arguments, and figuresOf
 * parses the printed lines back into a name-to-value table for the parent.
 */
#include "ChildModes.h"

#include "CharacterMapBench.h"
#include "Fonts.h"
#include "HeavyFonts.h"
#include "HeightCheck.h"
#include "Paging.h"
#include "Painting.h"
#include "Percentile.h"
#include "ProgramWindows.h"
#include "QtFontFaces.h"
#include "Screen.h"
#include "TableReads.h"
#include "Typing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

void printFigure(const char* name, double value) {
    // Printed with no decimals, so the parent reads back a whole number; 1234.7 becomes 1235.
    std::printf("%s %.0f\n", name, value);
}

void printFigure(const char* name, std::optional<double> value) {
    // An empty value prints nothing, which the parent takes as a figure that was not measured.
    if (value)
        printFigure(name, *value);
}

int runFirstFill() {
    // Building the windows performs the start-up fill, whose time the windows keep.
    const ProgramWindows windows;
    printFigure("fill_ns", double(windows.startupFillNanoseconds()));
    printFigure("families", double(Screen->Fonts.size()));
    return 0;
}

// The face Qt loads for each family of the list, as the fill at start-up measures them.
QList<FontFaceFile> listedFaces() {
    QList<FontFaceFile> faces;
    for (const QString& face : Screen->Fonts)
        if (const auto file = fontFaceQtLoads(fontFamilyFor(face), QFont::Normal, false))
            faces.append(*file);
    return faces;
}

// The same files' tables read the plainest way, first thing in a process like the fill.
int runTableReads() {
    // The windows are built first so the list is filled as in the fill's process; the timer covers
    // only the reads.
    const ProgramWindows windows;
    const QList<FontFaceFile> faces = listedFaces();
    QElapsedTimer timer;
    timer.start();
    const int tables = readMetricTables(faces);
    printFigure("reads_ns", double(timer.nsecsElapsed()));
    printFigure("files", double(faces.size()));
    printFigure("tables", tables);
    return 0;
}

int runPaint(const QString& how) {
    const ProgramWindows windows;
    const PaintFigures figures =
        measurePainting(windows.mainWindow(),
                        how == QLatin1String("naive") ? RowPainting::Naive : RowPainting::Program);
    printFigure("first_ns", double(figures.firstScreenNanoseconds));
    printFigure("first_rows", figures.firstScreenRows);
    printFigure("scroll_ns", double(figures.scrollNanoseconds));
    printFigure("scroll_rows", figures.scrolledRows);
    printFigure("back_ns", double(figures.scrollBackNanoseconds));
    printFigure("back_rows", figures.scrolledBackRows);
    return 0;
}

// How many rows of the list are the generated heavy families: a run meant to meet them that
// does not is no measure of them.
void printHeavyRows() {
    // filter keeps each row that contains the mark, so the count is of heavy family names in the
    // list.
    printFigure("heavy_rows", double(Screen->Fonts.filter(heavyFamilyMark).size()));
}

int runPaging(const QString& how, const QString& presses) {
    const ProgramWindows windows;
    const PagingFigures figures =
        measurePaging(windows.mainWindow(), how == QLatin1String("prepared"),
                      presses == QLatin1String("held") ? Presses::Held : Presses::WithPauses);
    printFigure("pages", double(figures.pageNanoseconds.size()));
    printFigure("page_median_ns", percentile(figures.pageNanoseconds, 0.5));
    printFigure("page_p95_ns", percentile(figures.pageNanoseconds, 0.95));
    // The quantile 1 is the longest page.
    printFigure("page_longest_ns", percentile(figures.pageNanoseconds, 1));
    printFigure("ui_pictures", figures.picturesDrawnWhenShown);
    printFigure("total_cpu_ns", double(figures.totalCpuNanoseconds));
    printFigure("peak_before", double(figures.peakBeforeBytes));
    printFigure("peak_after", double(figures.peakAfterBytes));
    printHeavyRows();
    return 0;
}

int runTyping(int size) {
    const ProgramWindows windows;
    const TypingFigures figures = measureTyping(windows.mainWindow(), size);
    // Letters and Enter presses are joined, so the longest key time covers both kinds.
    const QList<qint64> keys = figures.letterNanoseconds + figures.enterNanoseconds;
    printFigure("enter_median_ns", percentile(figures.enterNanoseconds, 0.5));
    printFigure("key_longest_ns", percentile(keys, 1));
    printFigure("ui_pictures", figures.picturesDrawnWhenShown);
    printHeavyRows();
    return 0;
}

int runFreeTypeFloor() {
    const ProgramWindows windows;
    int faces = 0;
    // faces is filled by freeTypeFloorNanoseconds with the number of faces it drew.
    const qint64 nanoseconds = freeTypeFloorNanoseconds(faces);
    printFigure("floor_ns", double(nanoseconds));
    printFigure("faces", faces);
    return 0;
}

// Pages enough to leave the first blocks' Latin and kana for the ideographs.
constexpr int characterMapPages = 60;

int runCharacterMap() {
    const ProgramWindows windows;
    const CharacterMapFigures figures =
        measureCharacterMap(windows.mainWindow(), characterMapPages);
    printFigure("first_ns", double(figures.firstScreenNanoseconds));
    printFigure("empty_window_ns", double(figures.emptyWindowNanoseconds));
    printFigure("characters", double(figures.characters));
    printFigure("pages", double(figures.pageNanoseconds.size()));
    printFigure("page_median_ns", percentile(figures.pageNanoseconds, 0.5));
    printFigure("page_p95_ns", percentile(figures.pageNanoseconds, 0.95));
    printFigure("reference_page_median_ns", percentile(figures.referencePageNanoseconds, 0.5));
    printFigure("reference_page_p95_ns", percentile(figures.referencePageNanoseconds, 0.95));
    return 0;
}

int runHeightCheck(int share, int shares) {
    installInterfaceFonts();
    const HeightComparison comparison = compareInstalledShare(share, shares);
    printFigure("compared", comparison.compared);
    printFigure("from_files", comparison.fromFontFiles);
    for (const QString& difference : comparison.differences)
        std::printf("%s%s\n", differenceTag, qPrintable(difference));
    return 0;
}

} // namespace

std::optional<int> runChildMode(const QStringList& arguments) {
    // value(1) gives an empty string when there is no argument, so a plain run matches no mode and
    // returns empty, and main goes on to the benchmarks.
    const QString mode = arguments.value(1);
    if (mode == ChildMode::firstFill)
        return runFirstFill();
    if (mode == ChildMode::tableReads)
        return runTableReads();
    // Modes that need more arguments are taken only when those arguments are present; otherwise no
    // mode matches. A size or share that is not a number reads as 0.
    if (arguments.size() >= 3 && mode == ChildMode::paint)
        return runPaint(arguments[2]);
    if (arguments.size() >= 3 && mode == ChildMode::page)
        return runPaging(arguments[2], arguments.value(3));
    if (arguments.size() >= 3 && mode == ChildMode::type)
        return runTyping(arguments[2].toInt());
    if (mode == ChildMode::freeTypeFloor)
        return runFreeTypeFloor();
    if (mode == ChildMode::characterMap)
        return runCharacterMap();
    if (arguments.size() >= 4 && mode == ChildMode::checkHeights)
        return runHeightCheck(arguments[2].toInt(), arguments[3].toInt());
    return {};
}

ChildRun runInChildMode(const QStringList& arguments, const QProcessEnvironment& environment) {
    // The extra environment is added to the system's own; the default empty one adds nothing.
    return runChild(QCoreApplication::applicationFilePath(), arguments, environment);
}

QHash<QString, double> figuresOf(const ChildRun& run) {
    QHash<QString, double> figures;
    // A line that does not split into exactly two fields, such as the empty one after the last
    // newline, is skipped. A later line with the same name replaces an earlier one, and a value
    // that is not a number reads as 0.
    for (const QByteArray& line : run.output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            figures.insert(QString::fromLatin1(fields[0]), fields[1].toDouble());
    }
    return figures;
}
