// Glyphora's benchmarks, side by side with their references, all measured in one run and printed
// as one table. Measures that need a fresh process (a first fill, a first paint, a start-up) run
// this program again in one of its child modes, or the start-up programs built beside it.
#include "ChildProcess.h"
#include "Fontlist.h"
#include "Fonts.h"
#include "HeightCheck.h"
#include "Paging.h"
#include "Painting.h"
#include "ProgramWindows.h"
#include "QtFontFaces.h"
#include "ResultTable.h"
#include "Screen.h"
#include "SpecimenBench.h"
#include "TableReads.h"
#include "Typing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <future>

namespace {

constexpr int startupSize = 30;
const QList<int> checkedSizes{1, 8, 12, 30, 70};
const QList<int> scaledFamilyCounts{1000, 2000, 5000, 20000};

const QString firstFillMode = QStringLiteral("first-fill");
const QString tableReadsMode = QStringLiteral("table-reads");
const QString paintMode = QStringLiteral("paint");
const QString checkMode = QStringLiteral("check-heights");
const QString pageMode = QStringLiteral("page");
const QString typeMode = QStringLiteral("type");
const QString freeTypeFloorMode = QStringLiteral("freetype-floor");

QString scaleFontsFolder;

// The generated heavy families (make_font_families.py): their names hold this mark. Each has
// glyphs of as many points as FreeType draws at the size it is measured at.
const QString heavyFamilyMark = QStringLiteral("Glyphora Heavy");
struct HeavyFont {
    const char* file;
    int pointSize;
};
// Typing is measured at the size the program starts with and at the largest.
const QList<int> typingSizes{30, 70};
const HeavyFont heavyFonts[] = {{"AaGlyphoraHeavy-30000.otf", 30},
                                {"GlyphoraHeavy-18000.otf", pagingSize}};
constexpr int heavyFamilies = int(std::size(heavyFonts));

// ---- Child modes: each prints "name value" lines on standard output.

void printFigure(const char* name, double value) {
    std::printf("%s %.0f\n", name, value);
}

int runFirstFill() {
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

// The value below which a share of the values lie (0.5: the median).
qint64 percentile(QList<qint64> values, double share) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qMin(values.size() - 1, qsizetype(share * double(values.size())))];
}

// How many rows of the list are the generated heavy families: a run meant to meet them that
// does not is no measure of them.
void printHeavyRows() {
    printFigure("heavy_rows", double(Screen->Fonts.filter(heavyFamilyMark).size()));
}

int runPaging(const QString& how, const QString& presses) {
    const ProgramWindows windows;
    const PagingFigures figures =
        measurePaging(windows.mainWindow(), how == QLatin1String("prepared"),
                      presses == QLatin1String("held") ? Presses::Held : Presses::WithPauses);
    printFigure("pages", double(figures.pageNanoseconds.size()));
    printFigure("page_median_ns", double(percentile(figures.pageNanoseconds, 0.5)));
    printFigure("page_p95_ns", double(percentile(figures.pageNanoseconds, 0.95)));
    printFigure("page_longest_ns", double(percentile(figures.pageNanoseconds, 1)));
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
    const QList<qint64> keys = figures.letterNanoseconds + figures.enterNanoseconds;
    printFigure("enter_median_ns", double(percentile(figures.enterNanoseconds, 0.5)));
    printFigure("key_longest_ns", double(percentile(keys, 1)));
    printFigure("ui_pictures", figures.picturesDrawnWhenShown);
    printHeavyRows();
    return 0;
}

int runFreeTypeFloor() {
    const ProgramWindows windows;
    int faces = 0;
    const qint64 nanoseconds = freeTypeFloorNanoseconds(faces);
    printFigure("floor_ns", double(nanoseconds));
    printFigure("faces", faces);
    return 0;
}

