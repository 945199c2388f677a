#include "SpecimenBench.h"

#include "ChildProcess.h"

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
    if (!information.waitForFinished(60000))
        return 0;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages: *(\\d+)"))
                                              .match(QString::fromUtf8(information.readAll()));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

void specimenOfInstalledFamilies(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("specimen.pdf"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ChildRun run =
            runChild(QStringLiteral(GLYPHORA_PROGRAM), {QStringLiteral("--specimen"), pdf});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const int pages = pagesOf(pdf);
        if (!run.succeeded || pages == 0) {
            state.SkipWithError("the sheet was not written");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["cpu_seconds"] = run.cpuSeconds;
        state.counters["pages"] = pages;
        state.counters["bytes"] = double(QFileInfo(pdf).size());
        state.counters["peak_bytes"] = double(run.peakResidentBytes);
    }
}

} // namespace

void registerSpecimenBenchmark() {
    benchmark::RegisterBenchmark("specimen/installed", specimenOfInstalledFamilies)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
}
