#pragma once

#include "Canvas.h"
#include "PreparedRows.h"
#include "RowDrawing.h"

#include <QAbstractListModel>
#include <QFlags>
#include <QListView>
#include <QSortFilterProxyModel>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class TListBox;

enum TOwnerDrawStateFlag { odSelected = 0x1, odFocused = 0x2 };
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

// The rows of a list box: a text and a height each. Appending a row measures it at once.
class TListBoxStrings : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TListBoxStrings(TListBox& list);

    int Count() const { return int(m_rows.size()); }
    // Throws "Index de liste hors limites" for an index outside the rows.
    QString Strings(int index) const;
    int rowHeight(int index) const { return m_rows[size_t(index)].height; }
    QStringList toStringList() const;

    // Appends a row and measures it; throws "Ne peut insérer une ligne" when the list is full.
    int Add(const QString& text);
    // An index outside the rows, -1 included, changes nothing and reports nothing.
    void Delete(int index);
    void Clear();
    // Replaces every row, appending and measuring the source's entries one by one with painting
    // suspended; rows added before an error stay. Repaints once at the end.
    void Assign(const QStringList& source);
    // Whether Assign() is replacing the rows: the views of the rows are then out of date.
    bool replacing() const { return m_replacing; }

    // How many rows the list can hold; tests lower it to provoke a full list.
    void setCapacity(int capacity) { m_capacity = capacity; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        QString text;
        int height;
    };
    void checkRoom() const;
    void appendMeasured(const QString& text);

    TListBox& m_list;
    std::vector<Row> m_rows;
    int m_capacity = std::numeric_limits<int>::max();
    bool m_replacing = false;
};

// Which rows of a list box are shown, and in what order: a view of its items that leaves them,
// their heights and their indices as they are.
class TListBoxShownRows : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using RowTest = std::function<bool(int index)>;
    using RowRank = std::function<int(int index)>;

    explicit TListBoxShownRows(TListBoxStrings& items);
    void setRows(RowTest shows, RowRank rank);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RowTest m_shows;
    RowRank m_rank;
};

// A single-selection list box. In owner-drawn variable mode the program measures every row when
// it is appended and paints every row on the list's canvas; in standard mode the rows have one
// fixed height and show their text.
class TListBox : public QListView {
    Q_OBJECT
public:
    enum class Style { Standard, OwnerDrawVariable };

    explicit TListBox(QWidget* parent = nullptr);

    TListBoxStrings* Items() { return &m_items; }
    const TListBoxStrings* Items() const { return &m_items; }
    TCanvas* Canvas() { return &m_canvas; }