int runHeightCheck(int share, int shares) {
    installInterfaceFonts();
    const QStringList faces = installedFontList();
    QStringList mine;
    for (qsizetype i = share; i < faces.size(); i += shares)
        mine.append(faces[i]);
    const HeightComparison comparison = compareLineHeights(mine, checkedSizes);
    printFigure("compared", comparison.compared);
    printFigure("from_files", comparison.fromFontFiles);
    for (const QString& difference : comparison.differences)
        std::printf("difference %s\n", qPrintable(difference));
    return 0;
}

// ---- Children as the parent sees them.

QHash<QString, double> figuresOf(const ChildRun& run) {
    QHash<QString, double> figures;
    for (const QByteArray& line : run.output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            figures.insert(QString::fromLatin1(fields[0]), fields[1].toDouble());
    }
    return figures;
}

ChildRun runThisInMode(const QStringList& arguments, const QProcessEnvironment& environment = {}) {
    return runChild(QCoreApplication::applicationFilePath(), arguments, environment);
}

// A benchmark that failed to measure is left out of the table rather than shown as zero.
bool checkChild(benchmark::State& state, const ChildRun& run) {
    if (!run.succeeded)
        state.SkipWithError("the measured process failed");
    return run.succeeded;
}

// Paging runs in full screen on a screen of 1280 x 1024, as on the machine the goals were set on.
QProcessEnvironment fullScreenEnvironment() {
    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("QT_QPA_PLATFORM"),
        QStringLiteral("offscreen:configfile=" GLYPHORA_SOURCE_DIR "/bench/fullscreen.json"));
    return environment;
}

// The system's fonts and the generated heavy families.
QProcessEnvironment withHeavyFonts(QProcessEnvironment environment) {
    environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                       QDir(scaleFontsFolder).filePath(QStringLiteral("heavy/fonts.conf")));
    return environment;
}

// A child run of a mode whose figures are all kept as counters, its CPU time or a figure of its
// own as the iteration's time.
void inChild(benchmark::State& state, const QStringList& arguments,
             const QProcessEnvironment& environment, const char* timeFigure) {
    for (auto _ : state) {
        const ChildRun run = runThisInMode(arguments, environment);
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        state.SetIterationTime(timeFigure ? figures.value(QString::fromLatin1(timeFigure)) / 1e9
                                          : run.cpuSeconds);
        for (auto figure = figures.cbegin(); figure != figures.cend(); ++figure)
            state.counters[figure.key().toStdString()] = figure.value();
    }
}

void paging(benchmark::State& state, const QStringList& arguments, bool heavy) {
    const QProcessEnvironment environment = fullScreenEnvironment();
    inChild(state, QStringList{pageMode} + arguments,
            heavy ? withHeavyFonts(environment) : environment, "total_cpu_ns");
}

void typing(benchmark::State& state, bool heavy) {
    const QProcessEnvironment environment = fullScreenEnvironment();
    inChild(state, {typeMode, QString::number(state.range(0))},
            heavy ? withHeavyFonts(environment) : environment, nullptr);
}

void freeTypeFloor(benchmark::State& state) {
    for (auto _ : state) {
        const ChildRun run = runThisInMode({freeTypeFloorMode}, fullScreenEnvironment());
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        state.SetIterationTime(figures.value(QStringLiteral("floor_ns")) / 1e9);
        state.counters["faces"] = figures.value(QStringLiteral("faces"));
    }
}

// ---- In-process state shared by the benchmarks.

// The parent's own copy of the program's windows, created before the benchmarks run.
ProgramWindows* parentWindows = nullptr;

ProgramWindows& programWindows() {
    return *parentWindows;
}

// Each refill or naive fill measures at a size that nothing has measured before in the process.
int unusedSize() {
    static int next = startupSize + 1;
    return next++;
}

void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// ---- The benchmarks.

void naiveFill(benchmark::State& state) {
    for (auto _ : state) {
        const int size = unusedSize();
        int total = 0;
        for (const QString& face : Screen->Fonts)
            total += QFontMetrics(makeFont(face, size, {})).height();
        benchmark::DoNotOptimize(total);
    }
}

