#pragma once

#include "CharacterMap.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

// The cells of a character map laid out in rows of a number of columns: each block opens with a
// heading row of its name, spanning every column, followed by its characters.
class CharacterGridModel : public QAbstractTableModel {
public:
    // Where a cell's character is kept: its index in the map, -1 for a heading or an empty cell.
    static constexpr int characterIndexRole = Qt::UserRole;

    void setMap(const CharacterMap* map, int columns);
    void setCellFont(const QFont& font);
    int columns() const { return m_columns; }
    // The rows that hold a heading, for the view to span them.
    QList<int> headingRows() const;
    QModelIndex indexOfCharacter(qsizetype characterIndex) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        qsizetype block;
        // The index of the row's first character; for a heading, of its block's first.
        qsizetype first;
        bool heading;
    };
    qsizetype characterIndexAt(const QModelIndex& index) const;

    const CharacterMap* m_map = nullptr;
    int m_columns = 1;
    QList<Row> m_rows;
    QFont m_cellFont;
};

// The grid of a map's characters: only the cells in sight are drawn, all of the same size.
// Enter and a double-click choose the current cell's character.
class CharacterGrid : public QTableView {
    Q_OBJECT
public:
    explicit CharacterGrid(QWidget* parent = nullptr);

signals:
    void chosen(const QModelIndex& index);
    // The pointer left the cells.
    void left();
    void resized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};
