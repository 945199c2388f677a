/*
 * Measures paging through the main window's font list with Page Down, as a user does. It records
 * the user-interface thread's CPU time for each press, the whole process's CPU time, and peak
 * memory. measurePaging sets the size and sample, shows the window full screen, and then presses
 * and settles until the last row shows, waiting for prepared rows when presses pause.
 * freeTypeFloorNanoseconds and drawnOutlinePoints each create and free their own FreeType library
 * to give reference figures.
 */
#include "Paging.h"

#include "Edit.h"
#include "Fontlist.h"
#include "Fonts.h"
#include "QtFontFaces.h"
#include "Screen.h"
#include "Settle.h"
#include "SpeedButton.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSlider>
#include <QWindow>
#include <ctime>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <sys/resource.h>

namespace {

qint64 processCpuNanoseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto nanoseconds = [](const timeval& t) {
        // For example, 1 s and 250000 µs give 1,250,000,000 ns.
        return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000;
    };
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

qint64 peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is in kilobytes, hence the factor of 1024. The peak never falls, so the
    // before and after values bound what paging added.
    return qint64(usage.ru_maxrss) * 1024;
}

bool lastRowShown(TListBox& list) {
    const QModelIndex bottom = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    // An invalid index at the viewport's bottom pixel means the rows end above it, so the last row
    // is already shown.
    return !bottom.isValid() || bottom.row() == list.Items()->Count() - 1;
}

void pressPageDown(TListBox& list) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    // Both events are delivered synchronously, so the press is handled before settle runs.
    QCoreApplication::sendEvent(&list, &press);
    QCoreApplication::sendEvent(&list, &release);
}

} // namespace

qint64 threadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void showFullScreen(TFormprincipal& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.SpeedButton1->setDown(true);
    window.SpeedButton1Click();
    settle();
}

PagingFigures measurePaging(TFormprincipal& window, bool prepared, Presses presses) {
    TListBox& list = *window.ListBox1;
    // The size, sample and prepared mode are set before the window is shown, so the first rows are
    // drawn with them.
    list.setPreparedRows(prepared);
    window.TrackBarTaille->setValue(pagingSize);
    window.Edittext->setText(pagingSample);
    window.ButtonvisualiserClick();
    showFullScreen(window);

    PagingFigures figures;
    figures.peakBeforeBytes = peakResidentBytes();
    const qint64 cpuBefore = processCpuNanoseconds();
    // The user goes to the list, which prepares the rows of the next page, and pages.
    list.setFocus();
    settle();
    list.waitForPreparedRows();
    settle();
    // drawnWhenShown is taken as a baseline here and subtracted afterwards, so pictures drawn
    // during setup are not counted.
    const int drawnBefore = list.pictureCounts().drawnWhenShown;
    while (!lastRowShown(list)) {
        // Thread CPU time counts only this thread, leaving out work done by threads that prepare
        // rows.
        const qint64 start = threadCpuNanoseconds();
        pressPageDown(list);
        settle();
        figures.pageNanoseconds.append(threadCpuNanoseconds() - start);
        if (presses == Presses::WithPauses) {
            // The moment before the next press, in which the rows about to come are prepared.
            list.waitForPreparedRows();
            settle();
        }
    }
    // Waiting here lets the last preparations finish, so they are included in the total CPU time
    // and the peak memory.
    list.waitForPreparedRows();
    figures.picturesDrawnWhenShown = list.pictureCounts().drawnWhenShown - drawnBefore;
    figures.totalCpuNanoseconds = processCpuNanoseconds() - cpuBefore;
    figures.peakAfterBytes = peakResidentBytes();
    return figures;
}

qint64 freeTypeFloorNanoseconds(int& faces) {
    faces = 0;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return 0;
    const qint64 start = processCpuNanoseconds();
    for (const QString& family : Screen->Fonts) {
        const std::optional<FontFaceFile> file =
            fontFaceQtLoads(fontFamilyFor(family), QFont::Normal, false);
        FT_Face face = nullptr;
        if (!file || FT_New_Face(library, file->path.constData(), file->index, &face))
            continue;
        // Char sizes are in 26.6 fixed point: 10 pt becomes 640, at 96 dpi.
        FT_Set_Char_Size(face, 0, pagingSize * 64, 96, 96);
        for (QChar character : pagingSample)
            FT_Load_Glyph(face, FT_Get_Char_Index(face, character.unicode()), FT_LOAD_RENDER);
        FT_Done_Face(face);
        // Only faces that opened are counted; families without a file or whose open fails are
        // skipped.
        ++faces;
    }
    const qint64 spent = processCpuNanoseconds() - start;
    // The library is freed after the time is read, so its teardown is not counted.
    FT_Done_FreeType(library);
    return spent;
}

int drawnOutlinePoints(const QString& fontFile, char32_t character, int pointSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return 0;
    const FT_Bool darkening = false; // the property's name says "no stem darkening"
    // The property is set on the library before any face is opened, so the CFF driver uses it for
    // the face below.
    FT_Property_Set(library, "cff", "no-stem-darkening", &darkening);
    FT_Face face = nullptr;
    int points = 0;
    if (!FT_New_Face(library, QFile::encodeName(fontFile).constData(), 0, &face)) {
        FT_Set_Char_Size(face, 0, pointSize * 64, 96, 96);
        // FT_LOAD_NO_BITMAP forces an outline. If loading fails, points stays 0.
        if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, character),
                           FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP))
            points = face->glyph->outline.n_points;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return points;
}
