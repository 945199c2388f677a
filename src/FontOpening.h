#pragma once

#include "FontFileScan.h"

#include <optional>

class QWidget;

// Reads the fonts of files and folders for the windows, showing a progress dialog that can stop
// the reading when it takes a while. Nothing when the user stopped it.
std::optional<FontFileScan> readFontsShowingProgress(const QStringList& paths, QWidget* parent);

// The French text of an error box naming what could not be read or installed, and why: at most
// a screenful of names, then how many more.
QString problemsText(const QString& heading, const QList<FontFileProblem>& problems);
