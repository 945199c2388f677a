#pragma once

#include "Application.h"
#include "Dialogs.h"
#include "ListBox.h"
#include "Specimen.h"

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class TGauge;
class TImage;
class TPanel;
class TEdit;
class TFormCaracteres;
class TFormEpreuve;
class TFormFiltre;
class TMainMenu;
class TMSOfficeCaption;
class TSpeedButton;

namespace Ui {
class TFormprincipal;
}

// The main window: the font list, the sample settings and the window's commands.
class TFormprincipal : public TForm {
    Q_OBJECT
public:
    explicit TFormprincipal(QWidget* parent = nullptr);
    ~TFormprincipal() override;

    void FormCreate() override;
    void FormActivate() override;
    void ListBox1MeasureItem(int index, int& height);
    void DrawItem(int index, const QRect& rect, TOwnerDrawState state);
    void ListBox1Click();
    void ListBox1DblClick();
    void ButtonvisualiserClick();
    void ButtonQuitterClick();
    void Quitter1Click();
    void CheckBoxgrasClick();
    void CheckBoxitaliqueClick();
    void CheckBoxMajusculeClick();
    void PanelCouleurDblClick();
    void PanelCoulFondDblClick();
    void BitBtn1Click();
    void SpeedButton1Click();
    void Listerlestypo1Click();
    // Opens the filter window.
    void Filtrerlestypo1Click();
    void ExporterenPDF1Click();
    // Asks for a file and writes the families' sheet into it, showing its progress.
    void exportSheet(const QStringList& families, const SampleSettings& settings, QWidget* parent);
    // Opens the proof window for these families.
    void openProof(const QStringList& families);
    // "Ouvrir des polices...", "Ouvrir un dossier de polices...": fonts that are not installed.
    void Ouvrirdespolices1Click();
    void Ouvrirundossierdepolices1Click();
    // "Polices installées": lets the opened fonts go.
    void Policesinstallees1Click();
    // "Installer pour moi": installs the name label's opened family for the user.
    void Installerpourmoi1Click();
    // Reads the fonts of files and folders and shows their families in the list in place of the
    // fonts shown, until "Polices installées"; names in one error box what could not be read.
    // With no face read, the fonts shown stay. Also what a drop and the start-up's paths do.
    void openFonts(const QStringList& paths);
    void Apropos2Click();
    void Vossuggestions1Click();
    void PagedacceuildOrvak1Click();

    // The sample style: the style of the text box's own font.
    TFontStyles sampleStyle() const;
    void setSampleStyle(TFontStyles style);
    // Every sample setting as the rows are drawn with it now.
    SampleSettings sampleSettings() const;
    // What the rows draw for a character their face lacks; the filter window chooses.
    void setMissingCharacters(MissingCharacters missing);

    // A command on one family, offered twice: in the rows' own menu, for the row under the
    // pointer (or the selected row, from the keyboard), and in the "Fichier" menu, for the
    // family of the name label (unavailable while the label is empty). Returns the two items.
    using FamilyCommand = std::function<void(const QString& family)>;
    std::pair<QAction*, QAction*> addFamilyCommand(const QString& caption, FamilyCommand command);

    // Opens the map of the characters of the face a family's row is drawn with ("Table des
    // caractères..."), in the sample's style; the map of another family, or of the same in
    // another style, takes the place of the one open.
    void showCharacterMap(const QString& family);

    // The sample text of the last "Visualiser", which the filter window checks the families
    // against (typing in the text box changes nothing by itself).
    QString filledSample;

    std::unique_ptr<Ui::TFormprincipal> ui;
    // The window's controls, under the names the handlers use.
    TListBox* const ListBox1;
    QLabel* const FontLabel;
    TGauge* const ProgressBar1;
    QPushButton* const Buttonvisualiser;
    QPushButton* const ButtonQuitter;
    TSpeedButton* const SpeedButton1;
    TSpeedButton* const SpeedButtonSelection;
    TEdit* const Edittext;
    QCheckBox* const CheckBoxgras;
    QCheckBox* const CheckBoxitalique;
    QCheckBox* const CheckBoxMajuscule;
    QPushButton* const BitBtn1;
    QSlider* const TrackBarTaille;
    TPanel* const PanelCouleur;
    TPanel* const PanelCoulFond;
    TImage* const Image1;
    TMSOfficeCaption* const MSOfficeCaption1;
    TMainMenu* const MainMenu1;
    // The rows' own menu, of the family commands.
    QMenu* const RowMenu;
    TColorDialog ColorDialogCouleur;
    TColorDialog ColorDialogCoulFond;
    TOpenPictureDialog OpenPictureDialogImage;
    TSaveDialog SaveDialogPDF;
    TOpenFilesDialog OpenDialogFonts;
    TFolderDialog FolderDialogFonts;
    // Made the first time it is opened.
    TFormFiltre* FormFiltre = nullptr;
    QAction* Ouvrirdespolices1 = nullptr;
    QAction* Ouvrirundossierdepolices1 = nullptr;
    QAction* Policesinstallees1 = nullptr;
    QAction* Installerpourmoi1 = nullptr;
    // The map last opened, of one family.
    TFormCaracteres* FormCaracteres = nullptr;
    TFormEpreuve* FormEpreuve = nullptr;

protected:
    // Font files and folders dropped on the window are opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setUpWindow();
    void setUpFontList();
    void setUpFamilyCommands();
    void connectHandlers();
    void setUpFontOpening();
    // Shows other fonts (opened ones, or the installed ones again) and fills the list with them.
    void changeShownFonts(const std::function<void()>& show);
    // The filter window, when open, checks the families again: with another sample or style.
    void refilter();
    void ListBox1RowMenu(int index, const QPoint& globalPosition);

    // The family the rows' menu was opened on.
    QString m_rowMenuFamily;
    // Where the "Fichier" menu's family commands go: after its separator of their own.
    QAction* m_familyCommandsEnd = nullptr;

    MissingCharacters m_missingCharacters = MissingCharacters::AsTheFontDraws;
};

extern TFormprincipal* Formprincipal;
