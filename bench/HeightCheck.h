#pragma once

#include "Report.h"

#include <QStringList>

struct HeightComparison {
    int compared = 0;
    // How many of the heights came from the font files rather than from Qt.
    int fromFontFiles = 0;
    QStringList differences;
};

// Compares the program's line height with QFontMetrics::height() for each face at each of the
// given sizes, in each of the four styles.
HeightComparison compareLineHeights(const QStringList& faces, const QList<int>& sizes);

// The comparison of one share of the installed families, at the sizes the machine-wide check
// uses: the families share + k * shares.
HeightComparison compareInstalledShare(int share, int shares);

// What starts each of the lines a checking child prints for a difference.
inline constexpr const char* differenceTag = "difference ";

// Every installed family compared, shared among child processes side by side; a child that fails
// counts as a difference.
HeightComparison checkHeightsOnThisMachine();

// Adds the comparison's "heights/compared", "heights/from_files" and "heights/differences".
void addHeightFigures(const HeightComparison& comparison, Figures& figures);
