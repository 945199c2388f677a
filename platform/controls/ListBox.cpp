#include "ListBox.h"

#include "ErrorGuard.h"
#include "Exceptions.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace {

// How far the pointer must move, horizontally or vertically, before a press becomes a drag.
constexpr int dragThreshold = 5;

class RowDelegate : public QAbstractItemDelegate {
public:
    explicit RowDelegate(TListBox& list) : QAbstractItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        runGuarded([&] {
            m_list.paintRow(painter, option.rect, m_list.itemAt(index),
                            option.state.testFlag(QStyle::State_Selected),
                            option.state.testFlag(QStyle::State_HasFocus));
        });
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {m_list.viewport()->width(), m_list.Items()->rowHeight(m_list.itemAt(index))};
    }

private:
    TListBox& m_list;
};

void drawFocusRectangle(QPainter* painter, const QRect& rect) {
    // A dotted rectangle that inverts what lies beneath it, as the platform's focus mark does.
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 0, Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace

TListBoxStrings::TListBoxStrings(TListBox& list) : QAbstractListModel(&list), m_list(list) {}

QString TListBoxStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError(Messages::listIndexOutOfBounds(index));
    return m_rows[size_t(index)].text;
}

QStringList TListBoxStrings::toStringList() const {
    QStringList texts;
    texts.reserve(Count());
    for (const Row& row : m_rows)
        texts.append(row.text);
    return texts;
}

void TListBoxStrings::checkRoom() const {
    if (Count() >= m_capacity)
        throw EStringListError(Messages::cannotInsertLine);
}

void TListBoxStrings::appendMeasured(const QString& text) {
    checkRoom();
    m_rows.push_back({text, m_list.ItemHeight()});
    m_rows.back().height = m_list.measureRow(Count() - 1);
}

int TListBoxStrings::Add(const QString& text) {
    checkRoom();
    beginInsertRows({}, Count(), Count());
    auto done = qScopeGuard([this] { endInsertRows(); });
    appendMeasured(text);
    return Count() - 1;
}

void TListBoxStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
    // Qt's view would select a neighbour of the removed row; a list box leaves none selected.
    m_list.selectionModel()->clearSelection();
}

void TListBoxStrings::Clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TListBoxStrings::Assign(const QStringList& source) {
    m_list.setUpdatesEnabled(false);
    m_replacing = true;
    beginResetModel();
    auto resume = qScopeGuard([this] {
        m_replacing = false;
        endResetModel();
        m_list.doItemsLayout();
        // An emptied list box starts again from its first row.
        m_list.scrollToTop();
        m_list.setUpdatesEnabled(true);
        m_list.viewport()->repaint();
    });
    m_rows.clear();
    m_rows.reserve(size_t(qMin(source.size(), qsizetype(m_capacity))));
    for (const QString& text : source)
        appendMeasured(text);
}

int TListBoxStrings::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant TListBoxStrings::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_rows[size_t(index.row())].text;
    return {};
}

TListBoxShownRows::TListBoxShownRows(TListBoxStrings& items) {
    setSourceModel(&items);
    // The functions answer for the items they were given.
    connect(&items, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_shows = {};
        m_rank = {};
    });
}

void TListBoxShownRows::setRows(RowTest shows, RowRank rank) {
    m_shows = std::move(shows);
    m_rank = std::move(rank);
    invalidate();
    sort(m_rank ? 0 : -1);
}

bool TListBoxShownRows::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return !m_shows || m_shows(sourceRow);
}

bool TListBoxShownRows::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!m_rank)
        return left.row() < right.row();
    const int leftRank = m_rank(left.row());
    const int rightRank = m_rank(right.row());
    return leftRank != rightRank ? leftRank < rightRank : left.row() < right.row();
}

