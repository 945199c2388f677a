/*
 * Compares the program's family filter, which answers from a FaceFacts catalogue, with a plain
 * check of each family's font through Qt. It also times building the catalogue against fontconfig
 * listing the same facts. catalogueFilter builds the catalogue once, outside the timed loop, times
 * the first filtering on its own, and then alternates the two samples. facesWithoutSpacing and
 * postTableFlags isolate the part of the building that reads font files, namely the faces
 * fontconfig gives no spacing for.
 */
#include "FilterBench.h"

#include "FamilyFilter.h"
#include "FontCatalogue.h"
#include "FontFiles.h"
#include "Fonts.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QRawFont>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

namespace {

// Two samples of 25 characters, asked in turn: each filter is prepared anew, as when the user
// changes the sample.
const QStringList samples{QStringLiteral("Zażółć gęślą jaźń, Tiếng!"),
                          QStringLiteral("Łódź nóż ćma żółw, Việt?!")};

FamilyFilter benchFilter(const QString& sample) {
    FamilyFilter filter;
    filter.sample = sample;
    filter.languages = {QStringLiteral("pl"), QStringLiteral("vi")};
    filter.fixedWidthOnly = true;
    return filter;
}

qint64 passedOf(const QList<bool>& passing) {
    return std::count(passing.begin(), passing.end(), true);
}

void catalogueFilter(benchmark::State& state) {
    const std::shared_ptr<const FaceFacts> facts = FaceFacts::readInstalled();
    const QStringList entries = installedFontList();
    QElapsedTimer first;
    first.start();
    // The first filtering is timed apart as first_ns, so the loop's times are only of later calls.
    benchmark::DoNotOptimize(facts->passing(entries, benchFilter(samples.first())));
    state.counters["first_ns"] = double(first.nsecsElapsed());
    qint64 passed = 0;
    qsizetype turn = 0;
    for (auto _ : state) {
        // turn is incremented before the modulo, so the loop starts with samples[1], not with the
        // sample used just above. After that the two samples alternate, and no call repeats the
        // previous call's sample.
        const FamilyFilter filter = benchFilter(samples[++turn % samples.size()]);
        const QList<bool> passing = facts->passing(entries, filter);
        passed = passedOf(passing);
    }
    state.counters["passed"] = double(passed);
}

// Each run loads every family's font at a pixel size no other run asks for, as a first filter
// over fonts not drawn yet would.
int unusedPixelSize() {
    // The count is static and keeps rising: 301, 302, and so on, so each run in the process gets a
    // pixel size that no earlier run used.
    static int next = 301;
    return next++;
}

void naiveFilter(benchmark::State& state) {
    const QStringList entries = installedFontList();
    const QList<uint> sample = samples.first().toUcs4();
    qint64 passed = 0;
    for (auto _ : state) {
        const int pixelSize = unusedPixelSize();
        passed = 0;
        for (const QString& entry : entries) {
            QFont font = makeUnmergedFont(entry, 10, {});
            font.setPixelSize(pixelSize);
            // Families that are not fixed pitch are skipped before the QRawFont is loaded. Only
            // fixed families have their characters checked.
            if (!QFontInfo(font).fixedPitch())
                continue;
            const QRawFont raw = QRawFont::fromFont(font);
            // The bool adds 1 when every sample character is a space or is in the font.
            passed += std::all_of(sample.begin(), sample.end(), [&](uint c) {
                return QChar::isSpace(c) || raw.supportsCharacter(c);
            });
        }
    }
    state.counters["passed"] = double(passed);
}

void catalogueBuild(benchmark::State& state) {
    qsizetype faces = 0;
    for (auto _ : state)
        faces = FaceFacts::readInstalled()->faceCount();
    state.counters["faces"] = double(faces);
}

// Every installed face with the objects asked for, as fontconfig lists them.
template <typename... Objects> FcFontSet* listEveryFace(Objects... objects) {
    // An empty pattern matches every face. FcObjectSetBuild's list of objects must end with
    // nullptr. The caller owns the returned set and destroys it.
    FcPattern* any = FcPatternCreate();
    FcObjectSet* listed = FcObjectSetBuild(objects..., nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, listed);
    FcObjectSetDestroy(listed);
    FcPatternDestroy(any);
    return fonts;
}

void fontconfigList(benchmark::State& state) {
    for (auto _ : state) {
        FcFontSet* fonts = listEveryFace(FC_FILE, FC_INDEX, FC_CHARSET, FC_LANG, FC_SPACING);
        state.counters["faces"] = fonts ? fonts->nfont : 0;
        FcFontSetDestroy(fonts);
    }
}

QList<FontFaceFile> facesWithoutSpacing() {
    FcFontSet* fonts = listEveryFace(FC_FILE, FC_INDEX, FC_SPACING);
    QList<FontFaceFile> faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        int spacing = 0;
        // Only faces with a file and no spacing value are kept. The index is left at 0 when the
        // face has none, because that lookup's result is not checked.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch) {
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            faces.append({QByteArray(reinterpret_cast<const char*>(file)), index});
        }
    }
    FcFontSetDestroy(fonts);
    return faces;
}

// What a filter for fixed width reads of font files, once, the first time it is asked.
void postTableFlags(benchmark::State& state) {
    const QList<FontFaceFile> faces = facesWithoutSpacing();
    int fixed = 0;
    for (auto _ : state) {
        fixed = 0;
        for (const FontFaceFile& face : faces)
            fixed += fontFileFixedPitch(face.path, face.index).value_or(false);
    }
    state.counters["faces"] = double(faces.size());
    state.counters["fixed"] = fixed;
}

} // namespace

void registerFilterBenchmarks() {
    benchmark::RegisterBenchmark("filter/catalogue", catalogueFilter)->Repetitions(3);
    // Each naive iteration loads every family's font, so every repetition is held to a single
    // iteration.
    benchmark::RegisterBenchmark("filter/naive", naiveFilter)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("catalogue/build", catalogueBuild)->Repetitions(9);
    benchmark::RegisterBenchmark("catalogue/fclist", fontconfigList)->Repetitions(9);
    benchmark::RegisterBenchmark("catalogue/post-flags", postTableFlags)->Repetitions(9);
}
