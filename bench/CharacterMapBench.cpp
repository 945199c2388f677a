/*
 * Measures the character map inside the running process. The main window is shown and settled
 * first. An empty window the size of the map's central widget is then timed to its first paint as
 * a baseline. Next the large family's map is timed from the command to the first paint of its
 * grid's viewport. Page Down is then pressed a fixed number of times, first in that map and then
 * in the reference family's map. FirstPaint, an application-wide event filter, marks when a paint
 * has ended, and settle() between steps keeps one step's posted work out of the next step's time.
 */
#include "CharacterMapBench.h"

#include "Caracteres.h"
#include "Fontlist.h"
#include "Paging.h"
#include "Settle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <functional>

namespace {

// Notes the end of the first paint event that a widget passing a test handles, whichever
// widget it is (a window made later included).
class FirstPaint : public QObject {
public:
    using Test = std::function<bool(QObject*)>;
    explicit FirstPaint(Test watched) : m_watched(std::move(watched)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool done() const { return m_done; }

protected:
    // The filter sees a paint before the widget does. It delivers the event itself, so the handler
    // has finished when m_done is set, and it returns true so the widget does not paint a second
    // time. m_delivering keeps the filter from catching its own resent event, and after the first
    // match every paint passes untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_done || m_delivering || !m_watched(watched))
            return false;
        m_delivering = true;
        QCoreApplication::sendEvent(watched, event);
        m_done = true;
        return true;
    }

private:
    Test m_watched;
    bool m_delivering = false;
    bool m_done = false;
};

void waitForFirstPaint(const FirstPaint& paint) {
    while (!paint.done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 emptyWindowFirstPaint(TFormprincipal& main, const QSize& size) {
    TForm window(&main);
    auto* central = new QWidget;
    window.setCentralWidget(central);
    window.setClientSize(size.width(), size.height());
    // The watcher is made after the window is built but before Show(), so the central widget's
    // first paint cannot be missed.
    const FirstPaint paint([central](QObject* watched) { return watched == central; });
    QElapsedTimer timer;
    timer.start();
    window.Show();
    waitForFirstPaint(paint);
    return timer.nsecsElapsed();
}

QList<qint64> pageDown(TFormCaracteres& map, int pages) {
    map.Grille->setFocus();
    settle();
    QList<qint64> times;
    for (int page = 0; page < pages; ++page) {
        // Each press and release is sent straight to the grid, and settle() then runs the repaint
        // they posted, so each time includes the painting.
        const qint64 start = threadCpuNanoseconds();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(map.Grille, &press);
        QCoreApplication::sendEvent(map.Grille, &release);
        settle();
        times.append(threadCpuNanoseconds() - start);
    }
    return times;
}

} // namespace

CharacterMapFigures measureCharacterMap(TFormprincipal& main, int pages) {
    CharacterMapFigures figures;
    main.show();
    // The handle is tested before use, and waiting for exposure keeps the main window's own first
    // paint out of the figures.
    while (!main.windowHandle() || !main.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();

    // The map's window is made to learn its size, unshown, for the empty window to take it.
    const QSize mapSize = TFormCaracteres(main, referenceMapFamily).centralWidget()->size();
    figures.emptyWindowNanoseconds = emptyWindowFirstPaint(main, mapSize);
    settle();

    // The grid's cells are painted on its viewport.
    const FirstPaint paint([](QObject* watched) {
        // Only a widget whose parent is a CharacterGrid and which is that grid's viewport matches;
        // the grid itself and every other widget are ignored.
        return watched->parent() && qobject_cast<CharacterGrid*>(watched->parent()) &&
               static_cast<QWidget*>(watched) ==
                   qobject_cast<CharacterGrid*>(watched->parent())->viewport();
    });
    QElapsedTimer timer;
    timer.start();
    main.showCharacterMap(largeMapFamily); // as the menu's command does
    waitForFirstPaint(paint);
    figures.firstScreenNanoseconds = timer.nsecsElapsed();
    figures.characters = main.FormCaracteres->map().characters().size();
    settle();
    figures.pageNanoseconds = pageDown(*main.FormCaracteres, pages);

    // Settling after the first paging keeps its leftover events out of the reference map's times.
    main.showCharacterMap(referenceMapFamily);
    settle();
    figures.referencePageNanoseconds = pageDown(*main.FormCaracteres, pages);
    return figures;
}
