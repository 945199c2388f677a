#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TFormprincipal;

// The sample that paging draws: about 25 characters.
inline const QString pagingSample = QStringLiteral("Portez ce vieux whisky au");
constexpr int pagingSize = 10;

struct PagingFigures {
    // The user-interface thread's CPU time for each Page Down, the row painting included.
    QList<qint64> pageNanoseconds;
    // CPU time of the whole process, every thread, from the keyboard focus going to the list to
    // the last row.
    qint64 totalCpuNanoseconds = 0;
    qint64 peakBeforeBytes = 0;
    qint64 peakAfterBytes = 0;
};

// Puts the main window in full screen with the sample at 10 points, then pages through the whole
// list with Page Down as a user does, giving the prepared rows the moments between two presses
// (not counted as the user-interface thread's time). prepared chooses between rows shown from
// prepared pictures and rows painted straight onto the list.
PagingFigures measurePaging(TFormprincipal& window, bool prepared);

// The floor of showing a family's sample: for the face each row is drawn with, FreeType opens it,
// sets the size and renders every glyph of the sample. Returns the CPU time, in nanoseconds, for
// the families of the installed font list, and counts the faces it drew.
qint64 freeTypeFloorNanoseconds(int& faces);
