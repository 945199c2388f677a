#pragma once

#include "Application.h"
#include "CharacterMap.h"
#include "Fonts.h"

#include <QAbstractTableModel>
#include <QTableView>

class QLabel;
class QLineEdit;
class QSpinBox;
class TFormprincipal;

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

// The map of the characters of the face a family's row is drawn with: a grid grouped by Unicode
// block at the size the user chooses, the code point and the Unicode name of the cell under the
// pointer or of the selected one, a search by name or code point. Enter or a double-click on a
// cell puts its character into the main window's sample text at the cursor, as typing it would.
class TFormCaracteres : public TForm {
    Q_OBJECT
public:
    TFormCaracteres(TFormprincipal& main, const QString& family);
    ~TFormCaracteres() override;

    const QString& family() const { return m_family; }
    // The style the family's face was chosen and is drawn in: the sample's when the map opened.
    TFontStyles style() const { return m_style; }
    const CharacterMap& map() const { return m_map; }
    // The character of the selected cell; none while no cell is selected.
    std::optional<char32_t> selectedCharacter() const;
    void selectCharacter(qsizetype characterIndex);

    QSpinBox* const SpinTaille;
    QLineEdit* const EditRecherche;
    QLabel* const LabelResultats;
    CharacterGrid* const Grille;
    QLabel* const LabelCaractere;

    void SpinTailleChange();
    void EditRechercheChange();
    void EditRechercheEnter();
    void GrilleChoose(const QModelIndex& index);

private:
    void layOut();
    // Lays the cells out anew for the grid's width and the cells' size.
    void layOutCells();
    void describe(const QModelIndex& index);
    void describeSelected();
    void showMatch(qsizetype matchNumber);

    TFormprincipal& m_main;
    QString m_family;
    TFontStyles m_style;
    CharacterMap m_map;
    CharacterGridModel m_cells;
    QList<qsizetype> m_matches;
    qsizetype m_match = -1;
};
