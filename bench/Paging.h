#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TFormprincipal;

// The sample that paging draws: about 25 characters.
inline const QString pagingSample = QStringLiteral("Portez ce vieux whisky au");
constexpr int pagingSize = 10;

// The calling thread's CPU time, in nanoseconds: a frame's cost to the user-interface thread,
// whatever else the machine runs.
qint64 threadCpuNanoseconds();

struct PagingFigures {
    // The user-interface thread's CPU time for each Page Down, the row painting included.
    QList<qint64> pageNanoseconds;
    // Pictures of rows the user-interface thread drew because they were not ready.
    int picturesDrawnWhenShown = 0;
    // CPU time of the whole process, every thread, from the keyboard focus going to the list to
    // the last row.
    qint64 totalCpuNanoseconds = 0;
    qint64 peakBeforeBytes = 0;
    qint64 peakAfterBytes = 0;
};

// How the user presses Page Down: with a pause after each press, long enough for the rows being
// prepared to be ready (not counted as the user-interface thread's time), or holding the key down,
// each press following the last as soon as its page is painted.
enum class Presses { WithPauses, Held };

// Puts the main window in full screen with the sample at 10 points, then pages through the whole
// list with Page Down as a user does. prepared chooses between rows shown from prepared pictures
// and rows painted straight onto the list.
PagingFigures measurePaging(TFormprincipal& window, bool prepared, Presses presses);

// Makes the window full screen as the user does, with "Plein Ecran", and waits until it shows.
void showFullScreen(TFormprincipal& window);

// The floor of showing a family's sample: for the face each row is drawn with, FreeType opens it,
// sets the size and renders every glyph of the sample. Returns the CPU time, in nanoseconds, for
// the families of the installed font list, and counts the faces it drew.
qint64 freeTypeFloorNanoseconds(int& faces);

// How many points FreeType draws for a character's glyph in a font file at a size in points, with
// the settings Qt gives it (light hinting, the CFF engine's stem darkening); 0 when it refuses the
// glyph.
int drawnOutlinePoints(const QString& fontFile, char32_t character, int pointSize);
