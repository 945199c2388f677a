#pragma once

#include "Fonts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What every sample of a specimen sheet is drawn with: the main window's sample settings.
struct SampleSettings {
    QString text;
    int size = 30; // points
    TFontStyles style;
    QColor textColour = Qt::black;
    QColor backgroundColour = Qt::white;
    // Drawn at the top left of every sample, at the size it has on a 96 dpi screen; null for none.
    QImage picture;
};

// Told how far the sheet has come, in steps out of a total (each family is laid out, then drawn);
// returns false to stop.
using SpecimenProgress = std::function<bool(int done, int total)>;

// Writes a specimen sheet as a PDF: A4 pages, one block per family in the given order, its name
// in small type in the interface face (with the note of the characters it lacks), then its sample;
// every page's footer gives the date, the settings and the page number. The file is written
// under a temporary name in its folder and takes its own name only once complete, so that an
// existing file is replaced whole or not at all. Returns the number of pages, or nothing when
// stopped (no file is then left behind). Throws EFCreateError when the file cannot be written.
std::optional<int> writeSpecimen(const QStringList& families, const SampleSettings& settings,
                                 const QString& path, const SpecimenProgress& progress = {});
