#include "Painting.h"

#include "Edit.h"
#include "Fontlist.h"
#include "Panel.h"
#include "Settle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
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

void waitUntilShown(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
}

// The rows in view.
QList<int> rowsInView(TListBox& list) {
    const QModelIndex first = list.indexAt(QPoint(0, 0));
    QModelIndex last = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    if (!first.isValid())
        return {};
    if (!last.isValid())
        last = list.model()->index(list.Items()->Count() - 1, 0);
    QList<int> rows;
    for (int row = first.row(); row <= last.row(); ++row)
        rows.append(row);
    return rows;
}

} // namespace

PaintFigures measurePainting(TFormprincipal& window, RowPainting painting) {
    TListBox& list = *window.ListBox1;
    window.Edittext->setText(QStringLiteral("Portez ce vieux whisky au juge blond qui fume"));
    // The naive painting draws on the list itself; so does the program's, as it did before rows
    // were prepared: these lines measure painting a row (paging measures the prepared rows).
    list.setPreparedRows(false);
    const auto programPainting = list.OnDrawItem;
    if (painting == RowPainting::Naive)
        list.OnDrawItem = [&](int index, const QRect& rect, TOwnerDrawState) {
            paintRowNaively(window, index, rect);
        };
    // Rows that came into view, and those among them seen for the first time.
    QHash<int, bool> seen;
    const auto newRowsInView = [&] {
        int fresh = 0;
        for (int row : rowsInView(list))
            if (!std::exchange(seen[row], true))
                ++fresh;
        return fresh;
    };

    PaintTimer timer(list.viewport());
    PaintFigures figures;
    waitUntilShown(window);
    figures.firstScreenNanoseconds = timer.takeNanoseconds();
    figures.firstScreenRows = newRowsInView();

    QScrollBar& scrollBar = *list.verticalScrollBar();
    while (scrollBar.value() < scrollBar.maximum()) {
        scrollBar.setValue(scrollBar.value() + scrollBar.pageStep());
        settle();
        figures.scrolledRows += newRowsInView();
    }
    figures.scrollNanoseconds = timer.takeNanoseconds();

    for (int page = 0; page < pagesBack; ++page) {
        scrollBar.setValue(scrollBar.value() - scrollBar.pageStep());
        settle();
        figures.scrolledBackRows += int(rowsInView(list).size());
    }
    figures.scrollBackNanoseconds = timer.takeNanoseconds();
    list.OnDrawItem = programPainting;
    return figures;
}
