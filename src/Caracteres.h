#pragma once

#include "Application.h"
#include "CharacterGrid.h"
#include "CharacterMap.h"
#include "Fonts.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class TFormprincipal;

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
