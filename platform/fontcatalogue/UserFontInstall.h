#pragma once

#include "FontFileScan.h"

#include <QStringList>

// Installing opened font files for the user alone, never for the whole system.

// The user's font folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
QString userFontFolder();

struct FontInstallation {
    // The files written into the user's font folder, by their new paths (none when a file failed).
    QStringList copied;
    // The files whose very bytes the folder already holds, under any name, in a subfolder too:
    // nothing was copied. Those of hidden names count for nothing, as fontconfig reads none.
    QStringList alreadyThere;
    // What could not be installed, and why (in French): a file named (missing, unreadable, no
    // regular file, or whose copy could not be written) or the folder that could not be made.
    // When any file fails, none of the files of that call is left in the folder.
    QList<FontFileProblem> problems;
};

// Copies the files into the user's font folder (made if missing), never overwriting one there: a
// name already taken gets another name ("Name-2.ttf"), a hidden name loses its leading dots. Each
// copy is written under a hidden name and flushed before it is named, so that no program ever
// reads one cut short. Then writes fontconfig's cache of the folder anew, so that fc-list and
// every program started after lists them at once (the running program's own fontconfig
// configuration is left as it is).
FontInstallation installForUser(const QStringList& files);
