#pragma once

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