TListBox::TListBox(QWidget* parent) : QListView(parent), m_items(*this), m_shownRows(m_items) {
    connect(&m_preparedRows, &PreparedRows::awaitedPictureReady, viewport(),
            qOverload<>(&QWidget::update));
    // Every row paints its whole rectangle, and the paint event what lies below the rows: Qt
    // filling the list's background first would fill each row twice.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setModel(&m_shownRows);
    setItemDelegate(new RowDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(false);
    // Rows are as wide as the list; what a row draws beyond its right edge is not scrolled to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TListBox::ItemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : itemAt(selected.first());
}

void TListBox::setItemIndex(int index) {
    const QModelIndex row = viewRowOf(index);
    if (!row.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    setCurrentIndex(row);
}

void TListBox::setShownRows(TListBoxShownRows::RowTest shows, TListBoxShownRows::RowRank rank) {
    m_shownRows.setRows(std::move(shows), std::move(rank));
    // The rows shown now are other rows than those prepared around the view.
    m_preparedRows.viewMoved();
}

int TListBox::itemAt(const QModelIndex& viewRow) const {
    return m_shownRows.mapToSource(viewRow).row();
}

QModelIndex TListBox::viewRowOf(int index) const {
    if (index < 0 || index >= m_items.Count())
        return {};
    return m_shownRows.mapFromSource(m_items.index(index));
}

int TListBox::measureRow(int index) {
    int height = m_itemHeight;
    if (m_style == Style::OwnerDrawVariable && OnMeasureItem)
        // A failing measure handler leaves the row at the default height; the list goes on.
        runGuarded([&] { OnMeasureItem(index, height); });
    return height;
}

TOwnerDrawState TListBox::prepareCanvas(bool selected, bool focused) {
    m_canvas.Font = m_font;
    m_canvas.Brush.Color = palette().color(QPalette::Base);
    if (selected) {
        m_canvas.Brush.Color = palette().color(QPalette::Highlight);
        m_canvas.Font.Color = palette().color(QPalette::HighlightedText);
    }
    TOwnerDrawState state;
    state.setFlag(odSelected, selected);
    state.setFlag(odFocused, focused);
    return state;
}

void TListBox::recordRow(RowDrawing& drawing, int index, const QRect& rect, bool selected,
                         bool focused) {
    m_canvas.beginRecording(&drawing, rect.topLeft());
    auto end = qScopeGuard([this] { m_canvas.endRecording(); });
    OnDrawItem(index, rect, prepareCanvas(selected, focused));
}

void TListBox::fillWithListColour(QPainter* painter, const QRegion& region) {
    for (const QRect& rect : region)
        painter->fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
}

void TListBox::showRow(QPainter* painter, const QRect& rect, const RowDrawing& drawing) {
    if (!PreparedRows::showsPicture(drawing)) {
        fillWithListColour(painter, rect);
        drawing.replay(*painter, rect.topLeft());
    } else if (const std::optional<QImage> picture = m_preparedRows.picture(drawing)) {
        drawing.show(*painter, rect.topLeft(), *picture);
    } else {
        drawing.replayBackground(*painter, rect.topLeft());
    }
}

void TListBox::paintRow(QPainter* painter, const QRect& rect, int index, bool selected,
                        bool focused) {
    {
        // Painted onto the list or shown from its picture, the row starts on a whole device
        // pixel and stays within its rectangle: both ways give it the same pixels.
        painter->save();
        auto restore = qScopeGuard([painter] { painter->restore(); });
        snapToDevicePixel(*painter, rect.topLeft());
        painter->setClipRect(rect, Qt::IntersectClip);
        drawRow(painter, rect, index, selected, focused);
    }
    if (focused && hasFocus())
        drawFocusRectangle(painter, rect);
}

void TListBox::drawRow(QPainter* painter, const QRect& rect, int index, bool selected,
                       bool focused) {
    if (preparesRows()) {
        // Shown even when the handler fails half-way, as far as it went.
        RowDrawing drawing(rect.size(), painter->device()->devicePixelRatio());
        auto show = qScopeGuard([&] { showRow(painter, rect, drawing); });
        recordRow(drawing, index, rect, selected, focused);
        return;
    }
    fillWithListColour(painter, rect);
    m_canvas.beginPaint(painter);
    auto end = qScopeGuard([this] { m_canvas.endPaint(); });
    const TOwnerDrawState state = prepareCanvas(selected, focused);
    if (m_style == Style::OwnerDrawVariable && OnDrawItem) {
        OnDrawItem(index, rect, state);
    } else {
        m_canvas.FillRect(rect);
        TextOut(m_canvas.Handle(), rect.left() + 2, rect.top(), m_items.Strings(index),
                int(m_items.Strings(index).size()));
    }
}

void TListBox::paintEvent(QPaintEvent* event) {
    // The measure handler may repaint other controls (the gauge) while the rows are replaced, and
    // the window then paints the list too: its shown rows are those of the rows being replaced
    // until they are all in, when the list is painted again.
    if (m_items.replacing())
        return;
    // What lies below the last row shows the list's colour; rows cover their own rectangles.
    QRegion uncovered = event->region();
    if (shownCount() > 0)
        uncovered -= visualRect(model()->index(0, 0))
                         .united(visualRect(model()->index(shownCount() - 1, 0)));
    if (!uncovered.isEmpty()) {
        QPainter painter(viewport());
        fillWithListColour(&painter, uncovered);
    }
    QListView::paintEvent(event);
    if (preparesRows())
        prepareRowsAround();
}

void TListBox::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    m_preparedRows.viewMoved();
}

void TListBox::focusInEvent(QFocusEvent* event) {
    // The keys that scroll the list go to it now: the first of them finds the next page ready.
    m_preparedRows.viewMoved();
    QListView::focusInEvent(event);
}

std::optional<RowDrawing> TListBox::recordedRow(int index) {
    const QModelIndex row = viewRowOf(index);
    const QRect rect = visualRect(row);
    RowDrawing drawing(rect.size(), viewport()->devicePixelRatio());
    try {
        recordRow(drawing, index, rect, selectionModel()->isSelected(row), currentIndex() == row);
    } catch (...) {
        // A row that cannot be recorded now is painted, and its error reported, when shown.
        return std::nullopt;
    }
    return drawing;
}

void TListBox::prepareRowsAround() {
    const int first = indexAt(QPoint(0, 0)).row();
    QModelIndex last = indexAt(QPoint(0, viewport()->height() - 1));
    if (!last.isValid())
        last = model()->index(shownCount() - 1, 0);
    // Recording a row is painting it as far as the canvas can tell: what it leaves in the canvas
    // (the font measuring takes up) is put back as the last painted row left it.
    const TFont font = m_canvas.Font;
    const TBrush brush = m_canvas.Brush;
    auto restore = qScopeGuard([&] {
        m_canvas.Font = font;
        m_canvas.Brush = brush;
    });
    // The view's rows, those shown: the items they show are recorded.
    m_preparedRows.prepareAround(first, last.row(), shownCount(), [this](int viewRow) {
        return recordedRow(itemAt(model()->index(viewRow, 0)));
    });
}

void TListBox::click() {
    if (OnClick)
        runGuarded([this] { OnClick(); });
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && OnRowMenu) {
        event->accept(); // the row's menu follows, as a context menu event
        return;
    }
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        click();
        m_drag.pending = m_dragMode == DragMode::Automatic;
        m_drag.pressedAt = event->globalPosition().toPoint();
    }
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag.pending) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // While a drag may start, the pointer no longer selects rows: the press was the click.
    const QPoint global = event->globalPosition().toPoint();
    const QPoint moved = global - m_drag.pressedAt;
    if (!m_drag.active && qMax(qAbs(moved.x()), qAbs(moved.y())) >= dragThreshold) {
        m_drag.active = true;
        QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    }
    if (m_drag.active)
        moveDrag(global);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag.active && event->button() == Qt::LeftButton) {
        endDrag(event->globalPosition().toPoint(), true);
        return;
    }
    m_drag.pending = false;
    QListView::mouseReleaseEvent(event);
}

