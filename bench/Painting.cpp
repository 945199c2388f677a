#include "Painting.h"

#include "Edit.h"
#include "Fontlist.h"
#include "Panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QWindow>

namespace {

constexpr int pagesBack = 3;

// Times every paint event of a widget, handling of the event included.
class PaintTimer : public QObject {
public:
    explicit PaintTimer(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }

    qint64 takeNanoseconds() { return std::exchange(m_nanoseconds, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget || event->type() != QEvent::Paint || m_delivering)
            return false;
        m_delivering = true;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(m_widget, event);
        m_nanoseconds += timer.nsecsElapsed();
        m_delivering = false;
        return true;
    }

private:
    QWidget* m_widget;
    qint64 m_nanoseconds = 0;
    bool m_delivering = false;
};

// The plain way to paint a row's sample: a default QFont for the row, merging included.
void paintRowNaively(TFormprincipal& window, int index, const QRect& rect) {
    QPainter* painter = window.ListBox1->Canvas()->Handle()->painter;
    painter->fillRect(rect, window.PanelCoulFond->Color());
    const QFont font = makeFont(window.ListBox1->Items()->Strings(index),
                                window.TrackBarTaille->value(), window.sampleStyle());
    painter->setFont(font);
    painter->setPen(window.PanelCouleur->Color());
    const QFontMetrics metrics(font, painter->device());
    painter->drawText(QPoint(rect.left() + 1, rect.top() + metrics.ascent()),
                      window.Edittext->text());
}

void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

void waitUntilShown(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
}

} // namespace

PaintFigures measurePainting(TFormprincipal& window, RowPainting painting) {
    TListBox& list = *window.ListBox1;
    window.Edittext->setText(QStringLiteral("Portez ce vieux whisky au juge blond qui fume"));

    const auto programPainting = list.OnDrawItem;
    const auto paintRow = [&](int index, const QRect& rect, TOwnerDrawState state) {
        if (painting == RowPainting::Naive)
            paintRowNaively(window, index, rect);
        else
            programPainting(index, rect, state);
    };
    // Rows painted since the last count, and those among them painted for the first time.
    QSet<int> painted;
    int rows = 0;
    int newRows = 0;
    list.OnDrawItem = [&](int index, const QRect& rect, TOwnerDrawState state) {
        ++rows;
        if (!painted.contains(index)) {
            painted.insert(index);
            ++newRows;
        }
        paintRow(index, rect, state);
    };

    PaintTimer timer(list.viewport());
    PaintFigures figures;
    waitUntilShown(window);
    figures.firstScreenNanoseconds = timer.takeNanoseconds();
    figures.firstScreenRows = std::exchange(newRows, 0);

    QScrollBar& scrollBar = *list.verticalScrollBar();
    while (scrollBar.value() < scrollBar.maximum()) {
        scrollBar.setValue(scrollBar.value() + scrollBar.pageStep());
        settle();
    }
    figures.scrollNanoseconds = timer.takeNanoseconds();
    figures.scrolledRows = std::exchange(newRows, 0);

    rows = 0;
    for (int page = 0; page < pagesBack; ++page) {
        scrollBar.setValue(scrollBar.value() - scrollBar.pageStep());
        settle();
    }
    figures.scrollBackNanoseconds = timer.takeNanoseconds();
    figures.scrolledBackRows = rows;
    list.OnDrawItem = programPainting;
    return figures;
}
