// The benchmarks' bodies. Measures that need a fresh process (a first fill, a first paint, a
// start-up) run this program again in one of its child modes, or the start-up programs built
// beside it; their figures become the benchmark's counters.
#include "Benchmarks.h"

#include "ChildModes.h"
#include "DetailsBench.h"
#include "FilterBench.h"
#include "Filtre.h"
#include "Fontlist.h"
#include "Fonts.h"
#include "Liste.h"
#include "OpenFolderBench.h"
#include "Options.h"
#include "ProgramWindows.h"
#include "ProofBench.h"
#include "Screen.h"
#include "Settle.h"
#include "SpecimenBench.h"
#include "SpeedButton.h"
#include "Typing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScopeGuard>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

const QList<int> scaledFamilyCounts{1000, 2000, 5000, 20000};

// A benchmark that failed to measure is left out of the figures rather than counted as zero.
bool checkChild(benchmark::State& state, const ChildRun& run) {
    if (!run.succeeded)
        state.SkipWithError("the measured process failed");
    return run.succeeded;
}

// The iteration's time from one of the child's figures, in nanoseconds; a child that did not
// print it measured nothing.
bool timeFromFigure(benchmark::State& state, const QHash<QString, double>& figures,
                    const char* name) {
    const auto nanoseconds = figures.constFind(QString::fromLatin1(name));
    if (nanoseconds == figures.constEnd()) {
        state.SkipWithError("the measured process printed no time");
        return false;
    }
    state.SetIterationTime(*nanoseconds / 1e9);
    return true;
}

void keepAsCounter(benchmark::State& state, const QHash<QString, double>& figures,
                   const char* name) {
    const auto figure = figures.constFind(QString::fromLatin1(name));
    if (figure != figures.constEnd())
        state.counters[name] = *figure;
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
QProcessEnvironment withHeavyFonts(QProcessEnvironment environment,
                                   const QString& scaleFontsFolder) {
    environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                       QDir(scaleFontsFolder).filePath(QStringLiteral("heavy/fonts.conf")));
    return environment;
}

// A child run of a mode whose figures are all kept as counters, its CPU time or a figure of its
// own as the iteration's time.
void inChild(benchmark::State& state, const QStringList& arguments,
             const QProcessEnvironment& environment, const char* timeFigure) {
    for (auto _ : state) {
        const ChildRun run = runInChildMode(arguments, environment);
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        if (!timeFigure)
            state.SetIterationTime(run.cpuSeconds);
        else if (!timeFromFigure(state, figures, timeFigure))
            return;
        for (auto figure = figures.cbegin(); figure != figures.cend(); ++figure)
            state.counters[figure.key().toStdString()] = figure.value();
    }
}

// The heavy runs see the generated heavy families among the system's fonts; the others have an
// empty folder.
void paging(benchmark::State& state, const QStringList& arguments, const QString& heavyFolder) {
    const QProcessEnvironment environment = fullScreenEnvironment();
    inChild(state, QStringList{ChildMode::page} + arguments,
            heavyFolder.isEmpty() ? environment : withHeavyFonts(environment, heavyFolder),
            "total_cpu_ns");
}

void typing(benchmark::State& state, const QString& heavyFolder) {
    const QProcessEnvironment environment = fullScreenEnvironment();
    inChild(state, {ChildMode::type, QString::number(state.range(0))},
            heavyFolder.isEmpty() ? environment : withHeavyFonts(environment, heavyFolder),
            nullptr);
}

void freeTypeFloor(benchmark::State& state) {
    for (auto _ : state) {
        const ChildRun run = runInChildMode({ChildMode::freeTypeFloor}, fullScreenEnvironment());
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        if (!timeFromFigure(state, figures, "floor_ns"))
            return;
        keepAsCounter(state, figures, "faces");
    }
}

// The size slider's range.
constexpr int smallestSize = 1;
constexpr int largestSize = 70;

// Each refill or naive fill measures at a size that nothing has measured before in the process:
// the sizes above the start-up size, then those below it; 0 once every size is used.
int unusedSize() {
    static int next = startupSize + 1;
    const int size = next;
    if (next == largestSize)
        next = startupSize - 1;
    else if (next > startupSize)
        ++next;
    else if (next >= smallestSize)
        --next;
    return size;
}