namespace {

// The list box under a point of the screen, and the point in its own coordinates.
TListBox* listBoxAt(const QPoint& globalPosition, QPoint& local) {
    for (QWidget* widget = QApplication::widgetAt(globalPosition); widget;
         widget = widget->parentWidget())
        if (auto* list = qobject_cast<TListBox*>(widget)) {
            local = list->mapFromGlobal(globalPosition);
            return list;
        }
    return nullptr;
}

bool acceptsDrop(TListBox* target, QObject* source, const QPoint& local) {
    if (!target || !target->OnDragOver)
        return false;
    bool accept = true;
    runGuarded([&] { target->OnDragOver(source, local.x(), local.y(), accept); });
    return accept;
}

} // namespace

void TListBox::moveDrag(const QPoint& globalPosition) {
    QPoint local;
    TListBox* target = listBoxAt(globalPosition, local);
    QApplication::changeOverrideCursor(acceptsDrop(target, this, local) ? Qt::DragMoveCursor
                                                                        : Qt::ForbiddenCursor);
}

void TListBox::endDrag(const QPoint& globalPosition, bool drop) {
    m_drag = {};
    QApplication::restoreOverrideCursor();
    if (!drop)
        return;
    QPoint local;
    TListBox* target = listBoxAt(globalPosition, local);
    if (acceptsDrop(target, this, local) && target->OnDragDrop)
        runGuarded([&] { target->OnDragDrop(this, local.x(), local.y()); });
}

void TListBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!OnRowMenu) {
        QListView::contextMenuEvent(event);
        return;
    }
    int index = -1;
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex row = indexAt(event->pos());
        index = row.isValid() ? itemAt(row) : -1;
    } else if ((index = ItemIndex()) >= 0) {
        // From the keyboard the menu opens at the selected row, not where the pointer rests.
        const QRect row = visualRect(viewRowOf(index)).intersected(viewport()->rect());
        where = viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint());
    }
    event->accept();
    if (index >= 0)
        runGuarded([&] { OnRowMenu(index, where); });
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && OnRowMenu) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() &&
        OnDblClick)
        runGuarded([this] { OnDblClick(); });
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    if (m_drag.active && event->key() == Qt::Key_Escape) {
        endDrag({}, false);
        return;
    }
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    if (ItemIndex() != before && ItemIndex() >= 0)
        click();
}