void refillAfterSizeChange(benchmark::State& state) {
    TFormprincipal& window = programWindows().mainWindow();
    if (!window.isVisible()) {
        window.show();
        while (!window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (auto _ : state) {
        window.TrackBarTaille->setValue(unusedSize());
        settle();
        QElapsedTimer timer;
        timer.start();
        window.ButtonvisualiserClick();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        settle();
    }
}

// Each fill runs right after a plain read of the same files' tables, which gives the floor it is
// compared with: the kernel lets unused pages of the page cache go within seconds here, and the
// read brings the files back into it for both.
void fillAfterReads(benchmark::State& state, const QProcessEnvironment& environment) {
    for (auto _ : state) {
        const ChildRun reads = runThisInMode({tableReadsMode}, environment);
        const ChildRun fill = runThisInMode({firstFillMode}, environment);
        if (!checkChild(state, reads) || !checkChild(state, fill))
            return;
        const QHash<QString, double> figures = figuresOf(fill);
        state.SetIterationTime(figures.value(QStringLiteral("fill_ns")) / 1e9);
        state.counters["families"] = figures.value(QStringLiteral("families"));
        state.counters["reads_ns"] = figuresOf(reads).value(QStringLiteral("reads_ns"));
    }
}

void startupFill(benchmark::State& state) {
    fillAfterReads(state, {});
}

// The generated sets are seen through their own fontconfig configuration.
void scaledFill(benchmark::State& state) {
    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("FONTCONFIG_FILE"),
        QDir(scaleFontsFolder)
            .filePath(QString::number(state.range(0)) + QStringLiteral("/fonts.conf")));
    fillAfterReads(state, environment);
}

void painting(benchmark::State& state, const QString& how) {
    for (auto _ : state) {
        const ChildRun run = runThisInMode({paintMode, how});
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        state.SetIterationTime(figures.value(QStringLiteral("first_ns")) / 1e9);
        for (const char* name :
             {"first_ns", "first_rows", "scroll_ns", "scroll_rows", "back_ns", "back_rows"})
            state.counters[name] = figures.value(QString::fromLatin1(name));
    }
}

void startup(benchmark::State& state, const QString& program) {
    for (auto _ : state) {
        const ChildRun run = runChild(program, {}, {}, QStringLiteral(GLYPHORA_SOURCE_DIR));
        if (!checkChild(state, run))
            return;
        state.SetIterationTime(run.cpuSeconds);
        state.counters["peak_bytes"] = double(run.peakResidentBytes);
    }
}

// Fills are short, and this kind of machine varies by some tens of per cent from one process to
// the next: their medians are taken over more runs.
constexpr int fillRepetitions = 9;

void registerBenchmarks() {
    benchmark::RegisterBenchmark("fill/startup", startupFill)
        ->Iterations(1)
        ->Repetitions(fillRepetitions)
        ->UseManualTime();
    benchmark::RegisterBenchmark("fill/naive", naiveFill)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("fill/size-change", refillAfterSizeChange)
        ->Iterations(1)
        ->Repetitions(9)
        ->UseManualTime();
    if (!scaleFontsFolder.isEmpty()) {
        auto* scaled = benchmark::RegisterBenchmark("fill/generated", scaledFill);
        for (int count : scaledFamilyCounts)
            scaled->Arg(count);
        scaled->Iterations(1)->Repetitions(fillRepetitions)->UseManualTime();
    }
    for (const char* how : {"program", "naive"})
        benchmark::RegisterBenchmark((std::string("paint/") + how).c_str(), painting,
                                     QString::fromLatin1(how))
            ->Iterations(1)
            ->UseManualTime();
    const auto registerPaging = [](const char* name, const QStringList& arguments, bool heavy) {
        benchmark::RegisterBenchmark(name, paging, arguments, heavy)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime();
    };
    registerPaging("page/prepared", {QStringLiteral("prepared")}, false);
    registerPaging("page/painted", {QStringLiteral("painted")}, false);
    registerPaging("page/held", {QStringLiteral("prepared"), QStringLiteral("held")}, false);
    const auto registerTyping = [](const char* name, bool heavy) {
        auto* registered = benchmark::RegisterBenchmark(name, typing, heavy);
        for (int size : typingSizes)
            registered->Arg(size);
        registered->Iterations(1)->Repetitions(3)->UseManualTime();
    };
    registerTyping("type/installed", false);
    if (!scaleFontsFolder.isEmpty()) {
        registerPaging("page/heavy", {QStringLiteral("prepared")}, true);
        registerPaging("page/held-heavy", {QStringLiteral("prepared"), QStringLiteral("held")},
                       true);
        registerTyping("type/heavy", true);
    }
    benchmark::RegisterBenchmark("page/freetype", freeTypeFloor)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
    benchmark::RegisterBenchmark("startup/glyphora", startup,
                                 QStringLiteral(GLYPHORA_STARTUP_PROGRAM))
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime();
    benchmark::RegisterBenchmark("startup/bare", startup, QStringLiteral(BARE_WINDOW_PROGRAM))
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime();
    registerSpecimenBenchmark();
}

// ---- The machine-wide height check, two processes side by side.

HeightComparison checkHeightsOnThisMachine() {
    constexpr int shares = 2;
    std::vector<std::future<ChildRun>> runs;
    for (int share = 0; share < shares; ++share)
        runs.push_back(std::async(std::launch::async, [share] {
            return runThisInMode({checkMode, QString::number(share), QString::number(shares)});
        }));
    HeightComparison total;
    for (auto& pending : runs) {
        const ChildRun run = pending.get();
        const QHash<QString, double> figures = figuresOf(run);
        total.compared += int(figures.value(QStringLiteral("compared")));
        total.fromFontFiles += int(figures.value(QStringLiteral("from_files")));
        for (const QByteArray& line : run.output.split('\n'))
            if (line.startsWith("difference "))
                total.differences.append(QString::fromUtf8(line.mid(11)));
        if (!run.succeeded)
            total.differences.append(QStringLiteral("(a checking process failed)"));
    }
    return total;
}

// How many points FreeType draws for a glyph of each heavy font at its size, as Qt has it draw.
QList<int> heavyGlyphPoints() {
    QList<int> points;
    for (const HeavyFont& font : heavyFonts)
        points.append(drawnOutlinePoints(
            QDir(scaleFontsFolder).filePath(QStringLiteral("heavy/fonts/") + font.file), U'P',
            font.pointSize));
    return points;
}

// Whether FreeType draws the heavy glyphs and every run with the heavy fonts listed them.
bool heavyFontsMeasured(const ResultCollector& results, const QList<int>& heavyPoints) {
    if (heavyPoints.contains(0))
        return false;
    QStringList benchmarks{QStringLiteral("page/heavy"), QStringLiteral("page/held-heavy")};
    for (int size : typingSizes)
        benchmarks.append(QStringLiteral("type/heavy/%1").arg(size));
    for (const QString& benchmark : benchmarks) {
        const auto rows = results.counter(benchmark, "heavy_rows");
        if (rows && *rows != heavyFamilies)
            return false;
    }
    return true;
}

// ---- The table.

QString milliseconds(double seconds) {
    return QString::number(seconds * 1e3, 'f', seconds < 0.1 ? 2 : 1) + QStringLiteral(" ms");
}

QString ratio(double value) {
    return QString::number(value, 'f', value < 10 ? 2 : 0);
}

QString met(bool yes) {
    return yes ? QStringLiteral("yes") : QStringLiteral("**no**");
}

QString count(double value) {
    return QLocale(QLocale::English).toString(qint64(value));
}

void addFillLines(const ResultCollector& results, QList<TableLine>& lines) {
    const auto fill = results.seconds(QStringLiteral("fill/startup"));
    const double reads =
        results.counter(QStringLiteral("fill/startup"), "reads_ns").value_or(0) / 1e9;
    const auto naive = results.seconds(QStringLiteral("fill/naive"));
    const auto refill = results.seconds(QStringLiteral("fill/size-change"));
    const double families = results.counter(QStringLiteral("fill/startup"), "families").value_or(0);
    if (fill && reads > 0)
        lines.append({QStringLiteral("Fill at start-up (%1 pt), %2 families, first in its process")
                          .arg(startupSize)
                          .arg(count(families)),
                      milliseconds(*fill), QStringLiteral("table reads: ") + milliseconds(reads),
                      ratio(*fill / reads), QStringLiteral("fill/reads ≤ 2"),
                      met(*fill <= 2 * reads)});
    if (fill && naive)
        lines.append({QStringLiteral("Naive fill: QFontMetrics per family"), milliseconds(*fill),
                      QStringLiteral("naive: ") + milliseconds(*naive), ratio(*naive / *fill),
                      QStringLiteral("naive/fill ≥ 20"), met(*naive >= 20 * *fill)});
    if (fill && refill)
        lines.append({QStringLiteral("Refill after a size change (window shown)"),
                      milliseconds(*refill), QStringLiteral("first fill: ") + milliseconds(*fill),
                      ratio(*refill / *fill), QStringLiteral("refill/fill ≤ 1"),
                      met(*refill <= *fill)});
}

void addScalingLines(const ResultCollector& results, QList<TableLine>& lines) {
    const QString name = QStringLiteral("fill/generated/%1");
    const auto base = results.seconds(name.arg(2000));
    for (int families : scaledFamilyCounts) {
        const auto fill = results.seconds(name.arg(families));
        if (!fill || !base)
            continue;
        const bool largest = families == scaledFamilyCounts.back();
        const double reads = results.counter(name.arg(families), "reads_ns").value_or(0) / 1e9;
        lines.append({QStringLiteral("Fill, %1 generated families (table reads: %2)")
                          .arg(count(families), milliseconds(reads)),
                      milliseconds(*fill), QStringLiteral("2,000: ") + milliseconds(*base),
                      ratio(*fill / *base),
                      largest ? QStringLiteral("≤ 12 (linear: 10)") : QString(),
                      largest ? met(*fill <= 12 * *base) : QString()});
    }
}

void addPaintLines(const ResultCollector& results, QList<TableLine>& lines) {
    const QString program = QStringLiteral("paint/program");
    const QString naive = QStringLiteral("paint/naive");
    const auto perRow = [&](const QString& benchmark, const char* time, const char* rows) {
        const double count = results.counter(benchmark, rows).value_or(0);
        return count > 0 ? results.counter(benchmark, time).value_or(0) / 1e9 / count : 0.0;
    };
    const auto row = [&](const QString& measure, const char* time, const char* rows, bool goal) {
        const double mine = perRow(program, time, rows);
        const double theirs = perRow(naive, time, rows);
        if (mine <= 0 || theirs <= 0)
            return;
        lines.append({measure.arg(count(results.counter(program, rows).value_or(0))),
                      milliseconds(mine), QStringLiteral("naive: ") + milliseconds(theirs),
                      ratio(mine / theirs), goal ? QStringLiteral("≤ 0.33") : QString(),
                      goal ? met(mine * 3 <= theirs) : QString()});
    };
    row(QStringLiteral("First screen painted, per row (%1 rows)"), "first_ns", "first_rows", false);
    row(QStringLiteral("Scrolling down a page at a time, per newly exposed row (%1 rows)"),
        "scroll_ns", "scroll_rows", true);
    row(QStringLiteral("Scrolling back up 3 pages, per row (%1 rows)"), "back_ns", "back_rows",
        false);
}

void addPagingLines(const ResultCollector& results, QList<TableLine>& lines) {
    const QString prepared = QStringLiteral("page/prepared");
    const QString painted = QStringLiteral("page/painted");
    const auto frame = [&](const QString& measure, const char* counter) {
        const auto mine = results.counter(prepared, counter);
        const auto theirs = results.counter(painted, counter);
        if (!mine || !theirs)
            return;
        lines.append({measure.arg(count(results.counter(prepared, "pages").value_or(0))),
                      milliseconds(*mine / 1e9),
                      QStringLiteral("painted rows: ") + milliseconds(*theirs / 1e9),
                      ratio(*mine / *theirs), QStringLiteral("≤ 16 ms"), met(*mine <= 16e6)});
    };
    frame(QStringLiteral("Page Down in full screen at 10 pt, user-interface thread, median "
                         "(%1 pages)"),
          "page_median_ns");
    frame(QStringLiteral("Page Down in full screen at 10 pt, user-interface thread, 95th "
                         "percentile (%1 pages)"),
          "page_p95_ns");
    const auto total = results.seconds(prepared);
    const auto floor = results.seconds(QStringLiteral("page/freetype"));
    const auto paintedTotal = results.seconds(painted);
    if (total && floor)
        lines.append({QStringLiteral("Paging through every family: CPU time, all threads "
                                     "(painted rows: %1)")
                          .arg(paintedTotal ? milliseconds(*paintedTotal) : QStringLiteral("-")),
                      milliseconds(*total), QStringLiteral("FreeType: ") + milliseconds(*floor),
                      ratio(*total / *floor), QStringLiteral("≤ 1.5"),
                      met(*total <= 1.5 * *floor)});
    const auto before = results.counter(prepared, "peak_before");
    const auto after = results.counter(prepared, "peak_after");
    if (before && after)
        lines.append({QStringLiteral("Peak memory after paging through every family"),
                      QString::number(*after / 1048576, 'f', 1) + QStringLiteral(" MB"),
                      QStringLiteral("before paging: ") +
                          QString::number(*before / 1048576, 'f', 1) + QStringLiteral(" MB"),
                      ratio(*after / *before), QStringLiteral("≤ 1.5"),
                      met(*after <= 1.5 * *before)});
}

void addHeavyLines(const ResultCollector& results, const QList<int>& heavyPoints,
                   QList<TableLine>& lines) {
    const auto longest = [&](const QString& measure, const QString& heavy, const QString& installed,
                             const char* counter) {
        const auto mine = results.counter(heavy, counter);
        const auto theirs = results.counter(installed, counter);
        if (!mine || !theirs)
            return;
        lines.append({measure, milliseconds(*mine / 1e9),
                      QStringLiteral("installed only: ") + milliseconds(*theirs / 1e9),
                      ratio(*mine / *theirs), QStringLiteral("≤ 250 ms"), met(*mine <= 250e6)});
    };
    longest(QStringLiteral("Page Down in full screen at 10 pt, key held down: longest frame, "
                           "heavy families among the installed"),
            QStringLiteral("page/held-heavy"), QStringLiteral("page/held"), "page_longest_ns");
    longest(QStringLiteral("Page Down in full screen at 10 pt, with pauses: longest frame, "
                           "heavy families among the installed"),
            QStringLiteral("page/heavy"), QStringLiteral("page/prepared"), "page_longest_ns");
    for (int size : typingSizes)
        longest(QStringLiteral("Typing at %1 pt in full screen, Enter after each word: longest "
                               "frame, a heavy family on the first page")
                    .arg(size),
                QStringLiteral("type/heavy/%1").arg(size),
                QStringLiteral("type/installed/%1").arg(size), "key_longest_ns");
    for (qsizetype font = 0; font < heavyPoints.size(); ++font)
        lines.append({QStringLiteral("Points of a glyph of %1, as FreeType draws it at %2 pt")
                          .arg(QString::fromLatin1(heavyFonts[font].file))
                          .arg(heavyFonts[font].pointSize),
                      count(heavyPoints[font]), QStringLiteral("FreeType's limit: 32,767"),
                      QString(), QString(), QString()});
}

void addStartupLines(const ResultCollector& results, QList<TableLine>& lines) {
    const QString program = QStringLiteral("startup/glyphora");
    const QString bare = QStringLiteral("startup/bare");
    const auto cpu = results.seconds(program);
    const auto bareCpu = results.seconds(bare);
    if (cpu && bareCpu)
        lines.append({QStringLiteral("Start-up until idle, window shown: CPU time"),
                      milliseconds(*cpu), QStringLiteral("bare window: ") + milliseconds(*bareCpu),
                      ratio(*cpu / *bareCpu), QStringLiteral("≤ 2"), met(*cpu <= 2 * *bareCpu)});
    const auto memory = results.counter(program, "peak_bytes");
    const auto bareMemory = results.counter(bare, "peak_bytes");
    const auto megabytes = [](double bytes) {
        return QString::number(bytes / 1048576, 'f', 1) + QStringLiteral(" MB");
    };
    if (memory && bareMemory)
        lines.append({QStringLiteral("Start-up until idle, window shown: peak memory"),
                      megabytes(*memory), QStringLiteral("bare window: ") + megabytes(*bareMemory),
                      ratio(*memory / *bareMemory), QStringLiteral("≤ 1.5"),
                      met(*memory <= 1.5 * *bareMemory)});
}

void addHeightLine(const HeightComparison& check, QList<TableLine>& lines) {
    lines.append(
        {QStringLiteral("Heights unlike QFontMetrics::height(), all installed families, "
                        "sizes 1-70 pt, 4 styles"),
         QStringLiteral("%1 of %2").arg(check.differences.size()).arg(count(check.compared)),
         QStringLiteral("from font files: %1").arg(count(check.fromFontFiles)), QString(),
         QStringLiteral("none"), met(check.differences.isEmpty())});
}

struct Options {
    bool checkHeights = true;
};

Options readOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--scale-fonts=")))
            scaleFontsFolder = QDir(argument.section(u'=', 1)).absolutePath();
        else if (argument == QLatin1String("--no-height-check"))
            options.checkHeights = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && arguments[1] == firstFillMode)
        return runFirstFill();
    if (arguments.size() >= 2 && arguments[1] == tableReadsMode)
        return runTableReads();
    if (arguments.size() >= 3 && arguments[1] == paintMode)
        return runPaint(arguments[2]);
    if (arguments.size() >= 3 && arguments[1] == pageMode)
        return runPaging(arguments[2], arguments.value(3));
    if (arguments.size() >= 3 && arguments[1] == typeMode)
        return runTyping(arguments.value(2).toInt());
    if (arguments.size() >= 2 && arguments[1] == freeTypeFloorMode)
        return runFreeTypeFloor();
    if (arguments.size() >= 4 && arguments[1] == checkMode)
        return runHeightCheck(arguments[2].toInt(), arguments[3].toInt());

    const Options options = readOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    ProgramWindows windows;
    parentWindows = &windows;
    registerBenchmarks();
    ResultCollector results;
    benchmark::RunSpecifiedBenchmarks(&results);

    QList<TableLine> lines;
    addFillLines(results, lines);
    addScalingLines(results, lines);
    addPaintLines(results, lines);
    addPagingLines(results, lines);
    const QList<int> heavyPoints = scaleFontsFolder.isEmpty() ? QList<int>() : heavyGlyphPoints();
    addHeavyLines(results, heavyPoints, lines);
    addStartupLines(results, lines);
    addSpecimenLine(results, lines);
    HeightComparison check;
    if (options.checkHeights) {
        check = checkHeightsOnThisMachine();
        addHeightLine(check, lines);
    }
    printTable(lines);
    printGoalsMet(lines);
    for (const QString& difference : check.differences)
        std::printf("difference: %s\n", qPrintable(difference));
    // Timing goals depend on how busy the machine is and only show in the table; a height unlike
    // Qt's is a fault of the program, and fails the run.
    if (options.checkHeights && (!check.differences.isEmpty() || check.compared == 0)) {
        std::fprintf(stderr, "glyphora_bench: the row heights are not all Qt's\n");
        return 1;
    }
    // So does a heavy font that FreeType does not draw, or that the runs meant to meet it missed.
    if (!scaleFontsFolder.isEmpty() && !heavyFontsMeasured(results, heavyPoints)) {
        std::fprintf(stderr, "glyphora_bench: the heavy fonts were not measured\n");
        return 1;
    }
    return 0;
}