void naiveFill(benchmark::State& state) {
    for (auto _ : state) {
        const int size = unusedSize();
        int total = 0;
        for (const QString& face : Screen->Fonts)
            total += QFontMetrics(makeFont(face, size, {})).height();
        benchmark::DoNotOptimize(total);
    }
}

TFormprincipal& shownMainWindow(ProgramWindows* windows) {
    TFormprincipal& window = windows->mainWindow();
    if (!window.isVisible()) {
        window.show();
        while (!window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return window;
}

// Sets a size no fill used before, lets that settle, and clicks "Visualiser"; the clock returned
// started right before the click.
QElapsedTimer visualiseAtUnusedSize(TFormprincipal& window) {
    window.TrackBarTaille->setValue(unusedSize());
    settle();
    QElapsedTimer timer;
    timer.start();
    window.ButtonvisualiserClick();
    return timer;
}

void refillAfterSizeChange(benchmark::State& state, ProgramWindows* windows) {
    TFormprincipal& window = shownMainWindow(windows);
    for (auto _ : state) {
        const QElapsedTimer timer = visualiseAtUnusedSize(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        settle();
    }
}

// "Visualiser" until the events it posted have run: with a filter, the shown rows are laid out
// and painted again after the fill.
qint64 settledVisualiserNanoseconds(TFormprincipal& window) {
    const QElapsedTimer timer = visualiseAtUnusedSize(window);
    settle();
    return timer.nsecsElapsed();
}

QStringList shownFamilies(const TListBox& list) {
    QStringList families;
    for (int row = 0; row < list.shownCount(); ++row)
        families.append(list.Items()->Strings(list.itemAt(list.model()->index(row, 0))));
    return families;
}

// In turn, at sizes not used before: "Visualiser" with the filter window open, the families that
// pass its filter filled plainly (the collection's families, as the selection button fills them),
// and every family filled plainly.
void filteredFill(benchmark::State& state, ProgramWindows* windows) {
    TFormprincipal& window = shownMainWindow(windows);
    window.Filtrerlestypo1Click();
    window.FormFiltre->EditNom->setText(filteredNamePart);
    window.ButtonvisualiserClick();
    settle();
    const QStringList passing = shownFamilies(*window.ListBox1);
    const int rows = window.ListBox1->Items()->Count();
    FormListe->ListBox1->Items()->Assign(passing);
    auto restore = qScopeGuard([&] {
        window.FormFiltre->ButtonFermerClick();
        window.SpeedButtonSelection->setDown(false);
        FormListe->ListBox1->Items()->Clear();
    });
    for (auto _ : state) {
        window.Filtrerlestypo1Click();
        const qint64 filtered = settledVisualiserNanoseconds(window);
        window.FormFiltre->ButtonFermerClick();
        window.SpeedButtonSelection->setDown(true);
        const qint64 passingOnly = settledVisualiserNanoseconds(window);
        const bool sameRows = window.ListBox1->Items()->toStringList() == passing;
        window.SpeedButtonSelection->setDown(false);
        const qint64 everyRow = settledVisualiserNanoseconds(window);
        if (!sameRows) {
            state.SkipWithError("the plain fill did not have the rows that passed");
            return;
        }
        state.SetIterationTime(double(filtered) / 1e9);
        state.counters["passing_ns"] = double(passingOnly);
        state.counters["every_row_ns"] = double(everyRow);
    }
    state.counters["passed"] = double(passing.size());
    state.counters["rows"] = rows;
}

// Each fill runs right after a plain read of the same files' tables, which gives the floor it is
// compared with: the kernel lets unused pages of the page cache go within seconds here, and the
// read brings the files back into it for both.
void fillAfterReads(benchmark::State& state, const QProcessEnvironment& environment) {
    for (auto _ : state) {
        const ChildRun reads = runInChildMode({ChildMode::tableReads}, environment);
        const ChildRun fill = runInChildMode({ChildMode::firstFill}, environment);
        if (!checkChild(state, reads) || !checkChild(state, fill))
            return;
        const QHash<QString, double> figures = figuresOf(fill);
        if (!timeFromFigure(state, figures, "fill_ns"))
            return;
        keepAsCounter(state, figures, "families");
        keepAsCounter(state, figuresOf(reads), "reads_ns");
    }
}

void startupFill(benchmark::State& state) {
    fillAfterReads(state, {});
}

// The generated sets are seen through their own fontconfig configuration.
void scaledFill(benchmark::State& state, const QString& scaleFontsFolder) {
    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("FONTCONFIG_FILE"),
        QDir(scaleFontsFolder)
            .filePath(QString::number(state.range(0)) + QStringLiteral("/fonts.conf")));
    fillAfterReads(state, environment);
}

void painting(benchmark::State& state, const QString& how) {
    for (auto _ : state) {
        const ChildRun run = runInChildMode({ChildMode::paint, how});
        if (!checkChild(state, run))
            return;
        const QHash<QString, double> figures = figuresOf(run);
        if (!timeFromFigure(state, figures, "first_ns"))
            return;
        for (const char* name :
             {"first_ns", "first_rows", "scroll_ns", "scroll_rows", "back_ns", "back_rows"})
            keepAsCounter(state, figures, name);
    }
}

// The map of a large face's characters in a fresh process: the first screen's time, the empty
// window's and the paging's as counters.
void characterMap(benchmark::State& state) {
    inChild(state, {ChildMode::characterMap}, fullScreenEnvironment(), "first_ns");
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

} // namespace

void registerBenchmarks(const Options& options, ProgramWindows& windows) {
    const QString& folder = options.scaleFontsFolder;
    benchmark::RegisterBenchmark("fill/startup", startupFill)
        ->Iterations(1)
        ->Repetitions(fillRepetitions)
        ->UseManualTime();
    benchmark::RegisterBenchmark("fill/naive", naiveFill)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("fill/size-change", refillAfterSizeChange, &windows)
        ->Iterations(1)
        ->Repetitions(9)
        ->UseManualTime();
    benchmark::RegisterBenchmark("fill/filtered", filteredFill, &windows)
        ->Iterations(1)
        ->Repetitions(fillRepetitions)
        ->UseManualTime();
    if (!folder.isEmpty()) {
        auto* scaled = benchmark::RegisterBenchmark("fill/generated", scaledFill, folder);
        for (int count : scaledFamilyCounts)
            scaled->Arg(count);
        scaled->Iterations(1)->Repetitions(fillRepetitions)->UseManualTime();
    }
    for (const char* how : {"program", "naive"})
        benchmark::RegisterBenchmark((std::string("paint/") + how).c_str(), painting,
                                     QString::fromLatin1(how))
            ->Iterations(1)
            ->UseManualTime();
    const auto registerPaging = [](const char* name, const QStringList& arguments,
                                   const QString& heavyFolder) {
        benchmark::RegisterBenchmark(name, paging, arguments, heavyFolder)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseManualTime();
    };
    const QString prepared = QStringLiteral("prepared");
    const QString held = QStringLiteral("held");
    registerPaging("page/prepared", {prepared}, {});
    registerPaging("page/painted", {QStringLiteral("painted")}, {});
    registerPaging("page/held", {prepared, held}, {});
    const auto registerTyping = [](const char* name, const QString& heavyFolder) {
        auto* registered = benchmark::RegisterBenchmark(name, typing, heavyFolder);
        for (int size : typingSizes)
            registered->Arg(size);
        registered->Iterations(1)->Repetitions(3)->UseManualTime();
    };
    registerTyping("type/installed", {});
    if (!folder.isEmpty()) {
        registerPaging("page/heavy", {prepared}, folder);
        registerPaging("page/held-heavy", {prepared, held}, folder);
        registerTyping("type/heavy", folder);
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
    benchmark::RegisterBenchmark("charmap/cjk", characterMap)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime();
    registerSpecimenBenchmarks(folder);
    registerFilterBenchmarks();
    registerDetailsBenchmarks();
    registerProofBenchmark(windows);
    registerOpenFolderBenchmarks(folder);
}
