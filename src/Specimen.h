#pragma once

#include "Fonts.h"
#include "ProofSettings.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class OutputFile;

// What every sample of a specimen sheet is drawn with: the main window's sample settings.
struct SampleSettings {
    QString text;
    int size = 30; // points
    TFontStyles style;
    QColor textColour = Qt::black;
    QColor backgroundColour = Qt::white;
    // Drawn at the top left of every sample, at the size it has on a 96 dpi screen; null for none.
    QImage picture;
    // A waterfall of sizes in place of `size`, the OpenType features and variable axes.
    ProofSettings proof;
};

// Told how far the sheet has come, in steps out of a total (each family is laid out, then drawn);
// returns false to stop.
using SpecimenProgress = std::function<bool(int done, int total)>;

// How much of a sheet one PDF document holds: cairo keeps every font a document uses, with its
// glyphs, until the document is finished, so a long sheet is written as documents of whole pages
// that are then joined. A document takes the next block while it holds fewer families than
// `families` and fewer bytes of font files than `fontFileBytes`, and then the rest of its page.
struct SheetPartLimits {
    qsizetype families = 100;
    qint64 fontFileBytes = 32 * 1024 * 1024;
};

// The limits sheets are written with; a test or a benchmark may change them.
SheetPartLimits& sheetPartLimits();

// Writes a specimen sheet as a PDF: A4 pages, one block per family in the given order, its name
// in small type in the interface face (with the note of the characters it lacks), then its sample
// (a waterfall of the proof's sizes when it has some, see Waterfall); every page's footer gives
// the date, the settings and the page number "page 3 / 41". Written in parts (SheetPartLimits)
// into a temporary folder when it is longer than one, which leaves nothing behind. Commits the
// output once complete. Returns the number of pages, or nothing when stopped (the output is then
// not committed). Throws EFCreateError when the output cannot be written.
std::optional<int> writeSpecimen(const QStringList& families, const SampleSettings& settings,
                                 OutputFile& output, const SpecimenProgress& progress = {});
