/*
 * Times, entry by entry, how long the details of each installed family's drawn face take to read:
 * once through the program's own reader and once through fontconfig's FcFreeTypeQuery. Both runs
 * get the same list from drawnEntries before any timing starts. timeEachEntry then times each read
 * on its own and turns the times of the last pass into slowest and median counters. Entries for
 * which rowFace finds no face are left out of both runs.
 */
#include "DetailsBench.h"

#include "FaceDetails.h"
#include "FontCatalogue.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

namespace {

// The list's entries that a face of a file draws.
struct DrawnEntry {
    QString entry;
    FontFaceFile face;
};

// rowFace is asked here with an empty second argument, and entries without a face are dropped;
// installedDetails asks again and dereferences the result, relying on the same entries getting a
// face.
QList<DrawnEntry> drawnEntries() {
    QList<DrawnEntry> drawn;
    for (const QString& entry : installedFontList())
        if (const std::optional<FontFaceFile> face = rowFace(entry, {}))
            drawn.append({entry, *face});
    return drawn;
}

// The slowest and the median of the times, in nanoseconds, as the state's counters.
void countTimes(benchmark::State& state, QList<qint64> times) {
    if (times.isEmpty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["slowest_ns"] = double(times.last());
    // This is the element at size / 2 of the sorted times. With 5 times that is index 2, the
    // middle one; with 4 times it is also index 2, the upper of the two middle ones.
    state.counters["median_ns"] = double(times[times.size() / 2]);
}

template <typename Read> void timeEachEntry(benchmark::State& state, Read read) {
    const QList<DrawnEntry> entries = drawnEntries();
    QList<qint64> times;
    for (auto _ : state) {
        // Cleared on each pass, so the counters describe only the last pass over the entries.
        times.clear();
        for (const DrawnEntry& drawn : entries) {
            QElapsedTimer timer;
            timer.start();
            read(drawn);
            times.append(timer.nsecsElapsed());
        }
    }
    state.counters["families"] = double(entries.size());
    countTimes(state, times);
}

void installedDetails(benchmark::State& state) {
    timeEachEntry(state, [](const DrawnEntry& drawn) {
        const std::optional<FontFaceFile> face = rowFace(drawn.entry, {});
        benchmark::DoNotOptimize(readFaceDetails(*face, drawn.entry));
    });
}

void fontconfigQuery(benchmark::State& state) {
    timeEachEntry(state, [](const DrawnEntry& drawn) {
        int count = 0;
        // count receives the file's number of faces. The pattern is destroyed at once, so only the
        // reading is left in the timed call.
        FcPattern* pattern =
            FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(drawn.face.path.constData()),
                            drawn.face.index, nullptr, &count);
        if (pattern)
            FcPatternDestroy(pattern);
    });
}

} // namespace

void registerDetailsBenchmarks() {
    // With Iterations(1), each repetition is exactly one timed pass over every entry.
    benchmark::RegisterBenchmark("details/installed", installedDetails)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("details/fcquery", fontconfigQuery)->Iterations(1)->Repetitions(3);
}
