#include "SpecimenBench.h"

#include "ChildProcess.h"
#include "Screen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString benchmarkName = QStringLiteral("specimen/installed");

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

QString megabytes(double bytes) {
    return QString::number(bytes / 1048576, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

void registerSpecimenBenchmark() {
    benchmark::RegisterBenchmark(benchmarkName.toStdString().c_str(), specimenOfInstalledFamilies)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
}

void addSpecimenLine(const ResultCollector& results, QList<TableLine>& lines) {
    const auto seconds = results.seconds(benchmarkName);
    const auto pages = results.counter(benchmarkName, "pages");
    if (!seconds || !pages)
        return;
    lines.append(
        {QStringLiteral("Specimen sheet of every installed family (glyphora --specimen): %1 "
                        "families, %2 pages, %3")
             .arg(QLocale(QLocale::English).toString(Screen->Fonts.size()),
                  QLocale(QLocale::English).toString(qint64(*pages)),
                  megabytes(results.counter(benchmarkName, "bytes").value_or(0))),
         QString::number(*seconds, 'f', 1) + QStringLiteral(" s"),
         QStringLiteral("CPU: %1 s, peak memory: %2")
             .arg(
                 QString::number(results.counter(benchmarkName, "cpu_seconds").value_or(0), 'f', 1),
                 megabytes(results.counter(benchmarkName, "peak_bytes").value_or(0))),
         QString(), QString(), QString()});
}
