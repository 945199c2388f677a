/*
 * Shows a character map as a table. The model turns the map's blocks into rows: one heading row
 * per block, then rows holding up to the column count of that block's characters. Each row records
 * its block and the index of its first character, so a cell's character index is that first index
 * plus its column, and a cell past the block's end holds nothing. The view draws character cells
 * itself and reports Enter, left double-clicks, the pointer leaving and resizes as signals for its
 * owner to act on.
 */
#include "CharacterGrid.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

namespace {

// Draws a character's cell straight in its font: the style's way of drawing an item view's cell,
// which lays out any text with an icon and a check box, costs several times more, and a page of
// a map draws hundreds of cells. Headings are drawn the style's way.
class CharacterCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Headings and blank cells carry a negative index and are drawn the style's way, so their
        // background, foreground and alignment roles apply.
        if (index.data(CharacterGridModel::characterIndexRole).toLongLong() < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style's drawing is bypassed, so the selection highlight is filled here; an
        // unselected cell is not filled.
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // The font comes from the model's FontRole, the same font for every character cell.
        painter->setFont(index.data(Qt::FontRole).value<QFont>());
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    }
};

} // namespace

// For example, a block of 20 characters starting at index 40, with 8 columns, gives a heading row
// with first 40, then rows starting at 40, 48 and 56; the last four cells of the final row are
// blank.
void CharacterGridModel::setMap(const CharacterMap* map, int columns) {
    // Every row and column count may change, so the whole model is reset rather than updated.
    beginResetModel();
    m_map = map;
    // At least one column, so the loop below always advances.
    m_columns = qMax(1, columns);
    m_rows.clear();
    // A null map leaves no rows.
    for (qsizetype block = 0; map && block < map->blocks().size(); ++block) {
        const CharacterBlock& run = map->blocks()[block];
        m_rows.append({block, run.first, true});
        for (qsizetype first = run.first; first < run.first + run.count; first += m_columns)
            m_rows.append({block, first, false});
    }
    endResetModel();
}

void CharacterGridModel::setCellFont(const QFont& font) {
    m_cellFont = font;
    // Views redraw every cell in the new font. With no rows the range would be invalid, so nothing
    // is emitted.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1), {Qt::FontRole});
}

QList<int> CharacterGridModel::headingRows() const {
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].heading)
            rows.append(row);
    return rows;
}

QModelIndex CharacterGridModel::indexOfCharacter(qsizetype characterIndex) const {
    if (!m_map || characterIndex < 0 || characterIndex >= m_map->characters().size())
        return {};
    // The rows are in the characters' order, each heading before its block's first row: the
    // last row starting at or before the character holds it.
    const auto after =
        std::upper_bound(m_rows.begin(), m_rows.end(), characterIndex,
                         [](qsizetype wanted, const Row& row) { return wanted < row.first; });
    // A heading shares its block's first index but comes before that block's first row, so
    // upper_bound never stops on it: index 40 in the example above finds the row starting at 40,
    // and index 50 finds the row starting at 48, column 2.
    const int row = int(after - m_rows.begin()) - 1;
    return index(row, int(characterIndex - m_rows[row].first));
}

int CharacterGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CharacterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

// Gives -1 without a map, for a heading, and for a cell past its block's end.
qsizetype CharacterGridModel::characterIndexAt(const QModelIndex& index) const {
    if (!m_map || !index.isValid() || index.row() >= m_rows.size())
        return -1;
    const Row& row = m_rows[index.row()];
    if (row.heading)
        return -1;
    const CharacterBlock& block = m_map->blocks()[row.block];
    const qsizetype at = row.first + index.column();
    return at < block.first + block.count ? at : -1;
}

QVariant CharacterGridModel::data(const QModelIndex& index, int role) const {
    if (!m_map || !index.isValid())
        return {};
    const Row& row = m_rows[index.row()];
    if (row.heading) {
        const QString& heading = m_map->blocks()[row.block].name;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Only the first column shows the name; the window spans that cell across the whole
            // row.
            return index.column() == 0 ? heading : QString();
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // The application palette's button colours set headings apart from the character
            // cells.
            return QGuiApplication::palette().button();
        case Qt::ForegroundRole: // a heading is no cell to select, but reads as plain text
            return QGuiApplication::palette().buttonText();
        case characterIndexRole:
            // -1 marks a heading for the delegate and the window.
            return qlonglong(-1);
        default:
            return {};
        }
    }
    const qsizetype at = characterIndexAt(index);
    if (at < 0)
        return role == characterIndexRole ? QVariant(qlonglong(-1)) : QVariant();
    const char32_t character = m_map->characters()[at];
    switch (role) {
    case Qt::DisplayRole:
        return characterText(character);
    case Qt::AccessibleTextRole:
        return characterText(character) + u' ' + characterDescription(character);
    case Qt::ToolTipRole:
        return characterDescription(character);
    case Qt::FontRole:
        return m_cellFont;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    case characterIndexRole:
        return qlonglong(at);
    default:
        return {};
    }
}

Qt::ItemFlags CharacterGridModel::flags(const QModelIndex& index) const {
    // Headings and the empty cells that end a block are left out of the keyboard's way.
    return characterIndexAt(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

CharacterGrid::CharacterGrid(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Every cell of the same size, which the view then lays out without asking each one.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps the small sides the window sets from being raised to a larger minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns are fitted to the width, so nothing scrolls sideways. The vertical bar is always
    // shown, so its appearing never narrows the viewport and changes the column count.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // Needed for entered to be emitted on hover, not only while a button is held.
    setMouseTracking(true);
    setItemDelegate(new CharacterCellDelegate(this));
}

void CharacterGrid::keyPressEvent(QKeyEvent* event) {
    // Enter on the current cell counts as a choice and is not passed on; other keys navigate as
    // usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit chosen(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void CharacterGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the click first. A heading or blank cell has empty flags, so
    // double-clicking it chooses nothing.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.flags() != Qt::NoItemFlags)
        emit chosen(index);
}

bool CharacterGrid::viewportEvent(QEvent* event) {
    // Lets the window go back to describing the selected cell once the pointer is off the cells.
    if (event->type() == QEvent::Leave)
        emit left();
    return QTableView::viewportEvent(event);
}

void CharacterGrid::resizeEvent(QResizeEvent* event) {
    // The base class runs first, so the viewport already has its new width when resized is
    // emitted.
    QTableView::resizeEvent(event);
    emit resized();
}
