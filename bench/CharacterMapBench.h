#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TFormprincipal;

// The family whose map is measured: some 65,000 characters.
inline const QString largeMapFamily = QStringLiteral("Noto Sans CJK JP");
// The family the map's paging is compared with: a few thousand Latin, Greek and Cyrillic ones.
inline const QString referenceMapFamily = QStringLiteral("DejaVu Sans");

struct CharacterMapFigures {
    // From the command to the end of the map window's first paint.
    qint64 firstScreenNanoseconds = 0;
    // The same for an empty window of the same size: what showing any window costs.
    qint64 emptyWindowNanoseconds = 0;
    qsizetype characters = 0;
    // The user-interface thread's CPU time for each Page Down in the grid, its painting included.
    QList<qint64> pageNanoseconds;
    QList<qint64> referencePageNanoseconds;
};

// With the main window shown: an empty window first, then the map of the large family, whose grid
// is paged down with Page Down as a user does; then the same paging in the reference family's
// map.
CharacterMapFigures measureCharacterMap(TFormprincipal& main, int pages);
