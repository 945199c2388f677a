#pragma once

#include "Application.h"
#include "Dialogs.h"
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
    // Appends the families of a text file, one a line, as drops would append them.
    void Ouvrir1Click();
    // Writes every entry into a text file, one a line.
    void Enregistrersous1Click();
    // Opens the proof window for every entry, in order.
    void Epreuvedelaliste1Click();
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
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

private:
    void connectHandlers();
    // Appends entries at the end of the list, in order.
    void appendFamilies(const QStringList& families);
};

extern TFormListe* FormListe;
