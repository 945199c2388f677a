#pragma once

#include "Application.h"
#include "FamilyFilter.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TFormprincipal;

// "12 familles sur 2 083": how many rows of the font list pass the filter, of how many.
QString familyCount(int shown, int total);

// Whether a text contains a part, ignoring letter case and accents.
bool containsIgnoringAccents(const QString& text, const QString& part);

// The filter window, a small tool window of the main window: which families its list shows, in
// what order, and whether its rows mark the characters their face lacks. It applies as the user
// types and ticks; closing it shows every row again.
class TFormFiltre : public TForm {
    Q_OBJECT
public:
    explicit TFormFiltre(TFormprincipal& main);
    ~TFormFiltre() override;

    // Opens the window, beside the main window the first time.
    void Open();
    // Applies the filter to the rows of the main list as they are now, with the sample of the
    // last fill; does nothing while the window is closed.
    void ApplyFilter();
    void ButtonFermerClick();
    void FormClose() override;

    QLineEdit* const EditNom;
    QCheckBox* const CheckBoxTexte;
    QLineEdit* const EditLangue;
    QListWidget* const ListLangues;
    QCheckBox* const CheckBoxChasseFixe;
    QCheckBox* const CheckBoxCouverture;
    QCheckBox* const CheckBoxAbsents;
    QLabel* const LabelCompte;
    QPushButton* const ButtonFermer;

private:
    void layOut();
    void fillLanguages();
    void showMatchingLanguages();
    FamilyFilter currentFilter() const;

    TFormprincipal& m_main;
    bool m_open = false;
};
