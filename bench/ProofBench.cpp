#include "ProofBench.h"

#include "Edit.h"
#include "Epreuve.h"
#include "Fontlist.h"
#include "Percentile.h"
#include "ProgramWindows.h"
#include "SampleFonts.h"
#include "Waterfall.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSlider>
#include <benchmark/benchmark.h>

namespace {

const QString proofFamily = QStringLiteral("Inter");
// 25 characters.
const QString proofSample = QStringLiteral("Whisky au juge blond, 123");
// About the view's width in the window as it opens.
constexpr int proofWidth = 740;

QSlider* weightSlider(const TFormEpreuve& proof) {
    for (const TFormEpreuve::AxisSlider& control : proof.axisSliders())
        if (control.tag == "wght")
            return control.slider;
    return nullptr;
}

// How long a change takes until the view is painted again. Painted into an image, as the window
// system's backing store would be: the headless screen paints nothing of a repaint().
template <typename Change> qint64 redrawNanoseconds(TFormEpreuve& proof, Change change) {
    QWidget* view = proof.View->viewport();
    QImage painted(view->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    change();
    view->render(&painted);
    return timer.nsecsElapsed();
}

void proofSlider(benchmark::State& state, ProgramWindows* windows) {
    TFormprincipal& main = windows->mainWindow();
    main.Edittext->setText(proofSample);
    main.openProof({proofFamily});
    TFormEpreuve& proof = *main.FormEpreuve;
    QSlider* weight = weightSlider(proof);
    if (!weight) {
        state.SkipWithError("Inter has no weight axis here: is fonts-inter-variable installed?");
        return;
    }
    // One step a tenth of the axis's unit: every step an instance not drawn before, in every
    // repetition of the process.
    static int next = weight->minimum();
    QList<qint64> newInstance;
    QList<qint64> sameInstance;
    for (auto _ : state) {
        newInstance.clear();
        sameInstance.clear();
        for (int step = 0; step < 200 && next < weight->maximum(); ++step) {
            newInstance.append(redrawNanoseconds(proof, [&] { weight->setValue(++next); }));
            sameInstance.append(
                redrawNanoseconds(proof, [&] { proof.View->setLook(proof.View->look()); }));
        }
        state.SetIterationTime(double(*percentile(newInstance, 0.5)) / 1e9);
    }
    state.counters["new_median_ns"] = *percentile(newInstance, 0.5);
    state.counters["new_p95_ns"] = *percentile(newInstance, 0.95);
    state.counters["same_median_ns"] = *percentile(sameInstance, 0.5);
    state.counters["same_p95_ns"] = *percentile(sameInstance, 0.95);
    state.counters["steps"] = double(newInstance.size());
    proof.Close();
}

// The same waterfall laid out and drawn by Pango at instances not drawn before, as the sheet
// draws it: what the window would cost through Pango.
void proofThroughPango(benchmark::State& state) {
    const PangoObject<PangoContext> fonts = SampleFonts({}).contextFor(proofFamily);
    if (!fonts) {
        state.SkipWithError("Inter is not installed: is fonts-inter-variable installed?");
        return;
    }
    SampleSettings settings;
    settings.text = proofSample;
    settings.proof.sizes = defaultWaterfallSizes();
    static float weight = 100.05f;
    QList<qint64> newInstance;
    for (auto _ : state) {
        newInstance.clear();
        for (int step = 0; step < 20; ++step) {
            settings.proof.axes = {{"wght", weight += 0.1f}};
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(drawnWaterfall(fonts.get(), settings, proofWidth, 1));
            newInstance.append(timer.nsecsElapsed());
        }
        state.SetIterationTime(double(*percentile(newInstance, 0.5)) / 1e9);
    }
    state.counters["new_median_ns"] = *percentile(newInstance, 0.5);
    state.counters["new_p95_ns"] = *percentile(newInstance, 0.95);
}

} // namespace

void registerProofBenchmark(ProgramWindows& windows) {
    benchmark::RegisterBenchmark("proof/slider", proofSlider, &windows)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime();
    benchmark::RegisterBenchmark("proof/pango", proofThroughPango)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime();
}
