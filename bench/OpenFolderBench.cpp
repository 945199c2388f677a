/*
 * Times opening a folder of font files that are not installed, with scanFontFiles and then
 * showOpenedFonts. Before the opening, fontconfig reads the same files and its time is kept as
 * floor_ns. timedStep puts each step's time in its own counter, and the steps' sum becomes the
 * manual iteration time. After showing the opened fonts, the list goes back to the installed fonts
 * outside the timing. The text-file folder measures only the reading step.
 */
#include "OpenFolderBench.h"

#include "FontFileScan.h"
#include "OpenedFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>

namespace {

QString generatedFolder(const QString& scaleFontsFolder) {
    return QDir(scaleFontsFolder).filePath(QStringLiteral("folder-00"));
}

// The folder's files, each read by fontconfig: the time in nanoseconds.
qint64 fontconfigReading(const QString& folder) {
    QList<QByteArray> files;
    const QDir dir(folder);
    // The files are listed, sorted by name, and encoded before the timer starts, so the listing is
    // not counted.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(QFile::encodeName(dir.filePath(name)));
    const FontSetHandle faces(FcFontSetCreate());
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& file : files)
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.constData()), -1, nullptr, nullptr,
                           faces.get());
    return timer.nsecsElapsed();
}

// A step of the opening, timed and kept as a counter of its own; the time it took.
template <typename Step> qint64 timedStep(benchmark::State& state, const char* counter, Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    const qint64 nanoseconds = timer.nsecsElapsed();
    state.counters[counter] = double(nanoseconds);
    return nanoseconds;
}

// Each opening runs right after fontconfig's reading of the same files, which brings them back
// into the page cache for both.
void openFolder(benchmark::State& state, const QString& folder, qsizetype fontFiles) {
    for (auto _ : state) {
        state.counters["floor_ns"] = double(fontconfigReading(folder));
        FontFileScan scan;
        qint64 opening = timedStep(state, "read_ns", [&] { scan = scanFontFiles({folder}); });
        // A problem, or a count that differs from the expected one, stops the run with an error
        // instead of giving times for a partial read. For the text folder, fontFiles is 0, so the
        // run goes on only when the scan finds no files.
        if (!scan.problems.isEmpty() || scan.files.size() != fontFiles) {
            state.SkipWithError("the folder's fonts were not all read");
            return;
        }
        state.counters["files"] = double(scan.files.size());
        state.counters["faces"] = double(scan.faces->nfont);
        // The show step runs only when fonts are expected.
        if (fontFiles > 0) {
            QStringList families;
            opening += timedStep(state, "show_ns", [&] {
                showOpenedFonts(std::move(scan));
                families = openedFontList();
            });
            state.counters["families"] = double(families.size());
            // Going back to the installed fonts happens outside both timed steps, so each
            // repetition starts from the same list.
            showInstalledFonts();
        }
        // The iteration time is reading plus showing; floor_ns is left out of it.
        state.SetIterationTime(double(opening) / 1e9);
    }
}

constexpr qsizetype generatedFiles = 1000;
constexpr int otherFiles = 10000;

// A folder of small text files, made once for the run.
QString otherFilesFolder() {
    // The folder is static and removed when the program ends. The files are written on every call,
    // and a failed write returns an empty path; registerOpenFolderBenchmarks calls this once.
    static const QTemporaryDir folder;
    for (int i = 0; i < otherFiles; ++i) {
        QFile file(folder.filePath(QString::asprintf("note-%05d.txt", i)));
        if (!file.open(QIODevice::WriteOnly) || file.write("note " + QByteArray::number(i)) <= 0)
            return {};
    }
    return folder.path();
}

} // namespace

void registerOpenFolderBenchmarks(const QString& scaleFontsFolder) {
    // Without the generated families, neither run is registered, including the text-file run.
    if (scaleFontsFolder.isEmpty())
        return;
    benchmark::RegisterBenchmark("open/folder", openFolder, generatedFolder(scaleFontsFolder),
                                 generatedFiles)
        ->Iterations(1)
        ->Repetitions(7)
        ->UseManualTime();
    benchmark::RegisterBenchmark("open/other-files", openFolder, otherFilesFolder(), 0)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
}
