#pragma once

#include "FontFileScan.h"

#include <QStringList>

// Installing opened font files for the user alone, never for the whole system.

// The user's font folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
QString userFontFolder();

struct FontInstallation {
    // The files written into the user's font folder, by their new paths.
    QStringList copied;
    // The files whose very bytes the folder already holds, under any name: nothing was copied.
    QStringList alreadyThere;
    // What could not be installed, and why (in French). When any file fails, none of the files of
    // that call is left in the folder.
    QList<FontFileProblem> problems;
};

// Copies the files into the user's font folder (made if missing), never overwriting one there: a
// name already taken gets another name. Then tells fontconfig, so that fc-list lists them at once.
FontInstallation installForUser(const QStringList& files);
