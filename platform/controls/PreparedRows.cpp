#include "PreparedRows.h"

#include <QCoreApplication>
#include <QPromise>
#include <algorithm>
#include <memory>
#include <pthread.h>
#include <utility>

namespace {

// The CPU time a thread has used, by its clock, in milliseconds: what a drawing holds the thread
// up by, however busy the machine is.
qint64 cpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

QImage timedRender(const RowDrawing& drawing, qint64& milliseconds) {
    const qint64 start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    QImage picture = drawing.render();
    milliseconds = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
    return picture;
}

} // namespace

PreparedRows::PreparedRows() {
    // One worker: Qt loads a typeface, most of what a row costs, holding its font database's
    // lock, so that more workers mostly wait for each other, at a cost of their own.
    m_painters.setMaxThreadCount(1);
    m_pictures.setMaxCost(budgetKilobytes);
}

PreparedRows::~PreparedRows() {
    // The worker posts its pictures to this object: it stops after the row it is drawing.
    m_worker.stopping = true;
    m_painters.clear();
    m_painters.waitForDone();
}

int PreparedRows::cost(const RowDrawing& drawing) {
    // At a pixel ratio of 2 the picture takes four times as many bytes as it counts.
    const QSize row = drawing.size();
    return int(qMax(qint64(1), qint64(row.width()) * row.height() * qint64(sizeof(QRgb)) / 1024));
}

bool PreparedRows::showsPicture(const RowDrawing& drawing) {
    return drawing.coversItself() && cost(drawing) <= largestPictureKilobytes;
}

std::optional<QImage> PreparedRows::picture(const RowDrawing& drawing) {
    if (const QImage* kept = m_pictures.object(drawing))
        return *kept;
    if (leftToWorker(drawing)) {
        m_awaited.insert(drawing);
        if (!m_preparing.contains(drawing)) {
            m_preparing.insert(drawing);
            prepare({drawing});
        }
        return std::nullopt;
    }
    qint64 milliseconds = 0;
    const QImage picture = timedRender(drawing, milliseconds);
    ++m_counts.drawnWhenShown;
    noteDrawingTime(drawing, milliseconds);
    keep(drawing, picture);
    return picture;
}

bool PreparedRows::leftToWorker(const RowDrawing& drawing) {
    if (!m_slowFonts.isEmpty()) {
        const QList<QFont> fonts = drawing.textFonts();
        if (std::any_of(fonts.cbegin(), fonts.cend(),
                        [this](const QFont& font) { return m_slowFonts.contains(font); }))
            return true;
    }
    // The worker has spent longer on this very row than a slow picture takes: drawing it again
    // here would take as long, and the worker is done with it sooner.
    const QMutexLocker locked(&m_worker.lock);
    return m_worker.drawing == drawing &&
           cpuMilliseconds(m_worker.clock) - m_worker.drawingSince > slowPictureMilliseconds;
}

void PreparedRows::viewMoved() {
    m_viewMoved = true;
}

void PreparedRows::prepareAround(int first, int last, int rowCount, const RecordRow& record) {
    if (!std::exchange(m_viewMoved, false) || first < 0)
        return;
    const int shown = last - first + 1;
    QList<RowDrawing> wanted;
    for (int step = 1; step <= shown; ++step)
        for (const int row : {last + step, first - step}) {
            if (row < 0 || row >= rowCount)
                continue;
            const std::optional<RowDrawing> drawing = record(row);
            if (drawing && showsPicture(*drawing) && !m_pictures.contains(*drawing) &&
                !m_preparing.contains(*drawing)) {
                m_preparing.insert(*drawing);
                wanted.append(*drawing);
            }
        }
    prepare(wanted);
}

void PreparedRows::prepare(const QList<RowDrawing>& drawings) {
    if (drawings.isEmpty())
        return;
    // One task for them all, in order: waking a thread costs more than drawing a row.
    const auto done = std::make_shared<QPromise<void>>();
    m_lastPreparation = done->future();
    m_painters.start([this, drawings, done] {
        done->start();
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        for (const RowDrawing& drawing : drawings) {
            if (m_worker.stopping)
                break;
            {
                const QMutexLocker locked(&m_worker.lock);
                m_worker.drawing = drawing;
                m_worker.clock = clock;
                m_worker.drawingSince = cpuMilliseconds(clock);
            }
            qint64 milliseconds = 0;
            const QImage picture = timedRender(drawing, milliseconds);
            releaseThreadFonts();
            QMetaObject::invokeMethod(
                this,
                [this, drawing, picture, milliseconds] {
                    takePrepared(drawing, picture, milliseconds);
                },
                Qt::QueuedConnection);
            const QMutexLocker locked(&m_worker.lock);
            m_worker.drawing = RowDrawing();
        }
        done->finish();
    });
}

void PreparedRows::takePrepared(const RowDrawing& drawing, const QImage& picture,
                                qint64 milliseconds) {
    m_preparing.remove(drawing);
    ++m_counts.drawnOnWorker;
    noteDrawingTime(drawing, milliseconds);
    keep(drawing, picture);
    if (m_awaited.remove(drawing))
        emit awaitedPictureReady();
}

void PreparedRows::noteDrawingTime(const RowDrawing& drawing, qint64 milliseconds) {
    if (milliseconds > slowPictureMilliseconds)
        for (const QFont& font : drawing.textFonts())
            m_slowFonts.insert(font);
}

void PreparedRows::keep(const RowDrawing& drawing, const QImage& picture) {
    m_pictures.insert(drawing, new QImage(picture), cost(drawing));
}

void PreparedRows::waitForPrepared() {
    // The one worker takes its tasks in turn: when the last one is done, so are the others. (The
    // pool's own waiting would also end its thread, and the next page would start another.)
    m_lastPreparation.waitForFinished();
    QCoreApplication::sendPostedEvents(this);
}

void PreparedRows::forgetPictures() {
    waitForPrepared();
    m_pictures.clear();
    m_awaited.clear();
    m_slowFonts.clear();
    m_viewMoved = true;
}
