#pragma once

#include "RowDrawing.h"

#include <QCache>
#include <QFont>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <ctime>
#include <functional>
#include <optional>

// The pictures rows are shown from, kept under the rows' recordings, and the worker thread that
// draws the pictures of rows about to come into view. A recording holds every input of its row's
// pixels, the screen's pixel ratio included, so that a picture is never shown for a row that
// would draw other pixels: a change of any setting changes the recordings, and the pictures of
// older recordings are only ever shown for those recordings.
class PreparedRows : public QObject {
    Q_OBJECT
public:
    // The pictures are kept up to a budget in kilobytes, each counted as its whole row at the
    // list's own size (a few pages of rows of the whole screen's width), so that the budget holds
    // as many rows whatever their samples' widths and the screen's pixel ratio. A row is shown
    // from a picture only when it takes at most a share of the budget: a row made tall by a tall
    // background picture is painted onto the list instead.
    static constexpr int budgetKilobytes = 16 * 1024;
    static constexpr int largestPictureKilobytes = budgetKilobytes / 4;
    // A picture that took more CPU time than this to draw (most take a millisecond or two) makes
    // its fonts slow: drawn on the user-interface thread, a few rows in them would hold a frame
    // past the quarter of a second a user waits for.
    static constexpr qint64 slowPictureMilliseconds = 50;

    PreparedRows();
    // Stops the worker after the row it is drawing.
    ~PreparedRows() override;

    // What a row's picture counts against the budget, in kilobytes.
    static int cost(const RowDrawing& drawing);
    // Whether a row is shown from a picture: it covers itself, and its picture would take at most
    // the largest share of the budget. Any other row is painted straight onto the list.
    static bool showsPicture(const RowDrawing& drawing);

    // The picture of a row that showsPicture(): the one kept, or else one drawn now and kept.
    // Nothing when the row is left to the worker (its fonts were found slow to draw, or the worker
    // has been drawing that very row for as long as a slow one takes): awaitedPictureReady() is
    // emitted once the worker has drawn it.
    std::optional<QImage> picture(const RowDrawing& drawing);

    // A row's recording, or nothing when it cannot be recorded now.
    using RecordRow = std::function<std::optional<RowDrawing>(int row)>;
    // The view moved, or may soon (the keyboard focus came to it).
    void viewMoved();
    // After a paint that follows a move of the view, has the pictures of the rows a view's height
    // below and above the rows shown (first to last, first -1 when none is) drawn on the worker,
    // nearest first, those below before those above: the way a list is read. The rows of a list
    // only looked at cost nothing more.
    void prepareAround(int first, int last, int rowCount, const RecordRow& record);
    // Waits until the rows being prepared are ready, and takes their pictures.
    void waitForPrepared();
    // Waits for the worker, then forgets every picture and slow font: the same font's name may
    // stand for another face from now on (fonts were opened or let go).
    void forgetPictures();

    // How many row pictures were drawn: on this thread, for rows shown before they were ready,
    // and on the worker.
    struct Counts {
        int drawnWhenShown = 0;
        int drawnOnWorker = 0;
    };
    Counts counts() const { return m_counts; }

signals:
    // A row shown without its picture can be shown from it now.
    void awaitedPictureReady();

private:
    // Whether the user-interface thread leaves a row's picture to the worker.
    bool leftToWorker(const RowDrawing& drawing);
    // Has the pictures of rows being prepared drawn on the worker.
    void prepare(const QList<RowDrawing>& drawings);
    // Takes a picture the worker drew.
    void takePrepared(const RowDrawing& drawing, const QImage& picture, qint64 milliseconds);
    void noteDrawingTime(const RowDrawing& drawing, qint64 milliseconds);
    void keep(const RowDrawing& drawing, const QImage& picture);

    QCache<RowDrawing, QImage> m_pictures;
    QSet<RowDrawing> m_preparing;
    // Rows shown with their background only, until their pictures are ready.
    QSet<RowDrawing> m_awaited;
    // Fonts of rows whose pictures took too long to draw.
    QSet<QFont> m_slowFonts;
    // Whether the view has moved since the rows around it were last prepared.
    bool m_viewMoved = false;
    Counts m_counts;
    QThreadPool m_painters;
    QFuture<void> m_lastPreparation;
    // Shared with the worker: whether the rows are going away, the row it is drawing, and since
    // when by the CPU clock of its thread.
    struct {
        std::atomic<bool> stopping = false;
        QMutex lock;
        RowDrawing drawing;
        clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
        qint64 drawingSince = 0;
    } m_worker;
};