    Style style() const { return m_style; }
    void setStyle(Style style) { m_style = style; }
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height) { m_itemHeight = height; }
    // The list's own font, which the canvas is set to before each row is painted.
    TFont& listFont() { return m_font; }

    // The selected row, -1 when none is.
    int ItemIndex() const;
    // Selects the row; a row not shown, like an index outside the rows, leaves none selected.
    void setItemIndex(int index);

    // Shows only the rows that `shows` accepts, those of the lowest `rank` first and in the items'
    // order among equal ranks; no function shows every row, in the items' order. Only what the
    // view shows changes: the items, their heights and indices, and the selection's index, stay.
    // Replacing the items (Assign, Clear) shows every row again, until this is called anew.
    void setShownRows(TListBoxShownRows::RowTest shows, TListBoxShownRows::RowRank rank = {});
    int shownCount() const { return m_shownRows.rowCount(); }
    // The index of the item the view shows at a row of the view, and the other way round (-1
    // for a row not shown).
    int itemAt(const QModelIndex& viewRow) const;
    QModelIndex viewRowOf(int index) const;

    std::function<void(int index, int& height)> OnMeasureItem;
    std::function<void(int index, const QRect& rect, TOwnerDrawState state)> OnDrawItem;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Automatic drag mode: a press on a row is a complete click first; moving the pointer 5 pixels
    // away with the button down then drags the list. Over a control whose drag-over handler
    // accepts (accept starts out true) the drag cursor shows and a release calls its drop handler;
    // anywhere else the no-drop cursor shows and a release drops nothing.
    enum class DragMode { Manual, Automatic };
    void setDragMode(DragMode mode) { m_dragMode = mode; }
    std::function<void(QObject* source, int x, int y, bool& accept)> OnDragOver;
    std::function<void(QObject* source, int x, int y)> OnDragDrop;
    bool dragging() const { return m_drag.active; }

    // A row's own menu: a right click on a row, or the keyboard's menu key (Shift+F10) with a row
    // selected, gives the row's index and where on the screen its menu opens. While this is set,
    // a right press neither selects a row nor clicks.
    std::function<void(int index, const QPoint& globalPosition)> OnRowMenu;

    // Owner-drawn rows are recorded as they are painted, and shown from a picture of them kept
    // under that recording; after a paint that follows a move of the view or the keyboard focus
    // coming to the list, the rows a page above and below it are recorded too and their pictures
    // drawn on a worker thread, so that scrolling on finds them ready (a list only looked at
    // costs nothing more). A row in a font found slow to draw, or one the worker has been drawing
    // for as long, is not drawn on this thread: it shows its background until the worker's
    // picture is ready (PreparedRows keeps the pictures and runs the worker).
    // Off, every row is painted straight onto the list (tests compare the two).
    void setPreparedRows(bool on) { m_preparesRows = on; }
    // Waits until the rows being prepared are ready.
    void waitForPreparedRows() { m_preparedRows.waitForPrepared(); }
    // Before the fonts shown change: waits for the rows being prepared and forgets every row's
    // picture.
    void forgetPreparedRows() { m_preparedRows.forgetPictures(); }
    // How many row pictures were drawn: on this thread, for rows shown before they were ready,
    // and on the worker.
    using PictureCounts = PreparedRows::Counts;
    PictureCounts pictureCounts() const { return m_preparedRows.counts(); }

    // Used by the rows' delegate.
    int measureRow(int index);
    void paintRow(QPainter* painter, const QRect& rect, int index, bool selected, bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether rows are shown from prepared pictures: owner-drawn rows, unless turned off.
    bool preparesRows() const {
        return m_style == Style::OwnerDrawVariable && OnDrawItem && m_preparesRows;
    }
    // Sets the canvas as the list does before a row's drawing handler runs: the list's font and
    // brush, the highlight for a selected row. Returns the row's state.
    TOwnerDrawState prepareCanvas(bool selected, bool focused);
    // Paints a row onto the list, or shows it from its picture.
    void drawRow(QPainter* painter, const QRect& rect, int index, bool selected, bool focused);
    void recordRow(RowDrawing& drawing, int index, const QRect& rect, bool selected, bool focused);
    // A row's recording as it stands in the view, or nothing when its drawing handler fails.
    std::optional<RowDrawing> recordedRow(int index);
    // Shows a row from its picture, or its background while the worker draws the picture; a row
    // not shown from a picture is painted onto the list.
    void showRow(QPainter* painter, const QRect& rect, const RowDrawing& drawing);
    void fillWithListColour(QPainter* painter, const QRegion& region);
    void prepareRowsAround();
    void click();
    void moveDrag(const QPoint& globalPosition);
    void endDrag(const QPoint& globalPosition, bool drop);

    TListBoxStrings m_items;
    TListBoxShownRows m_shownRows;
    TCanvas m_canvas;
    TFont m_font;
    Style m_style = Style::Standard;
    int m_itemHeight = 16;
    DragMode m_dragMode = DragMode::Manual;
    bool m_preparesRows = true;
    PreparedRows m_preparedRows;
    struct {
        bool pending = false; // the button went down on a row in automatic mode
        bool active = false;  // the pointer has moved far enough: the list is being dragged
        QPoint pressedAt;
    } m_drag;
};
