#pragma once

#include "Application.h"
#include "ListBox.h"

#include <memory>

class QPushButton;
class TMSOfficeCaption;
class TSpeedButton;

namespace Ui {
class TFormListe;
}

// The collection window: the families the user has chosen, kept above the other windows.
class TFormListe : public TForm {
    Q_OBJECT
public:
    explicit TFormListe(QWidget* parent = nullptr);
    ~TFormListe() override;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButtonCacherClick();
    void Button1Click();
    void ListBox1DragOver(QObject* source, int x, int y, bool& accept);
    void ListBox1DragDrop(QObject* source, int x, int y);
    void Apropos1Click();
    void Vossuggestions1Click();
    void PagedacceuildOrvak1Click();
    // Every way of closing the window, "Fermer" included, shows a hidden main window again.
    void FormClose() override;

    std::unique_ptr<Ui::TFormListe> ui;
    // The window's controls, under the names the handlers use.
    TListBox* const ListBox1;
    TSpeedButton* const SpeedButtonCacher;
    QPushButton* const Button1;
    TMSOfficeCaption* const MSOfficeCaption1;

private:
    void connectHandlers();
};

extern TFormListe* FormListe;
