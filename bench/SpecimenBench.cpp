/*
 * Times the program writing its specimen sheet as a separate process. It runs the program with
 * --specimen into a temporary folder, optionally under another fontconfig file. It then checks the
 * PDF's page count with pdfinfo and records wall-clock time plus the child's CPU time, page count,
 * file size and peak memory. Three benchmarks are registered, the third only when a folder of
 * generated fonts is given.
 */
#include "SpecimenBench.h"

#include "ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

int pagesOf(const QString& pdf) {
    QProcess information;
    information.start(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo gets a minute. If it does not finish in time, the page count is 0.
    if (!information.waitForFinished(60000))
        return 0;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages: *(\\d+)"))
                                              .match(QString::fromUtf8(information.readAll()));
    // No "Pages:" line also gives 0, which the benchmark treats as no sheet written.
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// The sheet of the families a fontconfig configuration gives (the system's when none), written by
// a program.
void specimen(benchmark::State& state, const QString& program, const QString& configuration) {
    // The temporary folder and its PDF are removed when this function returns.
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("specimen.pdf"));
    QProcessEnvironment environment;
    // FONTCONFIG_FILE is set only when a configuration is given. Otherwise the environment passed
    // stays without it.
    if (!configuration.isEmpty())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ChildRun run = runChild(program, {QStringLiteral("--specimen"), pdf}, environment);
        // The time is taken before pdfinfo runs, so counting the pages is not included in it.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const int pages = pagesOf(pdf);
        // A failed run or an unreadable PDF skips the benchmark with an error. The collector drops
        // skipped runs, so its figures go missing rather than showing a false time.
        if (!run.succeeded || pages == 0) {
            state.SkipWithError("the sheet was not written");
            return;
        }
        // Manual time makes the reported time the child's wall-clock time alone.
        state.SetIterationTime(seconds);
        state.counters["cpu_seconds"] = run.cpuSeconds;
        state.counters["pages"] = pages;
        state.counters["bytes"] = double(QFileInfo(pdf).size());
        state.counters["peak_bytes"] = double(run.peakResidentBytes);
    }
}

} // namespace

void registerSpecimenBenchmarks(const QString& scaleFontsFolder) {
    benchmark::RegisterBenchmark("specimen/installed", specimen, QStringLiteral(GLYPHORA_PROGRAM),
                                 QString())
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
    benchmark::RegisterBenchmark("specimen/installed-one-document", specimen,
                                 QStringLiteral(SHEET_IN_ONE_DOCUMENT_PROGRAM), QString())
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
    // Without the generated-fonts folder, the 20,000-family benchmark is not registered and its
    // figures stay absent.
    if (!scaleFontsFolder.isEmpty())
        // Minutes long: run once.
        benchmark::RegisterBenchmark(
            "specimen/generated/20000", specimen, QStringLiteral(GLYPHORA_PROGRAM),
            QDir(scaleFontsFolder).filePath(QStringLiteral("20000/fonts.conf")))
            ->Iterations(1)
            ->UseManualTime();
}
